/*
 * Supplies the fixed texts of the shortcut list, the license, the third-party notices and the
 * about page, in English and Japanese pairs. The shortcut rows are data for display only: nothing
 * here binds a key, so a change to the key handling must be repeated in the table by hand. The two
 * functions cover the texts that need a version or an error and are defined in help.cpp.
 */
#pragma once

// The Help window.

#include <array>

#include "text/common.hpp"

namespace brisvane::app::text {

inline constexpr Text SHORTCUTS_TITLE{"Keyboard shortcuts", "キーボードショートカット"};
// Completes the table: a key that is not listed there is described as going to the server.
inline constexpr Text SHORTCUTS_NOTE{
    "Other keys, Ctrl+C and Alt combinations included, go to the server.",
    "そのほかのキーは、Ctrl+C や Alt との組み合わせも含めて、サーバーへ送ります。"};

// An aggregate without constructors, so that the table below can be written as nested braces and
// built at compile time.
struct ShortcutRow {
    Text action;
    Text keys;
};

// std::to_array deduces the number of rows, so one can be added or removed without adjusting a
// count. The outer braces of a row hold the action and then the keys. Key names that read alike in
// both languages use Text::same; keys that come with words or Japanese punctuation have a pair.
inline constexpr auto KEYBOARD_SHORTCUT_ROWS = std::to_array<ShortcutRow>({
    {{"Copy the selection", "選択範囲のコピー"}, {"Ctrl+Shift+C, Ctrl+Insert", "Ctrl+Shift+C、Ctrl+Insert"}},
    {{"Paste", "貼り付け"}, {"Ctrl+Shift+V, Shift+Insert", "Ctrl+Shift+V、Shift+Insert"}},
    {{"Paste with the mouse", "マウスでの貼り付け"},
     {"Right click (Shift+right click while the application takes the mouse)",
      "右クリック（アプリケーションがマウスを使っているときは Shift+右クリック）"}},
    {{"Select a block", "矩形の範囲の選択"}, {"Alt+drag", "Alt を押しながらドラッグ"}},
    {{"Scroll back by a page", "1 ページ分のスクロールバック"}, Text::same("Shift+PageUp / Shift+PageDown")},
    {{"New tab", "新しいタブ"}, Text::same("Ctrl+Shift+T")},
    {{"Close the tab", "タブを閉じる"}, Text::same("Ctrl+Shift+W")},
    {{"Next / previous tab", "次のタブ / 前のタブ"}, Text::same("Ctrl+Tab / Ctrl+Shift+Tab")},
    {{"Move the tab left / right", "タブを左へ / 右へ移動"},
     Text::same("Ctrl+Shift+PageUp / Ctrl+Shift+PageDown")},
    {{"Move the tab to a new window", "タブを新しいウィンドウへ移動"}, Text::same("Ctrl+Shift+D")},
    {{"Menu bar", "メニューバー"},
     {"Alt (press and release), then the letter; F10", "Alt（押して離す）、続けて文字。F10"}},
    {{"Open a menu directly", "メニューを直接開く"},
     {"Alt+letter, if chosen in the settings", "Alt+文字（設定で選んだ場合）"}},
    {{"Choose in a menu", "メニューでの選択"},
     {"Up / Down, Enter; Left / Right: other menu; Escape",
      "上下の矢印キー、Enter。左右の矢印キー: 隣のメニュー。Escape"}},
});

inline constexpr Text LICENSE_TITLE{"License agreement", "使用許諾契約"};
// The label marks the Japanese text as the governing one, and the next marks the English as a
// translation, so the two must not be swapped.
inline constexpr Text LICENSE_IN_JAPANESE{"Japanese (governing version)", "日本語（正本）"};
inline constexpr Text LICENSE_IN_ENGLISH{"English translation", "英語（参考訳）"};

inline constexpr Text NOTICES_TITLE{"Third-party notices", "サードパーティのライセンス表記"};
inline constexpr Text NOTICES_INTRODUCTION{
    "The third-party components compiled into this program are listed below. Their license texts are in THIRD-PARTY-NOTICES.txt of the brisvane packages and in the source of each component.",
    "このプログラムに組み込まれているサードパーティのコンポーネントは次のとおりです。ライセンスの本文は、brisvane のパッケージの THIRD-PARTY-NOTICES.txt と、各コンポーネントのソースにあります。"};
// Covers a missing file, which is normal for a build from source; a file that is there but cannot
// be read has notices_unreadable_text instead.
inline constexpr Text NOTICES_NOT_FOUND{
    "THIRD-PARTY-NOTICES.txt was not found with the program. It comes with the brisvane packages; a build from source does not have it.",
    "プログラムと同じ場所に THIRD-PARTY-NOTICES.txt が見つかりません。このファイルは brisvane のパッケージに付属するもので、ソースからビルドした場合にはありません。"};
// Lower case and without a full stop, so it fits after the colon of notices_unreadable_text.
inline constexpr Text NOTICES_TOO_LARGE{"the file is too large", "ファイルが大きすぎます"};
std::string notices_unreadable_text(std::string_view error);

inline constexpr Text ABOUT_TITLE{"About brisvane", "brisvane について"};
std::string about_title(std::string_view version);
inline constexpr Text ABOUT_DESCRIPTION{"SSH terminal client", "SSH ターミナルクライアント"};
inline constexpr Text ABOUT_OWNERSHIP = Text::same("The brisvane authors");
// Quotes LICENSE_TITLE and NOTICES_TITLE word for word in both languages, so renaming either means
// changing this text too.
inline constexpr Text ABOUT_LICENSE{
    "For the terms of brisvane, see “License agreement” in the Help menu. It contains software of other makers: see “Third-party notices”.",
    "brisvane の利用条件については、ヘルプメニューの「使用許諾契約」をご覧ください。brisvane に含まれるサードパーティのソフトウェアは、「サードパーティのライセンス表記」に記載しています。"};

}  // namespace brisvane::app::text
