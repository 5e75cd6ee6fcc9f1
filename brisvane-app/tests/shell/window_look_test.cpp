// The icon and the transparency that the program's windows share.

#include <gtest/gtest.h>

#include "shell/app_icon.hpp"
#include "test_app.hpp"

namespace brisvane::app {
namespace {

// The two calls must return the same object, not just equal pictures, so the addresses are
// compared. A second decoding would give another address.
TEST(WindowIcon, IsDecodedOnceAndAnUnreadablePictureGivesAnEmptyOne) {
    const ui::Picture& icon = app_icon();
    EXPECT_EQ(&icon, &app_icon());
    EXPECT_EQ(icon.size, (ui::PixelSize{64, 64}));
    // Four bytes for each pixel, 16384 in all.
    EXPECT_EQ(icon.rgba.size(), 64U * 64U * 4U);

    // A PNG cut off in its header.
    const Bytes damaged{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0};
    // After the signature, the length 13 and the chunk's type, two of the width's four bytes are
    // left, so no size can be read.
    const ui::Picture empty = decode_app_icon(damaged);
    EXPECT_EQ(empty.size, (ui::PixelSize{0, 0}));
    EXPECT_TRUE(empty.rgba.empty());
}

TEST(Transparency, IsTheFirstWindowsAloneAndFollowsTheSettingAtStartUp) {
    const TestHome home;
    config::AppConfig settings;
    settings.appearance.transparent_windows = true;
    // The file has to be written before `TestApp` is constructed, because the constructor loads
    // the settings.
    home.write(settings);
    TestApp app(home);
    EXPECT_TRUE(app.window().is_transparent());
    app.choose("File(F)", "New window");
    // The driver acts on the window it is given, and a new window stands last in the list.
    app.use_window(app.state().workspace.windows().back().id);
    EXPECT_FALSE(app.window().is_transparent());
}

TEST(Transparency, IsOffByDefault) {
    const TestHome home;
    TestApp app(home);
    EXPECT_FALSE(app.window().is_transparent());
}

}  // namespace
}  // namespace brisvane::app
