// Every dialog through the states that it goes through while it is open: warnings, notes, ticks, errors
// and notices come and go, and none of its buttons and fields moves, in either language, in the default
// window and in one of 80 x 24 cells. And every tick box and choice of every dialog wraps its label within
// the dialog, in one of 80 x 24 cells and in a smaller window still, and no text of a dialog breaks a word
// that would fit on a line of its own, nor does a button lie out of its dialog.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../launcher/sample_profiles.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/config/export.hpp"
#include "brisvane/testing/files.hpp"
#include "brisvane/ui/testing/driver.hpp"
#include "brisvane/ui/theme.hpp"
#include "session/prompt_dialog.hpp"
#include "test_app.hpp"
#include "text/common.hpp"
#include "text/forwards.hpp"
#include "text/help.hpp"
#include "text/keys.hpp"
#include "text/language.hpp"
#include "text/launcher.hpp"
#include "text/menus.hpp"
#include "text/session.hpp"
#include "text/settings.hpp"
#include "text/shell.hpp"

namespace brisvane::app {
namespace {

using ui::Role;
using ui::WidgetRecord;

struct Setting {
    config::Language language;
    ui::Size window;
};

std::string name_of(const ::testing::TestParamInfo<Setting>& info) {
    return std::string(info.param.language == config::Language::Ja ? "Japanese" : "English") +
           (info.param.window.width < 400   ? "InTheSmallestWindow"
            : info.param.window.width < 500 ? "InASmallWindow"
            : info.param.window.width < 700 ? "In80x24"
                                            : "InTheDefaultWindow");
}

bool is_control(Role role) {
    switch (role) {
        case Role::Button:
        case Role::Checkbox:
        case Role::Radio:
        case Role::Combo:
        case Role::NumberField:
        case Role::TextField:
        case Role::SecretField:
        case Role::ListItem: return true;
        default: return false;
    }
}

/// The buttons and fields that the user can reach now.
std::vector<WidgetRecord> controls(std::span<const WidgetRecord> widgets) {
    std::vector<WidgetRecord> found;
    for (const WidgetRecord& widget : widgets)
        if (is_control(widget.role) && !widget.blocked) found.push_back(widget);
    return found;
}

/// Those of `before` that are still there stand where they stood, or only those named in `only`.
void expect_in_place(std::span<const WidgetRecord> before, std::span<const WidgetRecord> after,
                     std::string_view step, std::initializer_list<std::string_view> only = {}) {
    std::size_t compared = 0;
    for (const WidgetRecord& earlier : before) {
        if (only.size() > 0 && std::ranges::find(only, earlier.label) == only.end()) continue;
        const auto later = std::ranges::find(after, earlier.id, &WidgetRecord::id);
        if (later == after.end()) continue;
        ++compared;
        EXPECT_EQ(later->rect, earlier.rect) << step << ": " << earlier.label << " moved";
    }
    EXPECT_GT(compared, 0U) << step;
}

class DialogPlaces : public ::testing::TestWithParam<Setting> {
protected:
    void SetUp() override { app.resize(GetParam().window); }

    /// Brings `reached` into view, does what changes the dialog's state, and checks that nothing moved.
    void step(std::string_view name, const ui::testing::Target& reached, const std::function<void()>& change,
              std::initializer_list<std::string_view> only = {}) {
        app.hover(reached);
        const std::vector<WidgetRecord> before = controls(app.window().widgets());
        change();
        app.settle();
        expect_in_place(before, controls(app.window().widgets()), name, only);
    }

    /// A home whose settings choose the language.
    struct Home : HomeWithProfiles {
        explicit Home(config::Language language) {
            config::AppConfig settings;
            settings.language = language;
            write(settings);
        }
    };

