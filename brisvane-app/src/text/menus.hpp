/*
 * Holds the wordings of the menu bar, its shortcuts and the marks for a session's state. They are
 * compile-time Text constants, so a menu or mark that reads them anew follows a change of language
 * without being rebuilt from other data. Marks come in a long and a short form, with tooltips that
 * explain them. The one wording that needs a number is a function and returns a finished string.
 */
#pragma once

// The menu bar: its titles, entries, shortcuts and marks.

#include <cstdint>

#include "text/common.hpp"

namespace brisvane::app::text {

// The letter in parentheses is the same in both languages, so a menu keeps its letter when the
// language changes. The six letters F, E, C, T, W and H must stay distinct.
inline constexpr Text FILE_MENU{"File(F)", "ファイル(F)"};
inline constexpr Text EDIT_MENU{"Edit(E)", "編集(E)"};
inline constexpr Text CONNECTION_MENU{"Connection(C)", "接続(C)"};
inline constexpr Text TOOLS_MENU{"Tools(T)", "ツール(T)"};
inline constexpr Text WINDOW_MENU{"Window(W)", "ウィンドウ(W)"};
inline constexpr Text HELP_MENU{"Help(H)", "ヘルプ(H)"};

inline constexpr Text MENU_NEW_TAB{"New tab", "新しいタブ"};
inline constexpr Text MENU_NEW_WINDOW{"New window", "新しいウィンドウ"};
// Starting and stopping have separate wordings, here and for recordings, so that an entry can say
// what choosing it will do.
inline constexpr Text MENU_START_LOG{"Start log", "ログを開始"};
inline constexpr Text MENU_STOP_LOG{"Stop log", "ログを停止"};
inline constexpr Text MENU_START_RECORDING{"Start recording", "記録を開始"};
inline constexpr Text MENU_STOP_RECORDING{"Stop recording", "記録を停止"};
inline constexpr Text MENU_PLAY_RECORDING{"Play a recording...", "記録を再生..."};
// PICK_EXPORT_FILE has the same words without the dots, and MENU_IMPORT and PICK_IMPORT_FILE pair
// up likewise. A change to one of a pair should reach the other.
inline constexpr Text MENU_EXPORT{"Export settings and profiles...", "設定とプロファイルの書き出し..."};
inline constexpr Text MENU_IMPORT{"Import settings and profiles...", "設定とプロファイルの読み込み..."};
inline constexpr Text MENU_CLOSE_TAB{"Close tab", "タブを閉じる"};
inline constexpr Text MENU_CLOSE_WINDOW{"Close window", "ウィンドウを閉じる"};
inline constexpr Text MENU_EXIT{"Exit", "終了"};
inline constexpr Text MENU_COPY{"Copy", "コピー"};
inline constexpr Text MENU_PASTE{"Paste", "貼り付け"};
inline constexpr Text MENU_SELECT_ALL{"Select all", "すべて選択"};
inline constexpr Text MENU_SETTINGS{"Settings...", "設定..."};
inline constexpr Text MENU_CONNECTION_DETAILS{"Connection details...", "接続の詳細..."};
inline constexpr Text MENU_PORT_FORWARDS{"Port forwards...", "ポート転送..."};
inline constexpr Text MENU_REMOTE_FILES{"Remote files...", "リモートのファイル..."};
inline constexpr Text MENU_TRANSFERS{"Transfers", "ファイル転送"};
inline constexpr Text MENU_SEND_BREAK{"Send Break", "ブレーク信号を送信"};
inline constexpr Text MENU_DISCONNECT{"Disconnect", "切断"};
inline constexpr Text MENU_KNOWN_HOSTS{"Known hosts...", "既知のホスト..."};
inline constexpr Text MENU_GENERATE_KEY_PAIR{"Generate key pair...", "鍵ペアの生成..."};
inline constexpr Text MENU_DUPLICATE_TAB{"Duplicate tab", "タブを複製"};
inline constexpr Text MENU_NEXT_TAB{"Next tab", "次のタブ"};
inline constexpr Text MENU_PREVIOUS_TAB{"Previous tab", "前のタブ"};
inline constexpr Text MENU_MOVE_TAB_LEFT{"Move tab left", "タブを左へ移動"};
inline constexpr Text MENU_MOVE_TAB_RIGHT{"Move tab right", "タブを右へ移動"};
inline constexpr Text MENU_MOVE_TAB_TO_NEW_WINDOW{"Move tab to a new window", "タブを新しいウィンドウへ移動"};
inline constexpr Text MENU_RENAME_TAB{"Rename tab...", "タブ名の変更..."};
inline constexpr Text MENU_KEYBOARD_SHORTCUTS{"Keyboard shortcuts...", "キーボードショートカット..."};
inline constexpr Text MENU_LICENSE_AGREEMENT{"License agreement...", "使用許諾契約..."};
inline constexpr Text MENU_THIRD_PARTY_NOTICES{"Third-party notices...", "サードパーティのライセンス表記..."};
inline constexpr Text MENU_ABOUT{"About brisvane...", "brisvane について..."};

// Key names are not translated, hence Text::same. These strings describe shortcuts and bind no
// keys here, so a changed binding needs a changed text.
inline constexpr Text SHORTCUT_NEW_TAB = Text::same("Ctrl+Shift+T");
inline constexpr Text SHORTCUT_CLOSE_TAB = Text::same("Ctrl+Shift+W");
// Plain Ctrl+C is the interrupt character in a terminal, so the copy shortcut has Shift as well.
inline constexpr Text SHORTCUT_COPY = Text::same("Ctrl+Shift+C");
inline constexpr Text SHORTCUT_PASTE = Text::same("Ctrl+Shift+V");
inline constexpr Text SHORTCUT_NEXT_TAB = Text::same("Ctrl+Tab");
inline constexpr Text SHORTCUT_PREVIOUS_TAB = Text::same("Ctrl+Shift+Tab");
inline constexpr Text SHORTCUT_MOVE_TAB_LEFT = Text::same("Ctrl+Shift+PgUp");
inline constexpr Text SHORTCUT_MOVE_TAB_RIGHT = Text::same("Ctrl+Shift+PgDn");
inline constexpr Text SHORTCUT_MOVE_TAB_TO_NEW_WINDOW = Text::same("Ctrl+Shift+D");

// What the bar and the tabs say about a session, and the marks' tooltips.
inline constexpr Text NOT_ENCRYPTED_MARK{"⚠ Not encrypted", "⚠ 暗号化なし"};
// Names Telnet, so it does not fit a session of another protocol.
inline constexpr Text NOT_ENCRYPTED_WARNING{
    "Warning: this Telnet connection is not encrypted. Anyone on the network path can read and change what you type, passwords included, and what the server sends.",
    "警告: この Telnet の接続は暗号化されていません。経路上の第三者が、パスワードを含む入力とサーバーからの出力を読み、書き換えられます。"};
inline constexpr Text NOT_POST_QUANTUM_MARK{"⚠ Not post-quantum", "⚠ 耐量子ではない"};
// The connection is encrypted now, but traffic recorded today could be decrypted once quantum
// computers can break the key exchange. The warning therefore speaks of later.
inline constexpr Text NOT_POST_QUANTUM_WARNING{
    "Warning: the key exchange is not post-quantum; recorded traffic may be decrypted later.",
    "警告: 鍵交換が耐量子ではありません。傍受して保存された通信が、将来解読されるおそれがあります。"};
inline constexpr Text LOG_MARK = Text::same("[LOG]");
// Ends in a colon because the path of the log file is to follow; RECORDING_MARK_TOOLTIP is built
// the same way.
inline constexpr Text LOG_MARK_TOOLTIP{"The output of this session is written to a log file:",
                                       "このセッションの出力を次のログファイルに書き込んでいます:"};
inline constexpr Text RECORDING_MARK = Text::same("[REC]");
inline constexpr Text RECORDING_MARK_TOOLTIP{"This session is being recorded to:",
                                             "このセッションを次のファイルに記録しています:"};
inline constexpr Text FORWARD_MARK = Text::same("[FWD]");
inline constexpr Text TRANSFER_MARK = Text::same("[XFER]");
// The same, where the bar is short of room; the tooltips say what they mean.
inline constexpr Text WEAKNESS_MARK_SHORT = Text::same("⚠");
// Shortened to one letter, the marks still have to differ from one another: L, R, F and X.
inline constexpr Text LOG_MARK_SHORT = Text::same("[L]");
inline constexpr Text RECORDING_MARK_SHORT = Text::same("[R]");
inline constexpr Text FORWARD_MARK_SHORT = Text::same("[F]");
inline constexpr Text TRANSFER_MARK_SHORT = Text::same("[X]");
inline constexpr Text FORWARDS_RUNNING_TOOLTIP{
    "Port forwards are running. Click for the list.",
    "ポート転送が動作しています。クリックすると一覧を表示します。"};
// Reports a forward that failed to start; others may be running, which FORWARDS_RUNNING_TOOLTIP
// says.
inline constexpr Text FORWARD_FAILED_TOOLTIP{
    "A port forward did not start. Click for the list.",
    "開始できなかったポート転送があります。クリックすると一覧を表示します。"};
std::string unfinished_transfers_text(std::uint64_t count);

}  // namespace brisvane::app::text
