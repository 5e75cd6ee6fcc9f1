#pragma once

// Texts that several screens share.

#include <cstdint>
#include <optional>
#include <span>

#include "text/language.hpp"

namespace brisvane::app::text {

inline constexpr Text PROGRAM_NAME = Text::same("brisvane");
inline constexpr Text OK = Text::same("OK");
inline constexpr Text CANCEL{"Cancel", "キャンセル"};
inline constexpr Text CLOSE{"Close", "閉じる"};
inline constexpr Text SAVE{"Save", "保存"};
inline constexpr Text DELETE_BUTTON{"Delete", "削除"};
inline constexpr Text CONNECT{"Connect", "接続"};
inline constexpr Text RECONNECT{"Reconnect", "再接続"};
inline constexpr Text BACK_TO_CONNECTIONS{"Back to connections", "接続画面に戻る"};
inline constexpr Text ERROR_TITLE{"Error", "エラー"};
inline constexpr Text LIST_SEPARATOR{", ", "、"};

// Lists that the user puts in order, and files that the user picks.
inline constexpr Text MOVE_UP{"Up", "上へ"};
inline constexpr Text MOVE_DOWN{"Down", "下へ"};
inline constexpr Text REMOVE{"Remove", "削除"};
inline constexpr Text CHOOSE{"Choose...", "選択..."};

// Fields of several forms.
inline constexpr Text HOST{"Host", "ホスト"};
inline constexpr Text USER{"User", "ユーザー"};
inline constexpr Text PORT{"Port", "ポート"};
inline constexpr Text NAME{"Name", "名前"};
inline constexpr Text COLUMNS{"Columns", "桁数"};
inline constexpr Text ROWS{"Rows", "行数"};

// The order of authentication, in the profile editor and the settings.
inline constexpr Text AUTH_ORDER{"Authentication, in order", "認証方式（試す順）"};
inline constexpr Text AUTH_AGENT{"SSH agent", "SSH エージェント"};
inline constexpr Text AUTH_KEY_FILES{"Key files", "鍵ファイル"};
inline constexpr Text AUTH_KEYBOARD_INTERACTIVE{"Keyboard-interactive (one-time codes)",
                                                "キーボード対話（ワンタイムコード）"};
inline constexpr Text AUTH_PASSWORD{"Password", "パスワード"};

inline constexpr Text UNREADABLE_KEY{"(unreadable key)", "（読めない鍵）"};

/// "subject: detail"
std::string colon_joined(std::string_view subject, std::string_view detail);
/// "name (detail)"
std::string name_with_detail(std::string_view name, std::string_view detail);
/// The items with the language's list separator between them.
std::string joined_list(std::span<const std::string> items);
/// "user@host:port", without the parts that are absent or the default.
std::string destination_label(std::optional<std::string_view> user, std::string_view host,
                              std::uint16_t port);
std::string telnet_tab_title(std::string_view host, std::uint16_t port);
std::string saving_failed_text(std::string_view error);
std::string settings_not_overwritten_text(std::string_view error);
std::string profiles_unreadable_text(std::string_view error);

}  // namespace brisvane::app::text