    Home home{GetParam().language};
    TestApp app{home};
};

TEST_P(DialogPlaces, OnTheConnectionsScreen) {
    // An export's notice, and the start-up warnings at their longest: each is read whole, without hovering,
    // and moves nothing as it comes and goes.
    const std::string path = "/home/ana.lindqvist/.config/brisvane/settings-of-the-office/config.toml";
    const std::string fonts[] = {"Noto Sans Mono CJK JP", "Source Han Sans"};
    const std::string notices[] = {
        text::exported_text("/home/ana/export.toml"),
        text::settings_not_overwritten_text(path + ": line 3: the key \"language\" is repeated") + "\n" +
            text::profiles_unreadable_text(path + ": line 1: expected a table") + "\n" +
            text::missing_fonts_text(fonts),
    };
    for (const std::string& notice : notices) {
        step("a notice comes", text::PROFILE_NEW.str(), [&] { app.window_state().launcher_notice = notice; });
        const auto shown = std::ranges::find(app.window().widgets(), notice, &WidgetRecord::label);
        ASSERT_NE(shown, app.window().widgets().end()) << app.describe_window();
        EXPECT_EQ(shown->visible, shown->rect) << notice;
        EXPECT_FALSE(shown->blocked) << notice;
        EXPECT_EQ(shown->description, "") << "cut, with the whole text as its tooltip";
        const auto lines = static_cast<float>(std::ranges::count(notice, '\n') + 1);
        EXPECT_GE(shown->rect.height(), lines * ui::line_height(ui::BODY_STYLE)) << notice;
        step("the notice goes", text::PROFILE_NEW.str(), [&] { app.window_state().launcher_notice.reset(); });
    }

    app.click(text::FOLDER_NEW.str());
    step("a name with a slash", text::CREATE.str(), [&] { app.type("a/b"); });
    step("the slash goes", text::CREATE.str(), [&] { app.press(ui::Key::Backspace); });
    app.press(ui::Key::Escape);

    app.click({"work", Role::Radio});
    app.click(text::FOLDER_SETTINGS.str());
    step("the background is ticked", text::FOLDER_OWN_BACKGROUND.str(),
         [&] { app.click(text::FOLDER_OWN_BACKGROUND.str()); });
    step("and unticked", text::FOLDER_OWN_BACKGROUND.str(),
         [&] { app.click(text::FOLDER_OWN_BACKGROUND.str()); });
    app.file_dialogs.will_pick(Path("//server/share/id_ed25519"));
    app.click(text::KEY_FILES_ADD.str());
    step("a refused save", text::SAVE.str(), [&] { app.click(text::SAVE.str()); });
    app.press(ui::Key::Escape);

    app.click(text::PROFILE_NEW.str());
    step("the compatibility mode and its note", text::COMPATIBILITY_MODE.str(),
         [&] { app.click(text::COMPATIBILITY_MODE.str()); });
    app.click(text::PROFILE_ADD_FORWARD.str());
    step("a forward's warning", text::FORWARD_LISTEN_ON.str(),
         [&] { app.fill(text::FORWARD_LISTEN_ON.str(), "0.0.0.0"); });
    step("a refused save", text::SAVE.str(), [&] { app.click(text::SAVE.str()); });
    step("the forwards kept for Telnet", {text::PROTOCOL_TELNET.str(), Role::Radio},
         [&] { app.click({text::PROTOCOL_TELNET.str(), Role::Radio}); }, {text::SAVE, text::CANCEL});
}

TEST_P(DialogPlaces, OfTheKeyPairDialog) {
    app.choose(text::TOOLS_MENU.str(), text::MENU_GENERATE_KEY_PAIR.str());
    step("a refusal", text::KEYGEN_GENERATE.str(), [&] { app.click(text::KEYGEN_GENERATE.str()); });
    step("no passphrase", text::KEYGEN_NO_PASSPHRASE.str(),
         [&] { app.click(text::KEYGEN_NO_PASSPHRASE.str()); });
}

TEST_P(DialogPlaces, OfTheForwardsWindow) {
    const testing::SshServer server;
    home.trust(server);
    app.open_tab(destination_of(server));
    app.wait_for_output("$");
    app.choose(text::CONNECTION_MENU.str(), text::MENU_PORT_FORWARDS.str());
    step("a warning while one types", text::FORWARD_START.str(),
         [&] { app.fill(text::FORWARD_LISTEN_ON.str(), "0.0.0.0"); });
    step("the errors of Start", text::FORWARD_START.str(), [&] { app.click(text::FORWARD_START.str()); });
    // The error and the warning, both in view beside the buttons, the error first; each whole in a tooltip.
    const auto remark = [&](std::string_view field) {
        for (const WidgetRecord& widget : app.window().widgets())
            if (widget.role == Role::Label && widget.label.starts_with(std::string(field) + ":"))
                return widget;
        ADD_FAILURE() << "no remark on " << field << "\n" << app.describe_window();
        return WidgetRecord{};
    };
    const WidgetRecord error = remark(text::FORWARD_DEFINITION.str());
    const WidgetRecord warning = remark(text::FORWARD_LISTEN_ON.str());
    for (const WidgetRecord& shown : {error, warning}) {
        EXPECT_EQ(shown.visible, shown.rect) << shown.label;
        EXPECT_TRUE(shown.description.empty() || shown.description == shown.label) << shown.label;
    }
    EXPECT_LT(error.rect.top, warning.rect.top);
    step("they go", text::FORWARD_START.str(), [&] { app.fill(text::FORWARD_LISTEN_ON.str(), "localhost"); });
    app.fill(text::FORWARD_TARGET_HOST.str(), "localhost");
    app.fill(text::FORWARD_TARGET_PORT.str(), "9");
    step("a forward starts", text::FORWARD_START.str(), [&] {
        app.click(text::FORWARD_START.str());
        ASSERT_TRUE(app.wait_until([&] { return app.find(text::FORWARD_STOP.str()).has_value(); }));
    });
    // In a short window the form scrolls to its first field before it is changed.
    step("a dynamic forward", {text::FORWARD_TYPE.str(), Role::Combo},
         [&] { app.choose(text::FORWARD_TYPE.str(), text::FORWARD_DYNAMIC.str()); });
}

TEST_P(DialogPlaces, OfTheSecondTryOfAPassword) {
    text::set_ui_language(GetParam().language == config::Language::Ja ? text::UiLanguage::Japanese
                                                                      : text::UiLanguage::English);
    std::vector<WidgetRecord> tries[2];
    for (const unsigned attempt : {1U, 2U}) {
        auto [reply, answer] = one_shot_channel<Secret>();
        PendingPrompt prompt(session::PasswordPrompt{"ana", "example.org", attempt, std::move(reply)});
        ui::testing::Driver driver([&](ui::Ui& ui) { (void)prompt.show(ui); }, GetParam().window);
        tries[attempt - 1] = controls(driver.window().widgets());
    }
    text::set_ui_language(text::UiLanguage::English);
    expect_in_place(tries[0], tries[1], "the second try");
}

TEST_P(DialogPlaces, KeepNoRoomForWhatTheyDoNotShow) {
    // A form's labels are measured only once it has been laid out; its first frame must not leave a dialog
    // holding room, and a scroll bar, for labels wrapped letter by letter.
    app.choose(text::TOOLS_MENU.str(), text::MENU_GENERATE_KEY_PAIR.str());
    const ui::Rect last = app.get({text::KEYGEN_PASSPHRASE_AGAIN.str(), Role::SecretField}).rect;
    const ui::Rect generate = app.get(text::KEYGEN_GENERATE.str()).rect;
    EXPECT_LT(generate.top - last.bottom, ui::theme::CONTROL_HEIGHT);
}

INSTANTIATE_TEST_SUITE_P(, DialogPlaces,
                         ::testing::Values(Setting{config::Language::EnUs, {900, 600}},
                                           Setting{config::Language::Ja, {900, 600}},
                                           Setting{config::Language::EnUs, {658, 454}},
                                           Setting{config::Language::Ja, {658, 454}}),
                         name_of);

/// The remarks beside a dialog's buttons, at their longest.
class DialogRemarks : public DialogPlaces {
protected:
    /// The remark that begins with `start` is there, in view or where its box scrolls to, and neither it nor
    /// its box lies over a control.
    void expect_uncovered(std::string_view start) {
        const std::span<const WidgetRecord> widgets = app.window().widgets();
        const auto remark = std::ranges::find_if(
            widgets, [&](const WidgetRecord& widget) { return widget.label.starts_with(start); });
        ASSERT_NE(remark, widgets.end()) << app.describe_window();
        EXPECT_FALSE(remark->blocked) << remark->label;
        for (const WidgetRecord& control : controls(widgets)) {
            EXPECT_TRUE(control.visible.intersection(remark->visible).empty())
                << remark->label << " lies over " << control.label;
        }
        // The box around the remarks reaches beyond their texts: the buttons beside it show their own
        // colour from one end to the other.
        for (const std::string_view button : {text::SAVE.str(), text::CANCEL.str()}) {
            const ui::Rect rect = app.get({button, Role::Button}).rect;
            const float middle = rect.center().y;
            EXPECT_EQ(app.pixel({rect.left + 4, middle}), app.pixel({rect.right - 4, middle})) << button;
        }
    }
};

TEST_P(DialogRemarks, ThatAreLongLieOverNoControl) {
    // The file that each dialog saves turned into a folder: its reason is longer than the room beside the
    // buttons, and moves and covers nothing.
    struct Refused {
        const char* file;
        std::function<void()> open;
    };
    const Refused dialogs[] = {
        {"config.toml", [&] { app.choose(text::FILE_MENU.str(), text::MENU_SETTINGS.str()); }},
        {"profiles.toml",
         [&] {
             app.click(text::PROFILE_NEW.str());
             app.fill(text::NAME.str(), "new");
             app.fill(text::HOST.str(), "h");
             app.click(text::PROFILE_OWN_BACKGROUND.str());
         }},
        {"profiles.toml",
         [&] {
             app.click({"work", Role::Radio});
             app.click(text::FOLDER_SETTINGS.str());
         }},
    };
    for (const Refused& dialog : dialogs) {
        const Path file = home.config_dir() / dialog.file;
        const std::string content = testing::read_file(file);
        dialog.open();
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
        step("a refused save", text::SAVE.str(), [&] { app.click(text::SAVE.str()); });
        expect_uncovered(text::saving_failed_text(""));
        app.press(ui::Key::Escape);
        std::filesystem::remove(file);
        testing::write_file(file, content);
    }
}

TEST_P(DialogRemarks, OfSettingsStandBesideSaveAndMoveNoField) {
    // A picture that cannot be brought in, with two more problems.
    const Path text_file = home / "text.png";
    testing::write_file(text_file, "text");
    app.choose(text::FILE_MENU.str(), text::MENU_SETTINGS.str());
    app.click(text::PAGE_APPEARANCE.str());
    app.file_dialogs.will_pick(text_file);
    app.click(text::CHOOSE.str());
    step("a refused picture", text::SAVE.str(), [&] { app.click(text::SAVE.str()); });
    const std::string picture = text::background_copy_error_text(display_path(text_file), "");
    const std::string_view start = std::string_view(picture).substr(0, picture.find(display_path(text_file)));
    expect_uncovered(start);
    app.file_dialogs.will_pick(home / "other.png");
    step("another picture", text::CHOOSE.str(), [&] { app.click(text::CHOOSE.str()); });
    app.file_dialogs.will_pick(text_file);
    app.click(text::CHOOSE.str());
    app.click(text::SAVE.str());

    app.click(text::PAGE_LOGS.str());
    app.fill({text::LOG_FILE_NAME.str(), 0}, "{nothing}");
    app.fill({text::LOG_FILE_NAME.str(), 1}, "{nothing}");
    step("three problems", text::SAVE.str(), [&] { app.click(text::SAVE.str()); });
    for (const char* key : {"logging.file_name", "recording.file_name"}) expect_uncovered(key);
}

INSTANTIATE_TEST_SUITE_P(
    , DialogRemarks,
    ::testing::Values(Setting{config::Language::EnUs, {900, 600}}, Setting{config::Language::Ja, {900, 600}},
                      Setting{config::Language::EnUs, {658, 454}}, Setting{config::Language::Ja, {658, 454}},
                      Setting{config::Language::EnUs, {480, 400}}, Setting{config::Language::Ja, {480, 400}}),
    name_of);

class DialogToggles : public DialogPlaces {
protected:
    /// The dialog on top, and the widgets drawn in it.
    struct TopDialog {
        ui::Rect rect;
        std::span<const WidgetRecord> inside;
    };

