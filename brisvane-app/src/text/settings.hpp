/*
 * Supplies the wording of the Settings window and of the background form and its preview. Nearly
 * everything is a constant pair of English and Japanese; the two texts that need a run-time value
 * are functions defined in settings.cpp. Several notes quote other labels, key letters or file
 * names, and these quotations are plain text that nothing keeps in step, so a rename has to be
 * carried over by hand in both languages.
 */
#pragma once

// The Settings window, with the background form that the editors share.

#include "text/common.hpp"

namespace brisvane::app::text {

inline constexpr Text SETTINGS_TITLE{"Settings", "設定"};
inline constexpr Text PAGE_GENERAL{"General", "全般"};
inline constexpr Text PAGE_CONNECTION{"Connection", "接続"};
inline constexpr Text PAGE_FONT{"Font", "フォント"};
inline constexpr Text PAGE_TERMINAL{"Terminal", "ターミナル"};
inline constexpr Text PAGE_APPEARANCE{"Appearance", "外観"};
inline constexpr Text PAGE_LOGS{"Logs and recordings", "ログと記録"};

// General.
inline constexpr Text LANGUAGE{"Language", "言語"};
// Text::same uses one string for both languages. A language is listed under its own name, so that
// someone facing an interface they cannot read can still find theirs.
inline constexpr Text LANGUAGE_ENGLISH = Text::same("English (US)");
inline constexpr Text LANGUAGE_JAPANESE = Text::same("日本語");
// Builds the choice that follows the system, with the detected language filled in so that the user
// sees what automatic means on this computer.
std::string automatic_language_label(std::string_view system_language);
inline constexpr Text KEYBOARD{"Keyboard", "キーボード"};
inline constexpr Text MENU_KEYS{"Open the menus with", "メニューを開くキー"};
// This choice leaves Alt+letter to the remote program. In bash, for example, Alt+F moves the
// cursor one word forward.
inline constexpr Text MENU_KEYS_ALT_THEN_LETTER{
    "Alt, then the letter (Alt+letter goes to the server, for shells and editors)",
    "Alt に続けて文字（Alt+文字はシェルやエディター用にサーバーへ送る）"};
// Spells out the letters the server loses, in both strings. A menu that is added or given another
// letter makes the list wrong until both are edited.
inline constexpr Text MENU_KEYS_ALT_LETTER{
    "Alt+letter (the server does not get Alt+F, Alt+E, Alt+C, Alt+T, Alt+W and Alt+H)",
    "Alt+文字（Alt+F、Alt+E、Alt+C、Alt+T、Alt+W、Alt+H はサーバーへ送らない）"};
inline constexpr Text MENU_KEYS_MACOS_NOTE{
    "On macOS, Alt+letter is not used for the menus: Option types characters there.",
    "macOS では Option が文字の入力に使われるため、Alt+文字をメニューには使いません。"};
// The programs named here quit on F10, which is why the key can be given up to the server.
inline constexpr Text F10_OPENS_MENU{
    "F10 opens the menu bar (turn off to send F10 to the server, for example to quit Midnight Commander or htop)",
    "F10 でメニューバーを開く（Midnight Commander や htop の終了などで F10 をサーバーへ送るにはオフにする）"};
inline constexpr Text STARTUP{"Startup", "起動"};
inline constexpr Text RESTORE_WORKSPACE{"Open the windows and tabs of the last session again",
                                        "前回のウィンドウとタブを復元する"};
// Quotes the Connect button and the file state.toml. It also makes promises about behaviour:
// passwords stay out of the list, tabs wait for a click, and turning the option off removes the
// list on quitting. A change to any of these must be reflected here.
inline constexpr Text RESTORE_WORKSPACE_NOTE{
    "Restored tabs do not connect until you click Connect. The list of windows and tabs (destinations, not passwords) is kept in state.toml in the settings folder; turning this off removes it when brisvane quits.",
    "復元したタブは、「接続」をクリックするまで接続しません。ウィンドウとタブの一覧（接続先のみで、パスワードは含みません）は設定フォルダーの state.toml に保存します。オフにすると、brisvane の終了時に削除します。"};
inline constexpr Text TRANSFER_NOTICES{"File transfer notices", "ファイル転送の通知"};
inline constexpr Text TRANSFER_NOTICE_TIME{"Close a finished transfer's notice after",
                                           "完了した転送の通知を閉じるまでの時間"};
// Begins with a space in both languages, so that it can follow a number directly: 5 becomes "5 s"
// or "5 秒".
inline constexpr Text SECONDS_SUFFIX{" s", " 秒"};
// Zero is a special value and means no time limit, not closing at once.
inline constexpr Text TRANSFER_NOTICE_TIME_NOTE{
    "0 keeps it until you close it. A transfer that is still running keeps its notice.",
    "0 にすると、手動で閉じるまで表示します。実行中の転送の通知は閉じません。"};
inline constexpr Text OS_NOTIFICATIONS{
    "Also notify through the system when a transfer finishes or fails while its window is not active",
    "ウィンドウが非アクティブのときは、転送の完了や失敗を OS の通知でも知らせる"};
// Tells the user about a change outside brisvane's own files, and that turning the option off
// undoes it.
inline constexpr Text OS_NOTIFICATIONS_NOTE{
    "On Windows, turning this on registers brisvane for notifications for your user account (in the registry); turning it off removes it.",
    "Windows では、オンにすると、お使いのユーザーアカウントの通知元として brisvane を（レジストリに）登録します。オフにすると登録を削除します。"};

// Connection.
inline constexpr Text AUTH_ORDER_NOTE{
    "Tried in this order for every connection. Methods not ticked are not used.",
    "どの接続でも、この順に試します。チェックのない方式は使いません。"};

// Font.
inline constexpr Text FONT_FAMILY{"Family", "フォント名"};
// The parentheses show that no family has been chosen; without them this could be taken for the
// name of a font.
inline constexpr Text FONT_PLATFORM_DEFAULT{"(platform default)", "（OS の既定）"};
inline constexpr Text FONT_SIZE{"Size", "大きさ"};
// Order matters: a character that the main font lacks is looked for in these fonts from first to
// last.
inline constexpr Text FALLBACK_FONTS{"Fallback fonts, in order (for Japanese and symbols)",
                                     "代替フォント（優先順。日本語や記号の表示用）"};
inline constexpr Text ADD_FALLBACK_FONT{"Add a fallback font", "代替フォントを追加"};

// Terminal.
inline constexpr Text TERMINAL_SIZE_NOTE{
    "Also applied to the open window, unless a profile with its own size opened it.",
    "開いているウィンドウにも適用します（大きさを個別に指定したプロファイルで開いたものを除く）。"};
inline constexpr Text SCROLLBACK_LINES{"Scrollback lines", "スクロールバックの行数"};
inline constexpr Text COLOR_SCHEME{"Colour scheme", "配色"};
std::string unknown_colour_scheme_text(std::string_view scheme);

// Logs and recordings.
inline constexpr Text SESSION_LOGS{"Session logs", "セッションログ"};
inline constexpr Text RECORDINGS{"Recordings (ttyrec)", "記録（ttyrec）"};
inline constexpr Text LOG_DIRECTORY{"Directory", "保存先"};
// In parentheses for the same reason as FONT_PLATFORM_DEFAULT: it describes the default and is not
// a path.
inline constexpr Text LOG_DIRECTORY_DEFAULT{"(brisvane's data directory)", "（brisvane のデータフォルダー）"};
inline constexpr Text USE_DEFAULT{"Use default", "既定に戻す"};
inline constexpr Text LOG_FILE_NAME{"File name", "ファイル名"};
// The braces are meant to be seen. As a format pattern this text would be misread, since fmt would
// take {profile} and the others for named arguments. The names are the same in both languages
// because the user types them exactly like this.
inline constexpr Text LOG_PLACEHOLDERS{"Placeholders: {profile}, {host}, {date}, {time}",
                                       "埋め込める値: {profile}、{host}、{date}、{time}"};
inline constexpr Text LOG_FORMAT{"Format", "形式"};
inline constexpr Text LOG_FORMAT_TEXT{"Text", "テキスト"};
inline constexpr Text LOG_FORMAT_RAW{"Raw bytes", "受信したままのバイト列"};
// The limit to the text format is part of the label because a raw log keeps the received bytes as
// they came, and added times would alter them.
inline constexpr Text LOG_TIMESTAMPS{"Time at the start of each line (text format)",
                                     "各行の先頭に時刻を付ける（テキスト形式のみ）"};

// Appearance.
inline constexpr Text TRANSPARENT_WINDOWS{"Allow transparent windows", "ウィンドウの透過を許可する"};
inline constexpr Text TRANSPARENCY_RESTART_NOTE{"This change takes effect when brisvane is restarted.",
                                                "この変更は、brisvane を再起動すると有効になります。"};
inline constexpr Text TRANSPARENCY_DRIVER_NOTE{
    "Where the graphics driver cannot make windows transparent, the background only looks darker.",
    "グラフィックスドライバーがウィンドウを透過できない環境では、背景が暗く見えるだけになります。"};
inline constexpr Text OPACITY_ACTIVE{"Opacity (active window)", "不透明度（アクティブなウィンドウ）"};
inline constexpr Text OPACITY_INACTIVE{"Opacity (inactive window)", "不透明度（非アクティブなウィンドウ）"};
inline constexpr Text BACKGROUND_IMAGE{"Background image", "背景画像"};
inline constexpr Text BACKGROUND_NONE{"None", "なし"};
inline constexpr Text BACKGROUND_REMOVE{"Remove", "外す"};
inline constexpr Text IMAGE_LAYOUT{"Image layout", "画像の配置"};
// For a 1600 by 900 image in a square area, with proportions kept, filling covers the area and
// cuts off the left and right ends, while fitting shows the full width and leaves bands above and
// below.
inline constexpr Text LAYOUT_FILL{"Fill (crop what sticks out)", "全面に広げる（端を切り取る）"};
inline constexpr Text LAYOUT_FIT{"Fit (show all of it)", "収める（全体を表示）"};
inline constexpr Text LAYOUT_TILE{"Tile", "並べて表示"};
inline constexpr Text LAYOUT_CENTER{"Center", "中央に表示"};
// PREVIEW_CHOOSE_CUSTOM_NOTE quotes this label word for word in both languages; change them
// together.
inline constexpr Text LAYOUT_CUSTOM{"Custom position and size", "位置と大きさを指定"};
inline constexpr Text IMAGE_OPACITY{"Image opacity", "画像の不透明度"};
// The positions refer to the centre of the image, not to its top left corner, so resizing leaves
// the image centred on the same point.
inline constexpr Text IMAGE_HORIZONTAL_POSITION{"Horizontal position (centre)", "中心の横位置"};
inline constexpr Text IMAGE_VERTICAL_POSITION{"Vertical position (centre)", "中心の縦位置"};
// A share of the terminal's width, not a number of pixels: half of a terminal 1200 pixels wide
// gives an image 600 pixels wide, and the image follows when the window is resized.
inline constexpr Text IMAGE_WIDTH{"Width (of the terminal's)", "幅（ターミナルの幅に対する割合）"};

// The preview of a background.
inline constexpr Text PREVIEW_LABEL{"Background preview", "背景のプレビュー"};
inline constexpr Text PREVIEW_NO_IMAGE{"No image", "画像なし"};
inline constexpr Text PREVIEW_LOADING{"Loading...", "読み込んでいます..."};
inline constexpr Text PREVIEW_LOAD_FAILED{"The image could not be loaded.", "画像を読み込めませんでした。"};
inline constexpr Text PREVIEW_DRAG_NOTE{
    "Drag the image to move it. Drag its corner, or turn the mouse wheel over the preview, to resize it.",
    "画像をドラッグすると移動します。角をドラッグするか、プレビューの上でマウスホイールを回すと、大きさが変わります。"};
inline constexpr Text PREVIEW_CHOOSE_CUSTOM_NOTE{
    "Choose “Custom position and size” to move and resize the image here.",
    "配置で「位置と大きさを指定」を選ぶと、ここで画像を動かしたり大きさを変えたりできます。"};
// Sample screen content of five lines, the same in both languages because shell output is not part
// of the interface. It ends in a prompt without a line break, as a waiting shell would.
inline constexpr Text PREVIEW_SAMPLE = Text::same(
    "user@host:~$ ls\nDocuments  Downloads  notes.txt\nuser@host:~$ uptime\n 12:00:00 up 3 days,  load average: 0.10\nuser@host:~$");

}  // namespace brisvane::app::text
