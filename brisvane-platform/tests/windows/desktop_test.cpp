/*
 * Drives the real desktop: the registry entry that notifications need, and the system's file
 * dialogs. The notifier test uses two notifiers to play two runs of the program that share one
 * registry key. The dialog tests open a dialog on a second thread while the test's own thread
 * finds its window and presses a button.
 */
#include <windows.h>

#include <future>

#include <gtest/gtest.h>

#include "brisvane/platform/file_dialogs.hpp"
#include "brisvane/platform/notifier.hpp"
#include "brisvane/testing/files.hpp"
#include "brisvane/testing/wait.hpp"

namespace brisvane::platform {
namespace {

/// With its terminating zero; nothing when it is absent.
std::optional<std::wstring> registered_name() {
    std::wstring name(64, L'?');
    // Holds the buffer's size on the way in and the size of the value on the way out, in bytes and
    // not characters.
    DWORD bytes = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    if (::RegGetValueW(HKEY_CURRENT_USER, LR"(Software\Classes\AppUserModelId\app.brisvane.test)",
                       L"DisplayName", RRF_RT_REG_SZ, nullptr, name.data(), &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // For "brisvane" the call reports 18 bytes, which is 9 characters with the terminating zero.
    return name.substr(0, bytes / sizeof(wchar_t));
}

TEST(Notifier, RegistersOnceARunAndRemovesWhatAnyRunRegistered) {
    const NotificationSender sender{"app.brisvane.test", "brisvane"};
    SystemNotifier notifier(sender);
    ASSERT_TRUE(notifier.register_app_user_model_id());
    // The length of 9 takes in the literal's own zero; without it the two strings would differ.
    EXPECT_EQ(registered_name(), std::wstring(L"brisvane", 9));

    SystemNotifier next_run(sender);
    next_run.remove_app_user_model_id();
    EXPECT_FALSE(registered_name());
    // This notifier has registered already and does not do so again, so the entry stays away.
    // `next_run` has only removed so far, so its first notification registers.
    notifier.notify_desktop("Upload finished", "<a&b>");
    EXPECT_FALSE(registered_name());
    next_run.notify_desktop("Upload finished", "<a&b>");
    EXPECT_TRUE(registered_name());
    // The registry outlives the process, so the entry is taken away again here.
    next_run.remove_app_user_model_id();
}

/// Shows the real dialog and presses one of its buttons.
std::vector<Path> pick_and_press(PickRequest request, int button) {
    request.title = "選択 for a test";
    // pick() returns only when the dialog closes, so it runs on its own thread. The lambda refers
    // to the local `request`, which is sound because get() waits for it before this function
    // returns.
    auto picked = std::async(std::launch::async, [&] { return NativeFileDialogs().pick(request); });
    HWND dialog = nullptr;
    // The window can be found before it is shown, so the wait goes on until it is visible and only
    // then is the button pressed.
    EXPECT_TRUE(testing::wait_until([&] {
        dialog = ::FindWindowW(nullptr, L"選択 for a test");
        return dialog != nullptr && ::IsWindowVisible(dialog);
    }));
    ::PostMessageW(dialog, WM_COMMAND, button, 0);
    return picked.get();
}

TEST(FileDialogs, ProposesANameInTheStartFolderAndAddsTheExtension) {
    const testing::TempDir folder;
    const PickRequest request{.kind = PickKind::SaveFile,
                              .filter = FileFilter{"TOML", {"toml"}},
                              .file_name = "設定",
                              .start = folder.path()};
    // The proposed name has no extension, so ".toml" must come from the filter, and the folder
    // from `start`. Cancelling gives an empty list, not an error.
    EXPECT_EQ(pick_and_press(request, IDOK), std::vector{folder / "設定.toml"});
    EXPECT_TRUE(pick_and_press(request, IDCANCEL).empty());
}

TEST(FileDialogs, OpensAFile) {
    const testing::TempDir folder;
    testing::write_file(folder / "key", "");
    EXPECT_EQ(pick_and_press({.file_name = "key", .start = folder.path()}, IDOK),
              std::vector{folder / "key"});
}

}  // namespace
}  // namespace brisvane::platform
