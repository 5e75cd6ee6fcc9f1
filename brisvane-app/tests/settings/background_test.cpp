/*
 * Runs the app's dialogs and a live session to check how a background picture is chosen, copied
 * into the settings folder, refused, shown and deleted. The save tests go through the dialogs as a
 * user would, then compare the message shown with the files left on disk. A table of dialogs lets
 * the same checks run on the settings, a profile and a folder. The preview tests at the end drag
 * and scroll a small picture and read the resulting numbers. Pictures load in the background, so
 * pixels and preview states are waited for.
 */
#include <array>
#include <filesystem>

#include <gtest/gtest.h>

#include "brisvane/config/backgrounds.hpp"
#include "brisvane/config/profile.hpp"
#include "brisvane/testing/host.hpp"
#include "brisvane/testing/wait.hpp"
#include "brisvane/ui/layout.hpp"
#include "launcher/sample_profiles.hpp"
#include "settings/background_preview.hpp"
#include "shell/saving.hpp"

namespace brisvane::app {
namespace {

using config::ImageLayout;
using namespace std::string_literals;

constexpr ui::Color RED{255, 0, 0};
constexpr ui::Color BLUE{0, 0, 255};

/// Writes a GIF of one pixel.
Path write_picture(Path file, ui::Color color) {
    const std::string palette{
        static_cast<char>(color.red), static_cast<char>(color.green), static_cast<char>(color.blue), 0, 0, 0};
    // The `s` suffix keeps the zero bytes, at which a plain C string would end.
    testing::write_file(file, "GIF89a\1\0\1\0\x80\0\0"s + palette + ",\0\0\0\0\1\0\1\0\0\2\2\x44\1\0;"s);
    return file;
}

/// Whether the lower right of the window comes to have this colour.
bool turns(TestApp& app, ui::Color color) {
    // The picture loads while the app runs, so the pixel is polled, and a colour that fails to
    // come gives false.
    return app.wait_until([&] {
        const ui::Size size = app.window().size();
        return app.pixel({size.width - 60, size.height - 60}) == color;
    });
}

TEST(Background, IsCopiedOnSaveAndDeletedWhenUnused) {
    const TestHome home;
    TestApp app(home);
    const auto open_appearance = [&] {
        app.choose("File(F)", "Settings...");
        app.click("Appearance");
    };

    open_appearance();
    EXPECT_EQ(app.get("Background preview").value, "No image");
    EXPECT_FALSE(app.get("Image layout").enabled);
    // The contents are a GIF despite the name, so the save goes by what is in the file and not by
    // its extension.
    const Path original = write_picture(home / "pictures/red.png", RED);
    app.file_dialogs.will_pick(original);
    app.click("Choose...");
    // The second click shows that the file dialog now starts in the folder of the picture already
    // picked.
    app.click("Choose...");
    EXPECT_EQ(app.file_dialogs.requests.back().start, original.parent_path());
    // The width belongs to the custom layout, so its field stays disabled until that layout is
    // chosen.
    EXPECT_FALSE(app.get("Width (of the terminal's)").enabled);
    app.choose("Image layout", "Custom position and size");
    // Far out of range on purpose: it is brought down to 1100 and does not block the save.
    app.fill("Horizontal position (centre)", "2000");
    app.click("Save");

    const config::Background saved = home.stored_config().appearance.background;
    // The stored path must be that of the copy. If none was saved, the empty path fails the check
    // of the folder.
    const Path copy = saved.image.value_or(Path());
    EXPECT_TRUE(config::in_backgrounds_dir(home.config_dir(), copy));
    EXPECT_EQ(testing::read_file(copy), testing::read_file(original));
    EXPECT_EQ(saved.image_layout, ImageLayout::Custom);
    EXPECT_EQ(saved.image_x, 1100);

    open_appearance();
    app.click("Choose...");
    // The picture is now the app's own copy, and its folder is not offered as a place to start.
    EXPECT_FALSE(app.file_dialogs.requests.back().start);
    app.click("Remove");
    app.click("Save");
    // On Windows a file that the preview's loader still reads goes only once the loader lets go of it.
    EXPECT_TRUE(testing::wait_until([&] { return !std::filesystem::exists(copy); }));
}

/// One of the dialogs that edit a background: how to reach its background form, and what it saved.
struct BackgroundDialog {
    const char* name;
    void (*open)(TestApp& app);
    // Reads back what is on disk and not the dialog's state, and is empty if no background was
    // stored.
    std::optional<config::Background> (*saved)(const TestHome& home);
};

// Each `open` ends where the "Choose..." button can be clicked, and leaves the other fields fit to
// be saved, so a refusal can only come from the picture.
const BackgroundDialog BACKGROUND_DIALOGS[] = {
    {"Settings",
     [](TestApp& app) {
         app.choose("File(F)", "Settings...");
         app.click("Appearance");
     },
     [](const TestHome& home) { return std::optional(home.stored_config().appearance.background); }},
    {"profile editor",
     [](TestApp& app) {
         app.click("New...");
         app.fill("Name", "new");
         app.fill("Host", "h");
         app.click("Use this profile's own background");
     },
     [](const TestHome& home) { return home.stored_profiles().profiles.back().background; }},
    {"folder editor",
     [](TestApp& app) {
         app.click({"work", ui::Role::Radio});
         app.click("Folder settings...");
         app.click("Use a background for this folder");
     },
     [](const TestHome& home) {
         // Kept in a variable because the pointer found below points into it and would dangle if
         // the list were a temporary.
         const config::ProfileList list = home.stored_profiles();
         const auto* work = config::find_folder_settings(list.folder_settings, "work");
         return work ? work->background : std::nullopt;
     }},
};

TEST(Background, ThatIsNoPictureKeepsTheDialogWithItsEditsAndSavesNothing) {
    for (const auto& [name, open, saved] : BACKGROUND_DIALOGS) {
        SCOPED_TRACE(name);
        const HomeWithProfiles home;
        const Path text_file = home / "text.png";
        testing::write_file(text_file, "text");
        TestApp app(home);
        open(app);
        // Picking the file is not refused. The message and the checks that nothing was written
        // come from the save.
        app.file_dialogs.will_pick(text_file);
        app.click("Choose...");
        app.choose("Image layout", "Tile");
        app.click("Save");

        const std::string refusal = "Cannot copy the background image " + display_path(text_file) +
                                    " into brisvane's settings folder: not a PNG, JPEG, GIF or WebP image";
        EXPECT_TRUE(app.shows(refusal));
        EXPECT_TRUE(app.window_state().dialog);
        // A refused save must leave no trace: no settings file, the same profiles as before and
        // not even an empty folder for backgrounds.
        EXPECT_FALSE(std::filesystem::exists(home.config_dir() / "config.toml"));
        EXPECT_EQ(home.stored_profiles(), sample_profiles());
        EXPECT_FALSE(std::filesystem::exists(config::backgrounds_dir(home.config_dir())));

        app.file_dialogs.will_pick(write_picture(home / "red.gif", RED));
        app.click("Choose...");
        // Choosing another picture takes the old message away before the next save.
        EXPECT_FALSE(app.shows(refusal));
        app.click("Save");
        EXPECT_FALSE(app.window_state().dialog);
        const auto background = saved(home);
        ASSERT_TRUE(background && background->image);
        EXPECT_TRUE(config::in_backgrounds_dir(home.config_dir(), *background->image));
        // The layout was set before the refusal and not touched since, so finding it here shows
        // that the dialog kept its edits.
        EXPECT_EQ(background->image_layout, ImageLayout::Tile);
    }
}

TEST(Background, ThatIsCutOffKeepsEveryDialogInEveryFormat) {
    // What a download that stopped halfway leaves: a header that promises a picture, and half of its pixels.
    const std::pair<const char*, const char*> formats[] = {
        {"png", "the image is damaged"},
        {"jpg", "the image is damaged"},
        {"gif", "the image is damaged"},
        {"webp", "the image is damaged"},
        {"bmp", "not a PNG, JPEG, GIF or WebP image"},
    };
    for (const auto& [name, open, saved] : BACKGROUND_DIALOGS) {
        const HomeWithProfiles home;
        // One app serves all the formats, so a dialog or message left over from one would disturb
        // the next.
        TestApp app(home);
        for (const auto& [format, reason] : formats) {
            SCOPED_TRACE(std::string(name) + ", " + format);
            // ImageMagick's `convert` makes the picture on the host, and the fixed seed gives the
            // same one on each run. At 320 x 240 with noisy colours, half of the file holds the
            // header but not all the pixels.
            const std::string whole = testing::output_on_host(
                {"convert", "-size", "320x240", "-seed", "1", "plasma:", std::string(format) + ":-"});
            const Path cut = home / (std::string("cut.") + format).c_str();
            testing::write_file(cut, whole.substr(0, whole.size() / 2));
            open(app);
            app.file_dialogs.will_pick(cut);
            app.click("Choose...");
            app.click("Save");

            EXPECT_TRUE(app.shows("Cannot copy the background image " + display_path(cut) +
                                  " into brisvane's settings folder: " + reason));
            EXPECT_TRUE(app.window_state().dialog);
            EXPECT_FALSE(std::filesystem::exists(home.config_dir() / "config.toml"));
            EXPECT_EQ(home.stored_profiles(), sample_profiles());
            EXPECT_FALSE(std::filesystem::exists(config::backgrounds_dir(home.config_dir())));
            // Met by the preview while the dialog is open, the damage is not reported again after it.
            EXPECT_TRUE(app.wait_until([&] { return app.get("Background preview").value == reason; }));
            app.click("Cancel");
            EXPECT_FALSE(app.window_state().dialog);
        }
    }
}

// The preview decoded the picture whole before it was cut: the Save decodes it again, and stores no damaged
// copy.
TEST(Background, DamagedAfterItsPreviewIsRefusedAtTheSave) {
    for (const auto& [name, open, saved] : BACKGROUND_DIALOGS) {
        SCOPED_TRACE(name);
        const HomeWithProfiles home;
        TestApp app(home);
        const std::string whole =
            testing::output_on_host({"convert", "-size", "320x240", "-seed", "1", "plasma:", "png:-"});
        const Path picture = home / "picture.png";
        testing::write_file(picture, whole);
        open(app);
        app.file_dialogs.will_pick(picture);
        app.click("Choose...");
        // An empty value means that the preview has its picture. Cutting the file before that
        // would let the preview find the damage itself, and the save would not be tested alone.
        ASSERT_TRUE(app.wait_until([&] { return app.get("Background preview").value.empty(); }));
        // The path stays the same, so a save that relied on the preview's earlier success would
        // copy the broken file.
        testing::write_file(picture, whole.substr(0, whole.size() / 2));
        app.click("Save");

        EXPECT_TRUE(app.shows("Cannot copy the background image " + display_path(picture) +
                              " into brisvane's settings folder: the image is damaged"));
        EXPECT_TRUE(app.window_state().dialog);
        EXPECT_FALSE(std::filesystem::exists(config::backgrounds_dir(home.config_dir())));
        app.click("Cancel");
    }
}

TEST(Background, ThatIsNoPictureIsShownWhenSavedFromAnotherPage) {
    const TestHome home;
    const Path text_file = home / "text.png";
    testing::write_file(text_file, "text");
    TestApp app(home);
    app.choose("File(F)", "Settings...");
    app.click("Appearance");
    app.file_dialogs.will_pick(text_file);
    app.click("Choose...");
    // Leaves the page that holds the picture, so the refused save has to bring it back for the
    // message to be seen.
    app.click("General");
    app.click("Save");

    const auto reason = app.find({"Cannot copy the background image " + display_path(text_file) +
                                  " into brisvane's settings folder: not a PNG, JPEG, GIF or WebP image"});
    ASSERT_TRUE(reason);
    // The visible part equals the whole rectangle only if nothing is clipped, so both the message
    // and the button to mend it are fully scrolled into view.
    EXPECT_EQ(reason->visible, reason->rect);
    EXPECT_EQ(app.get("Choose...").visible, app.get("Choose...").rect);
}

TEST(Background, IsNotCopiedForASaveThatIsRefused) {
    const TestHome home;
    // A profile file that cannot be read is not overwritten, so this save must fail although the
    // picture itself is good.
    testing::write_file(home.config_dir() / "profiles.toml", "not settings");
    TestApp app(home);
    app.click("New...");
    app.fill("Name", "new");
    app.fill("Host", "h");
    app.click("Use this profile's own background");
    app.file_dialogs.will_pick(write_picture(home / "red.gif", RED));
    app.click("Choose...");
    app.click("Save");
    EXPECT_TRUE(app.shows("Saving failed: refusing to overwrite"));
    EXPECT_EQ(testing::read_file(home.config_dir() / "profiles.toml"), "not settings");
    // The refusal has to come before the picture is copied, or leave nothing of the copy behind,
    // since no profile would point to it.
    EXPECT_FALSE(std::filesystem::exists(config::backgrounds_dir(home.config_dir())));
}

TEST(Background, OfASessionIsReportedOnceRetriedAfterASaveAndFollowsItsProfile) {
    const testing::SshServer server;
    const TestHome home;
    home.trust(server);
    // The picture does not exist yet, so the session's first attempt to load it fails. Full
    // opacity lets the pixels be compared with the exact colour later.
    home.write(
        config::AppConfig{.appearance = {.background = {.image = home / "late.gif", .image_opacity = 100}}});
    config::ProfileList list{.profiles = {profile_of(server, "server")}};
    TestApp app(home);
    app.open_tab(list.profiles.front());

    app.wait_for("Cannot use the background image");
    // The file is there from now on, yet the failure stays remembered: no second dialog opens and
    // the lookup still gives `BackgroundFailed`.
    write_picture(home / "late.gif", RED);
    app.click("Close");
    app.wait_for_output("$");
    EXPECT_FALSE(app.window_state().dialog);
    EXPECT_TRUE(std::holds_alternative<BackgroundFailed>(
        app.state().backgrounds.lookup(app.state().config.appearance.background)));

    // The list has no background of its own. Saving it is enough to have the failed picture tried
    // again, and the open tab turns red without being reopened.
    ASSERT_TRUE(save_profiles(app.state(), app.window().id(), list));
    EXPECT_TRUE(turns(app, RED));

    // A background of the profile's own takes the place of the one in the settings, in the tab
    // that is already open.
    list.profiles.front().background = {.image = write_picture(home / "own.gif", BLUE),
                                        .image_layout = ImageLayout::Tile,
                                        .image_opacity = 100};
    ASSERT_TRUE(save_profiles(app.state(), app.window().id(), list));
    EXPECT_TRUE(turns(app, BLUE));
}

TEST(Background, WindowOpacityFollowsTheFocusWithinItsBounds) {
    // Opacities are percentages: 200 is held to 1, and 0 is raised to 0.2 so that the window
    // cannot vanish.
    const config::Background background{.active_opacity = 200, .inactive_opacity = 0};
    EXPECT_FLOAT_EQ(window_opacity(background, true), 1);
    EXPECT_FLOAT_EQ(window_opacity(background, false), 0.2F);
}

/// A preview of 400 x 200 in the window's corner, with a square picture half as wide in its middle.
class Preview : public ::testing::Test {
protected:
    Preview() {
        // The drags need a loaded picture to take hold of, so no test starts before its red shows
        // in the preview.
        EXPECT_TRUE(driver.wait_until([&] { return driver.pixel({200, 150}) == RED; }));
    }