    /// Nothing, with a failure, when no dialog is open.
    std::optional<TopDialog> top_dialog(std::string_view dialog_name) {
        app.settle();
        const std::span<const WidgetRecord> widgets = app.window().widgets();
        const auto dialog =
            std::ranges::find(widgets | std::views::reverse, Role::Dialog, &WidgetRecord::role);
        if (dialog == widgets.rend()) {
            ADD_FAILURE() << dialog_name << " is not open\n" << app.describe_window();
            return std::nullopt;
        }
        return TopDialog{dialog->rect, {dialog.base(), widgets.end()}};
    }

    /// The tick boxes and choices of the dialog on top, with their labels, lie within its margins. Gives how
    /// many there are.
    std::size_t expect_within(std::string_view dialog_name) {
        const std::optional<TopDialog> dialog = top_dialog(dialog_name);
        if (!dialog) return 0;
        const ui::Rect room = dialog->rect.inset(ui::theme::MARGIN, 0);
        std::size_t seen = 0;
        for (const WidgetRecord& widget : dialog->inside) {
            if (widget.role != Role::Checkbox && widget.role != Role::Radio) continue;
            ++seen;
            EXPECT_GE(widget.rect.left, room.left) << dialog_name << ": " << widget.label;
            EXPECT_LE(widget.rect.right, room.right) << dialog_name << ": " << widget.label;
        }
        return seen;
    }

