/*
 * Builds the texts of shell.hpp that carry run-time values. Most functions hand localized an
 * English and a Japanese pattern with one shared list of arguments; the placeholders are filled
 * from left to right, so both translations must mention the values in the same order. Texts that
 * read the same in both languages go straight to fmt::format. The functions keep no state of their
 * own and return new strings.
 */
#include "text/shell.hpp"

namespace brisvane::app::text {

std::string app_error_line(std::string_view error) {
    return fmt::format("brisvane-app: {}", error);
}

std::string runtime_start_error_text(std::string_view error) {
    return localized("cannot start the async runtime: {}", "非同期ランタイムを開始できません: {}", error);
}

std::string window_open_error_text(std::string_view error) {
    return localized("cannot open the window: {}", "ウィンドウを開けません: {}", error);
}

std::string workspace_restore_error_text(std::string_view error) {
    return localized("The windows and tabs of the last session were not restored: {}",
                     "前回のウィンドウとタブを復元できませんでした: {}", error);
}

std::string missing_fonts_text(std::span<const std::string> families) {
    // joined_list first turns the names into one string, so the pattern needs a single placeholder
    // however many fonts there are. The sentence is built for an empty span too, so whether a font
    // is missing must be settled before the call.
    return localized("These fonts were not found and are not used: {}",
                     "次のフォントは見つからないため、使いません: {}", joined_list(families));
}

std::string window_title(std::string_view tab_title) {
    // An empty title gives the program's name alone, which avoids a title starting with " - ". A
    // tab titled "build" gives "build - " followed by the program's name.
    return tab_title.empty() ? PROGRAM_NAME.str() : fmt::format("{} - {}", tab_title, PROGRAM_NAME);
}

std::string window_label(std::uint64_t number, std::string_view title) {
    return localized("Window {}: {}", "ウィンドウ {}: {}", number, title);
}

std::string closed_tab_title(std::string_view title) {
    return localized("{} (closed)", "{}（終了）", title);
}

std::string sessions_to_disconnect_text(std::span<const std::string> sessions) {
    // Sessions "a" and "b" give the heading and then two indented lines. An empty span leaves the
    // heading standing alone, so the call makes sense only while sessions are running.
    std::string message = localized("These sessions will be disconnected:", "次のセッションを切断します:");
    // The line break goes before each name and not after it, so the message has no trailing one
    // and can end another text, as in quit_text.
    for (const std::string& session : sessions) message += "\n    " + session;
    return message;
}

std::string quit_text(std::span<const std::string> sessions) {
    // The finished list goes in as an argument and not as part of the pattern, so braces in a
    // session's title are shown as they are and not read as placeholders.
    return localized("Closing the first window quits brisvane and closes all its windows.\n\n{}",
                     "最初のウィンドウを閉じると、brisvane を終了し、すべてのウィンドウを閉じます。\n\n{}",
                     sessions_to_disconnect_text(sessions));
}

std::string exported_text(std::string_view path) {
    return localized("Exported to {}.", "{} に書き出しました。", path);
}

std::string export_failed_text(std::string_view error) {
    return localized("Export failed: {}", "書き出せませんでした: {}", error);
}

std::string import_unreadable_text(std::string_view error) {
    return localized("The file cannot be imported: {}", "このファイルは読み込めません: {}", error);
}

std::string imported_text(bool settings_replaced, std::uint64_t profiles) {
    // Two whole sentences are used, not one with an optional part, because the settings sit at a
    // different place in each language. With false and 0 the result is "Imported 0 profile(s).",
    // so zero gets no wording of its own.
    if (settings_replaced) {
        return localized("Imported the settings and {} profile(s).",
                         "設定と {} 個のプロファイルを読み込みました。", profiles);
    }
    return localized("Imported {} profile(s).", "{} 個のプロファイルを読み込みました。", profiles);
}

std::string import_refused_text(std::string_view error) {
    // Promises that nothing changed, so it fits only an import that is turned down before any
    // setting or profile is replaced.
    return localized("Nothing was imported: {}", "何も読み込みませんでした: {}", error);
}

std::string recording_unplayable_text(std::string_view path, std::string_view error) {
    // Path and error are both string views; swapped, they would still compile and give a
    // misleading message.
    return localized("{} could not be played: {}", "{} を再生できませんでした: {}", path, error);
}

std::string background_unusable_text(std::string_view path, std::string_view error) {
    return localized("Cannot use the background image {}: {}", "背景画像 {} を使えません: {}", path, error);
}

std::string background_copy_error_text(std::string_view path, std::string_view error) {
    return localized("Cannot copy the background image {} into brisvane's settings folder: {}",
                     "背景画像 {} を brisvane の設定フォルダーにコピーできません: {}", path, error);
}

std::string notification_setup_error_text(std::string_view error) {
    return localized("Cannot get the system ready for brisvane's notifications: {}",
                     "OS の通知を使う準備ができません: {}", error);
}

std::string hidden_tabs_before_mark(std::size_t count) {
    // The arrow points to the side where the tabs are hidden: 3 gives "‹ 3" here and "3 ›" for the
    // other end. Digits and arrows need no translation.
    return fmt::format("‹ {}", count);
}

std::string hidden_tabs_after_mark(std::size_t count) {
    return fmt::format("{} ›", count);
}

std::string hidden_tabs_before_text(std::size_t count) {
    return localized("{} tab(s) hidden on the left. Click to show the next one.",
                     "左に隠れているタブが {} 個あります。クリックすると隣のタブを表示します。", count);
}

std::string hidden_tabs_after_text(std::size_t count) {
    return localized("{} tab(s) hidden on the right. Click to show the next one.",
                     "右に隠れているタブが {} 個あります。クリックすると隣のタブを表示します。", count);
}

}  // namespace brisvane::app::text