    /// Horizontal and vertical position, and width.
    [[nodiscard]] std::array<float, 3> numbers() const {
        // All three are percentages of the preview's size, with the position measured at the
        // picture's centre.
        return {background.image_x, background.image_y, background.image_width};
    }

    // Comes before `background`, whose initializer writes the picture into this folder.
    testing::TempDir folder;
    config::Background background{.image = write_picture(folder / "red.gif", RED),
                                  .image_layout = ImageLayout::Custom,
                                  .image_opacity = 100};
    std::unique_ptr<Runtime> runtime = Runtime::start().value();
    // Filled in the first frame, because the repainter it needs comes from the `ui` passed to that
    // frame. It stands after the runtime so that it is destroyed first.
    std::optional<BackgroundCache> cache;
    ui::testing::Driver driver{[this](ui::Ui& ui) {
                                   if (!cache)
                                       cache.emplace(runtime->next_strand(), ui.desktop().repainter());
                                   place(ui, ui.window_rect(),
                                         [&] { show_background_preview(ui, background, *cache, 400); });
                               },
                               {800, 400}};
};

TEST_F(Preview, DraggingMovesThePictureButNotOutOfSight) {
    driver.drag(ui::Point{200, 100}, ui::Point{240, 80});
    // 40 of 400 pixels to the right add 10 to the starting 50, and 20 of 200 upwards take 10 off.
    EXPECT_EQ(numbers(), (std::array<float, 3>{60, 40, 50}));
    driver.drag(ui::Point{200, 100}, ui::Point{-900, 100});
    // The drag alone would lead to 60 - 275 = -215. At the limit of -15 the right edge of a
    // picture 50 wide lies at 10, so a strip stays in reach of the pointer.
    EXPECT_EQ(numbers(), (std::array<float, 3>{-15, 40, 50}));

    // Other layouts work out the position themselves, so dragging and the wheel must leave the
    // custom numbers as they are.
    background.image_layout = ImageLayout::Fit;
    driver.drag(ui::Point{200, 100}, ui::Point{300, 100});
    driver.wheel(1);
    EXPECT_EQ(numbers(), (std::array<float, 3>{-15, 40, 50}));
}

TEST_F(Preview, TheCornerResizesFromTheTopLeftAndTheWheelFromTheCentre) {
    // The picture spans 100 to 300 across and 0 to 200 down. Pulling its right edge to 200 halves
    // the width to 25, and since the top left stays put, the centre moves to 150 of 400, or 37.5,
    // and to 50 of 200, or 25.
    driver.drag(ui::Point{300, 196}, ui::Point{200, 150});
    EXPECT_EQ(numbers(), (std::array<float, 3>{37.5F, 25, 25}));
    driver.wheel(1);
    // The wheel changes the width by a factor, here about 1.28, and leaves the centre where it is.
    EXPECT_EQ(numbers(), (std::array<float, 3>{37.5F, 25, 32.1F}));
    driver.wheel(-50);
    // However far the wheel turns, the width stops at 5, so the picture can still be seen and
    // grabbed.
    EXPECT_EQ(background.image_width, 5);
}

}  // namespace
}  // namespace brisvane::app