    /// A dialog to walk: how it opens, and what brings it to each of its states.
    struct Dialog {
        const char* name;
        std::function<void()> open;
        std::vector<std::function<void()>> states = {};
    };

    /// An export of settings and profiles, for the import's review.
    void write_sample_export(const Path& path) {
        config::AppConfig other;
        other.clipboard.osc52_write = true;
        ASSERT_TRUE(config::write_export_file(path, other, sample_profiles()));
    }

    /// The dialogs that open without a session: Settings on each page, a new profile, a folder's settings,
    /// the key pair dialog and the review of the import from `exported`.
    std::vector<Dialog> dialogs_without_a_session(const Path& exported) {
        std::vector<std::function<void()>> pages;
        for (const text::Text page : {text::PAGE_GENERAL, text::PAGE_CONNECTION, text::PAGE_FONT,
                                      text::PAGE_TERMINAL, text::PAGE_APPEARANCE, text::PAGE_LOGS})
            pages.emplace_back([this, page] { app.click({page.str(), Role::Tab}); });
        return {
            {"Settings", [this] { app.choose(text::FILE_MENU.str(), text::MENU_SETTINGS.str()); }, pages},
            {"a new profile",
             [this] { app.click(text::PROFILE_NEW.str()); },
             {[this] { app.click(text::OWN_TERMINAL_SIZE.str()); },
              [this] { app.click(text::PROFILE_ADD_FORWARD.str()); },
              [this] { app.click(text::PROFILE_OWN_BACKGROUND.str()); },
              [this] { app.click({text::PROTOCOL_TELNET.str(), Role::Radio}); }}},
            {"a folder's settings",
             [this] {
                 app.click({"work", Role::Radio});
                 app.click(text::FOLDER_SETTINGS.str());
             },
             {[this] { app.click(text::FOLDER_OWN_BACKGROUND.str()); }}},
            {"the key pair dialog",
             [this] { app.choose(text::TOOLS_MENU.str(), text::MENU_GENERATE_KEY_PAIR.str()); }},
            {"the import's review",
             [this, exported] {
                 app.file_dialogs.will_pick(exported);
                 app.choose(text::FILE_MENU.str(), text::MENU_IMPORT.str());
             }},
        };
    }

