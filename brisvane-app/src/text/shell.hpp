/*
 * Supplies the wording for the program outside a session: the command line, windows and tabs,
 * closing and quitting, import and export, and notifications. Fixed phrases are constants with
 * both languages side by side, and phrases with run-time values are declared here and built in
 * shell.cpp. The returned strings own their text, so the views and spans passed in may end with
 * the call.
 */
#pragma once

// Starting and quitting, windows and tabs, saving, and desktop notifications.

#include <cstdint>
#include <span>

#include "text/common.hpp"

namespace brisvane::app::text {

// Options are spelled alike in both languages and only the names of their values are translated.
// The dots after -i mean that it may be repeated. An option added to or dropped from the command
// line has to be changed in both strings.
inline constexpr Text USAGE{
    "usage: brisvane-app [[-p PORT] [-l USER] [-i IDENTITY]... [--require-pq] [--compat] [--] [USER@]HOST]\n\nWithout a destination, the connections screen opens.",
    "使い方: brisvane-app [[-p ポート] [-l ユーザー] [-i 鍵ファイル]... [--require-pq] [--compat] [--] [ユーザー@]ホスト]\n\n接続先を指定しなければ、接続画面が開きます。"};
std::string app_error_line(std::string_view error);
std::string runtime_start_error_text(std::string_view error);
std::string window_open_error_text(std::string_view error);
std::string workspace_restore_error_text(std::string_view error);
std::string missing_fonts_text(std::span<const std::string> families);

// Windows and the tab strip.
std::string window_title(std::string_view tab_title);
std::string window_label(std::uint64_t number, std::string_view title);
std::string closed_tab_title(std::string_view title);
// The shortcut is plain text in both strings, here and in the tooltip below, so a changed key
// binding must be copied to them.
inline constexpr Text NEW_TAB_TOOLTIP{"New tab (Ctrl+Shift+T)", "新しいタブ（Ctrl+Shift+T）"};
inline constexpr Text CLOSE_TAB_TOOLTIP{"Close the tab (Ctrl+Shift+W)", "タブを閉じる（Ctrl+Shift+W）"};
// Goes directly in front of a tab's title, hence the space at the end: "build" becomes "(!)
// build".
inline constexpr Text TAB_ATTENTION_PREFIX = Text::same("(!) ");
inline constexpr Text TAB_MENU_CLOSE{"Close", "閉じる"};
// The dots announce that a dialog will ask for something first; the button RENAME, which carries
// out the change, has none.
inline constexpr Text TAB_MENU_RENAME{"Rename...", "名前の変更..."};
inline constexpr Text TAB_MENU_DUPLICATE{"Duplicate", "複製"};
inline constexpr Text TAB_MENU_MOVE_TO_NEW_WINDOW{"Move to a new window", "新しいウィンドウへ移動"};
inline constexpr Text TAB_MENU_MOVE_TO_WINDOW{"Move to window", "別のウィンドウへ移動"};
inline constexpr Text RENAME_TAB_TITLE{"Rename tab", "タブ名の変更"};
// An empty name is a valid answer: it removes the user's own name and does not leave the tab
// blank.
inline constexpr Text RENAME_TAB_NOTE{"Leave empty to use the title the session sets.",
                                      "空にすると、セッションが設定するタイトルを使います。"};
inline constexpr Text RENAME{"Rename", "名前を変更"};
inline constexpr Text RESTORED_TAB_NOTE{
    "Not connected. This tab was open when brisvane last quit.",
    "接続していません。前回 brisvane を終了したときに開いていたタブです。"};

// Closing while sessions run.
inline constexpr Text CLOSE_TAB_TITLE{"Close this tab?", "このタブを閉じますか？"};
inline constexpr Text CLOSE_WINDOW_TITLE{"Close this window?", "このウィンドウを閉じますか？"};
inline constexpr Text QUIT_TITLE{"Quit brisvane?", "brisvane を終了しますか？"};
// The buttons repeat the verb of the question they answer, so that they can be understood without
// reading the title again.
inline constexpr Text CLOSE_TAB{"Close tab", "タブを閉じる"};
inline constexpr Text CLOSE_WINDOW{"Close window", "ウィンドウを閉じる"};
inline constexpr Text QUIT{"Quit", "終了"};
std::string sessions_to_disconnect_text(std::span<const std::string> sessions);
// Contains the text of sessions_to_disconnect_text, so a caller should show one or the other, not
// both.
std::string quit_text(std::span<const std::string> sessions);

// What came of a menu command or of saving.
inline constexpr Text DATA_DIRECTORY_UNKNOWN{
    "brisvane's data directory is not known; choose a directory in the settings.",
    "brisvane のデータフォルダーが分かりません。設定でフォルダーを選んでください。"};
std::string exported_text(std::string_view path);
std::string export_failed_text(std::string_view error);
std::string import_unreadable_text(std::string_view error);
// settings_replaced decides whether the message mentions the settings; the number of profiles is
// given either way.
std::string imported_text(bool settings_replaced, std::uint64_t profiles);
std::string import_refused_text(std::string_view error);
std::string recording_unplayable_text(std::string_view path, std::string_view error);
std::string background_unusable_text(std::string_view path, std::string_view error);
std::string background_copy_error_text(std::string_view path, std::string_view error);

// Desktop notifications.
inline constexpr Text UPLOAD_FINISHED{"Upload finished", "アップロードが完了しました"};
// Direction and outcome have a complete phrase for each combination. Joining them from single
// words would not work in Japanese, where particles and verb endings tie the parts together.
inline constexpr Text DOWNLOAD_FINISHED{"Download finished", "ダウンロードが完了しました"};
inline constexpr Text UPLOAD_FAILED{"Upload failed", "アップロードに失敗しました"};
inline constexpr Text DOWNLOAD_FAILED{"Download failed", "ダウンロードに失敗しました"};
std::string notification_setup_error_text(std::string_view error);
/// The marks of the tabs that the strip has no room for, on either side, and their tooltips.
std::string hidden_tabs_before_mark(std::size_t count);
// The count comes after the tabs it follows in the strip, with the arrow outermost;
// hidden_tabs_before_mark mirrors this.
std::string hidden_tabs_after_mark(std::size_t count);
std::string hidden_tabs_before_text(std::size_t count);
std::string hidden_tabs_after_text(std::size_t count);

}  // namespace brisvane::app::text
