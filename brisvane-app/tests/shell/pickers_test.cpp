// What each of the program's file pickers asks the system for.

#include "shell/pickers.hpp"

#include <gtest/gtest.h>

#include "brisvane/base/scope_exit.hpp"
#include "test_app.hpp"
#include "text/language.hpp"

namespace brisvane::app {
namespace {

using platform::PickKind;
using platform::PickRequest;

// Passed to the pickers that take a starting folder. Export, import and upload take none, so their
// rows expect no start.
const Path START = "/start";

// One row of the table: how to call a picker and the request it must make. The lambdas capture
// nothing, so they turn into plain function pointers. `expected` is in English, and of the
// Japanese request only the title is spelled out.
struct Picker {
    const char* name;
    void (*pick)(FileDialogs& dialogs);
    PickRequest expected;
    const char* japanese_title;
};

// A field that a row leaves out keeps its default and is still compared, so a picker that began to
// show hidden files would fail unless its row says so. The named fields must follow the order in
// which `PickRequest` declares them.
const Picker PICKERS[] = {
    {"private key",
     [](FileDialogs& d) { choose_private_key_file(d, START); },
     {.title = "Choose a private key file", .start = START, .show_hidden = true},
     "秘密鍵のファイルの選択"},
    {"log folder",
     [](FileDialogs& d) { choose_log_directory(d, START); },
     {.kind = PickKind::Folder, .title = "Choose the directory for session logs", .start = START},
     "セッションログの保存先の選択"},
    {"recording folder",
     [](FileDialogs& d) { choose_recording_directory(d, START); },
     {.kind = PickKind::Folder, .title = "Choose the directory for recordings", .start = START},
     "記録の保存先の選択"},
    {"recording",
     [](FileDialogs& d) { choose_recording_to_play(d, START); },
     {.title = "Play a recording", .start = START},
     "記録の再生"},
    {"export",
     [](FileDialogs& d) { choose_export_file(d); },
     {.kind = PickKind::SaveFile,
      .title = "Export settings and profiles",
      .filter = platform::FileFilter{"TOML", {"toml"}},
      .file_name = "brisvane-export.toml"},
     "設定とプロファイルの書き出し"},
    {"import",
     [](FileDialogs& d) { choose_import_file(d); },
     {.title = "Import settings and profiles", .filter = platform::FileFilter{"TOML", {"toml"}}},
     "設定とプロファイルの読み込み"},
    {"download folder",
     [](FileDialogs& d) { choose_download_directory(d, START); },
     {.kind = PickKind::Folder, .title = "Download into", .start = START},
     "ダウンロード先の選択"},
    {"uploads",
     [](FileDialogs& d) { pick_files_to_upload(d); },
     {.kind = PickKind::OpenFiles, .title = "Files to upload"},
     "アップロードするファイルの選択"},
    {"key to save",
     [](FileDialogs& d) { choose_private_key_save_path(d, START); },
     {.kind = PickKind::SaveFile, .title = "Save the private key as", .start = START, .show_hidden = true},
     "秘密鍵に名前を付けて保存"},
    {"background",
     [](FileDialogs& d) { choose_background_image(d, START); },
     {.title = "Choose a background image",
      .filter = platform::FileFilter{"Images", {"png", "jpg", "jpeg", "gif", "webp"}},
      .start = START},
     "背景画像の選択"},
};

// Compares field by field instead of as a whole, so that a failure names the field, and goes on
// after a mismatch so that one run shows them all.
void expect_request(const PickRequest& actual, const PickRequest& expected) {
    EXPECT_EQ(actual.kind, expected.kind);
    EXPECT_EQ(actual.title, expected.title);
    EXPECT_EQ(actual.filter.has_value(), expected.filter.has_value());
    // If just one side has a filter, the line above has already failed, and reading the other's
    // would be undefined.
    if (actual.filter && expected.filter) {
        EXPECT_EQ(actual.filter->name, expected.filter->name);
        EXPECT_EQ(actual.filter->extensions, expected.filter->extensions);
    }
    EXPECT_EQ(actual.file_name, expected.file_name);
    EXPECT_EQ(actual.start, expected.start);
    EXPECT_EQ(actual.show_hidden, expected.show_hidden);
}

// Calls each picker twice on the same dialogs, first in English and then in Japanese. A title
// fixed at the first call would show up as English in the second request.
TEST(Pickers, AskForTheirKindTitleFilterAndStartInTheLanguageOfTheMoment) {
    // The language outlives the test, and the `ASSERT_EQ` below can leave it halfway, so English
    // is put back on the way out, whichever way that is.
    const ScopeExit restore([] { text::set_ui_language(text::UiLanguage::English); });
    for (const auto& [name, pick, expected, japanese_title] : PICKERS) {
        SCOPED_TRACE(name);
        // New for each row, so that the count of two below is that of this picker alone.
        ScriptedFileDialogs dialogs;
        text::set_ui_language(text::UiLanguage::English);
        pick(dialogs);
        text::set_ui_language(text::UiLanguage::Japanese);
        pick(dialogs);
        // One request for each call. The indexes below need both, so the test ends here if one is
        // missing.
        ASSERT_EQ(dialogs.requests.size(), 2U);
        expect_request(dialogs.requests[0], expected);
        EXPECT_EQ(dialogs.requests[1].title, japanese_title);
        // The file name and the name of a format read the same in both.
        EXPECT_EQ(dialogs.requests[1].file_name, expected.file_name);
        // A filter named other than "TOML" is taken for the one of images. A row with a third
        // format needs its own case here.
        if (expected.filter) {
            EXPECT_EQ(dialogs.requests[1].filter->name, expected.filter->name == "TOML" ? "TOML" : "画像");
        }
    }
}

TEST(Pickers, GiveWhatWasChosenAndNothingWhenCancelled) {
    ScriptedFileDialogs dialogs;
    // With no answer queued, the dialogs act as if the user cancelled: one file becomes an empty
    // optional, several an empty list.
    EXPECT_FALSE(choose_import_file(dialogs));
    EXPECT_TRUE(pick_files_to_upload(dialogs).empty());
    dialogs.will_pick("/a.toml");
    EXPECT_EQ(choose_import_file(dialogs), Path("/a.toml"));
    // An answer is a list of paths. The import above has used up "/a.toml", so the upload gets
    // these two, in their order.
    dialogs.answers.push_back({"/one", "/two"});
    EXPECT_EQ(pick_files_to_upload(dialogs), (std::vector<Path>{"/one", "/two"}));
    // A start that is not given stays so.
    choose_private_key_file(dialogs, std::nullopt);
    EXPECT_FALSE(dialogs.requests.back().start);
}

/// Where the user asks for a file or a folder, and the dialog that stays open meanwhile, if any.
struct PickerEntry {
    const char* name;
    // Takes every step from the main window up to the click that asks for the file.
    void (*ask)(TestApp& app);
    bool in_dialog;
};

const PickerEntry PICKER_ENTRIES[] = {
    {"Export", [](TestApp& app) { app.choose("File(F)", "Export settings and profiles..."); }, false},
    {"Import", [](TestApp& app) { app.choose("File(F)", "Import settings and profiles..."); }, false},
    {"a background",
     [](TestApp& app) {
         app.choose("File(F)", "Settings...");
         app.click("Appearance");
         app.click("Choose...");
     },
     true},
    {"the log directory",
     [](TestApp& app) {
         app.choose("File(F)", "Settings...");
         app.click("Logs and recordings");
         app.click({"Choose...", 0});
     },
     true},
    {"a key file",
     [](TestApp& app) {
         app.click("New...");
         // Typed so that the test can see, after the notice is closed, that the half-filled form
         // is still there.
         app.fill("Name", "kept");
         app.click("Add...");
     },
     true},
};

// One program goes through all the entries, so each round must end as it began, with the notice
// closed and no dialog open.
TEST(Pickers, SayWhenTheSystemHasNoneToShow) {
    const TestHome home;
    TestApp app(home);
    app.file_dialogs.none_available = true;
    // Stops at the colon, so that the reason after it may differ.
    const std::string notice = "No file dialog can be opened: ";
    for (const auto& [name, ask, in_dialog] : PICKER_ENTRIES) {
        SCOPED_TRACE(name);
        ask(app);
        EXPECT_TRUE(app.shows(notice));
        app.click("Close");
        EXPECT_FALSE(app.shows(notice));
        // Closing the notice must not close the dialog beneath it, nor leave one behind for the
        // entries that come straight from the menu.
        EXPECT_EQ(app.window_state().dialog.has_value(), in_dialog);
        if (app.find("Name")) EXPECT_EQ(app.get("Name").value, "kept");
        // Otherwise the dialog would still cover the menus that the next entry needs.
        if (in_dialog) app.press(ui::Key::Escape);
    }
}

}  // namespace
}  // namespace brisvane::app