    /// Opens each dialog, checks it in each state that its `states` bring it to, and closes it.
    void walk(std::span<const Dialog> dialogs) {
        for (const Dialog& dialog : dialogs) {
            dialog.open();
            EXPECT_GT(check(dialog.name), 0U) << dialog.name << " has nothing to check";
            for (const auto& change : dialog.states) {
                change();
                check(dialog.name);
            }
            app.press(ui::Key::Escape);
            app.settle();
        }
    }

    /// What `walk` checks in each state: gives how many widgets it looked at.
    std::function<std::size_t(std::string_view)> check = [this](std::string_view name) {
        return expect_within(name);
    };
};

TEST_P(DialogToggles, WrapWithinTheirDialog) {
    const Path exported = home / "export.toml";
    ASSERT_NO_FATAL_FAILURE(write_sample_export(exported));
    std::vector<Dialog> dialogs = dialogs_without_a_session(exported);
    dialogs.push_back(
        {"the license", [&] { app.choose(text::HELP_MENU.str(), text::MENU_LICENSE_AGREEMENT.str()); }});
    walk(dialogs);
}

INSTANTIATE_TEST_SUITE_P(, DialogToggles,
                         ::testing::Values(Setting{config::Language::EnUs, {658, 454}},
                                           Setting{config::Language::Ja, {658, 454}},
                                           Setting{config::Language::EnUs, {480, 400}},
                                           Setting{config::Language::Ja, {480, 400}}),
                         name_of);

/// The words of a text that a line may not break inside: runs of Latin letters, digits and marks between
/// blanks. Japanese breaks between any two of its characters.
std::vector<std::string_view> latin_words(std::string_view text) {
    constexpr char32_t FIRST_IDEOGRAPHIC = 0x2E80;
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= text.size();) {
        const Utf8Step step = at < text.size() ? decode_utf8(text.substr(at)) : Utf8Step{' ', 1};
        const bool inside =
            step.character != ' ' && step.character != '\n' && step.character < FIRST_IDEOGRAPHIC;
        if (!inside) {
            if (at > start) words.push_back(text.substr(start, at - start));
            start = at + step.length;
        }
        at += step.length;
    }
    return words;
}

class DialogTexts : public DialogToggles {
protected:
    /// No label, heading, tick box or choice of the dialog on top is narrower than a word of its own that
    /// fits within the dialog's margins: such a word stands whole on a line. And no button reaches out of
    /// the dialog. Gives how many texts there are.
    std::size_t expect_words_whole(std::string_view dialog_name) {
        const std::optional<TopDialog> dialog = top_dialog(dialog_name);
        if (!dialog) return 0;
        const float room = dialog->rect.inset(ui::theme::MARGIN, 0).width();
        std::size_t seen = 0;
        for (const WidgetRecord& widget : dialog->inside) {
            if (widget.role == Role::Button)
                EXPECT_LE(widget.rect.right, dialog->rect.right) << dialog_name << ": " << widget.label;
            const bool toggle = widget.role == Role::Checkbox || widget.role == Role::Radio;
            if (widget.role != Role::Label && widget.role != Role::Heading && !toggle) continue;
            ++seen;
            // A text cut to one line, with the whole of it as its tooltip, breaks nothing.
            if (widget.description == widget.label) continue;
            const float text_width =
                widget.rect.width() - (toggle ? ui::theme::MARK_SIZE + ui::theme::GAP : 0);
            // A widget's record does not tell its style: a word counts as broken when it is narrower than
            // the narrowest of the styles that it may have, and as fitting when the widest of them fits.
            const std::initializer_list<ui::TextStyle> styles =
                widget.role == Role::Heading
                    ? std::initializer_list<ui::TextStyle>{ui::STRONG_STYLE, ui::HEADING_STYLE}
                    : std::initializer_list<ui::TextStyle>{ui::BODY_STYLE, ui::MONOSPACE_STYLE};
            for (const std::string_view word : latin_words(widget.label)) {
                float narrowest = ui::UNLIMITED;
                float widest = 0;
                for (const ui::TextStyle& style : styles) {
                    const float width = app.desktop().measure(word, style).width;
                    narrowest = std::min(narrowest, width);
                    widest = std::max(widest, width);
                }
                if (widest > room) continue;
                EXPECT_GE(text_width + 0.5F, narrowest)
                    << dialog_name << ": \"" << word << "\" of \"" << widget.label
                    << "\" is broken in a room of " << text_width << " points\n"
                    << app.describe_window();
            }
        }
        return seen;
    }
};

TEST_P(DialogTexts, KeepTheirWordsWhole) {
    check = [this](std::string_view name) { return expect_words_whole(name); };
    const testing::SshServer server;
    home.trust(server);
    const Path exported = home / "export.toml";
    ASSERT_NO_FATAL_FAILURE(write_sample_export(exported));
    std::vector<Dialog> dialogs = dialogs_without_a_session(exported);
    dialogs.insert(
        dialogs.end(),
        {
            {"the known hosts", [&] { app.choose(text::TOOLS_MENU.str(), text::MENU_KNOWN_HOSTS.str()); }},
            {"the forwards window",
             [&] {
                 app.open_tab(destination_of(server));
                 app.wait_for_output("$");
                 app.choose(text::CONNECTION_MENU.str(), text::MENU_PORT_FORWARDS.str());
             },
             {[&] { app.choose(text::FORWARD_TYPE.str(), text::FORWARD_DYNAMIC.str()); }}},
            {"the remote files",
             [&] {
                 app.choose(text::CONNECTION_MENU.str(), text::MENU_REMOTE_FILES.str());
                 app.settle();
             }},
        });
    walk(dialogs);
}

INSTANTIATE_TEST_SUITE_P(, DialogTexts,
                         ::testing::Values(Setting{config::Language::EnUs, {480, 400}},
                                           Setting{config::Language::Ja, {480, 400}},
                                           Setting{config::Language::EnUs, {320, 240}},
                                           Setting{config::Language::Ja, {320, 240}}),
                         name_of);

}  // namespace
}  // namespace brisvane::app
