/*
 * Holds a session tab's wording in English and Japanese. Fixed phrases are compile-time Text
 * constants, English first and Japanese second, while phrases that carry run-time values are
 * functions returning a std::string. The functions take views, spans and references, so the
 * caller's data need only last for the call, and the returned string owns its text. A change of
 * wording has to be made in both languages at once, since the two strings of a pair are shown in
 * place of each other.
 */
#pragma once

// A session's tab: its state, questions, messages and connection details.

#include <cstdint>
#include <optional>
#include <span>

#include "text/common.hpp"

namespace brisvane::session {
// A declaration is enough here because session_label takes it by reference. Code that reads its
// fields needs the full definition.
struct SessionLabel;
}

namespace brisvane::ssh {
// Like the other forward declarations, these must name the same namespace and type as the real
// definitions; a mismatch would declare a new, unrelated type, and the functions below would then
// refuse the real one.
struct DisconnectReason;
struct SshError;
}  // namespace brisvane::ssh

namespace brisvane::telnet {
struct TelnetError;
}

namespace brisvane::app::text {

/// The name of a session in its tab and window titles.
std::string session_label(const session::SessionLabel& label);
// inline gives the program one shared object however many source files include this header, and
// constexpr means the text exists before any other start-up code could ask for it.
inline constexpr Text TERMINAL_LABEL{"Terminal", "ターミナル"};
std::string grid_size_label(int columns, int rows);

// The state of the connection.
std::string connecting_text(std::string_view target);
// These say once that the connection failed or ended, also where the error's own words say so.
std::string connect_failed_text(const ssh::SshError& error);
// An overload of the SSH one: the type of the error picks the wording, so the caller does not have
// to name the protocol.
std::string connect_failed_text(const telnet::TelnetError& error);
std::string connection_closed_text(const ssh::DisconnectReason& reason);
/// A signal is reported rather than a status.
std::string shell_exit_text(std::optional<std::string_view> signal, std::optional<std::int64_t> status);
inline constexpr Text DISCONNECTED{"Disconnected.", "切断しました。"};
inline constexpr Text HOST_CLOSED_CONNECTION{"The host closed the connection.", "ホストが接続を閉じました。"};
// Worded as a choice and not as a failure, because this ending comes from the user turning down
// the question below.
inline constexpr Text TELNET_DECLINED{"Not connected: the unencrypted connection was declined.",
                                      "接続していません: 暗号化されない接続を取りやめました。"};

// Questions while connecting.
inline constexpr Text TELNET_CONFIRM_TITLE{"Unencrypted connection", "暗号化されない接続"};
// The button names its consequence, so it stays clear even to someone who skips the question above
// it.
inline constexpr Text CONNECT_WITHOUT_ENCRYPTION{"Connect without encryption", "暗号化せずに接続"};
std::string telnet_confirm_text(std::string_view host, std::uint16_t port);
inline constexpr Text UNKNOWN_HOST_KEY_TITLE{"Unknown host key", "未知のホスト鍵"};
inline constexpr Text ACCEPT_AND_SAVE{"Accept and save", "受け入れて保存"};
inline constexpr Text REJECT{"Reject", "拒否"};
// Host, port, key type and fingerprint are shown together so that the user can compare them with
// what the server's owner gave out. Accepting a key unseen would defeat the point of the question.
std::string unknown_host_key_text(std::string_view host, std::uint16_t port, std::string_view key_type,
                                  std::string_view fingerprint);
inline constexpr Text PASSPHRASE_TITLE{"Key passphrase", "鍵のパスフレーズ"};
inline constexpr Text PASSWORD_TITLE{"Password", "パスワード"};
inline constexpr Text AUTHENTICATION_TITLE{"Authentication", "認証"};
// Introduces words that come from the server. The label keeps them apart from brisvane's own
// messages.
inline constexpr Text SERVER_BANNER{"The server says:", "サーバーからのメッセージ:"};
inline constexpr Text TRY_AGAIN{"That did not work. Try again.",
                                "正しくありません。もう一度入力してください。"};
std::string passphrase_prompt_text(std::string_view key_file);
std::string password_prompt_text(std::string_view user, std::string_view host);

// Host keys that are refused.
inline constexpr Text HOST_KEY_CHANGED_TITLE{"Host key changed", "ホスト鍵が変わっています"};
// Takes the same values in the same order as unknown_host_key_text. Host, key type and fingerprint
// are all string views, so the compiler does not notice if two of them are swapped at a call.
std::string host_key_changed_text(std::string_view host, std::uint16_t port, std::string_view key_type,
                                  std::string_view fingerprint);
inline constexpr Text STORED_KEYS{"Stored keys for this host:", "このホストについて保存されている鍵:"};
// The fingerprint is optional: std::nullopt describes a stored entry by its key type, file and
// line alone. File and line let the user find the entry to remove.
std::string known_host_entry_text(std::string_view key_type, std::optional<std::string_view> fingerprint,
                                  std::string_view file, std::uint64_t line);
// Quotes the menu path Tools > Known hosts in both languages, so renaming either menu item means
// editing both strings here. The closing advice matters because removing a key within brisvane
// leaves entries in other files, which would go on conflicting with the new key.
inline constexpr Text HOST_KEY_CHANGED_NOTE{
    "If the new key is genuine, remove the stored key and connect again; you will then be asked to confirm the new key. Keys stored by brisvane are removed in Tools > Known hosts. brisvane does not change other files, such as ~/.ssh/known_hosts: remove the line there yourself, for example with ssh-keygen -R.",
    "新しい鍵が本物であれば、保存されている鍵を削除してから接続し直してください。そのとき、新しい鍵の確認を求められます。brisvane が保存した鍵は「ツール」>「既知のホスト」で削除できます。~/.ssh/known_hosts など、ほかのファイルを brisvane は変更しません。ssh-keygen -R などを使って、該当する行を手動で削除してください。"};
inline constexpr Text HOST_KEY_NOT_SAVED_TITLE{"Host key not saved", "ホスト鍵を保存できませんでした"};
// Has the parameters of the other host key texts, followed by the reason the key could not be
// saved.
std::string host_key_not_saved_text(std::string_view host, std::uint16_t port, std::string_view key_type,
                                    std::string_view fingerprint, std::string_view reason);
inline constexpr Text HOST_KEY_REVOKED_TITLE{"Host key revoked", "ホスト鍵が失効しています"};
std::string host_key_revoked_text(std::string_view host, std::uint16_t port, std::string_view key_type,
                                  std::string_view fingerprint);

// Pasting text and dropped files.
inline constexpr Text PASTE{"Paste", "貼り付け"};
inline constexpr Text PASTE_LINES_TITLE{"Paste several lines?", "複数の行を貼り付けますか？"};
// With bracketed paste the terminal marks where a paste begins and ends, so a program can tell
// pasted line breaks from the Enter key. Without it a line break acts as Enter: pasting "cd /tmp",
// "ls" and a final line break into a shell runs two commands at once.
inline constexpr Text PASTE_LINES_WARNING{
    "The program in the terminal did not ask for bracketed paste, so each line runs as soon as it is pasted. Check the text before pasting it.",
    "ターミナル内のプログラムがブラケットペーストを要求していないため、各行は貼り付けると同時に実行されます。貼り付ける前に内容を確認してください。"};
std::string more_lines_text(std::uint64_t count);
inline constexpr Text DROP_SHIFT_HINT{"Hold Shift when dropping to paste the content instead.",
                                      "Shift を押しながらドロップすると、代わりに中身を貼り付けます。"};
// Starts in lower case because it is a phrase for the middle of a sentence, not a label of its
// own.
inline constexpr Text HOME_DIRECTORY{"the home directory", "ホームフォルダー"};
std::string drop_upload_hint(std::string_view remote_folder);
/// The hint for a drop into the remote home folder.
std::string drop_upload_home_hint();
inline constexpr Text PASTE_FILES_FAILED_TITLE{"Cannot paste the files", "ファイルを貼り付けられません"};
inline constexpr Text PASTE_NON_TEXT_TITLE{"Paste files that are not text?",
                                           "テキストではないファイルを貼り付けますか？"};

// One entry in the question about pasting files that do not look like text. It owns its name, so a
// list of entries can outlive the place the names were read from.
struct NonTextFile {
    std::string name;
    /// Otherwise only its name speaks against it.
    bool content_is_not_text = false;
};

// A span accepts a vector or an array without copying it; the entries must stay alive and
// unchanged until the call returns.
std::string non_text_files_text(std::span<const NonTextFile> files);

// Logs and recordings that fail.
inline constexpr Text LOG_MESSAGE_TITLE{"Log or recording", "ログまたは記録"};
std::string log_start_failed_text(std::string_view error);
std::string recording_start_failed_text(std::string_view error);
// A failed write also names the path, unlike a failed start, which passes only the error.
std::string log_write_failed_text(std::string_view path, std::string_view error);
std::string recording_write_failed_text(std::string_view path, std::string_view error);

// Connection details.
inline constexpr Text DETAILS_TITLE{"Connection details", "接続の詳細"};
inline constexpr Text DETAILS_KEY_EXCHANGE{"Key exchange", "鍵交換"};
inline constexpr Text DETAILS_HOST_KEY{"Host key", "ホスト鍵"};
// SSH negotiates the cipher and the MAC separately for the two directions, so each has a row per
// direction. The Japanese labels say sending and receiving, seen from this computer: "to server"
// is sending.
inline constexpr Text DETAILS_CIPHER_TO_SERVER{"Cipher (to server)", "暗号（送信）"};
inline constexpr Text DETAILS_CIPHER_FROM_SERVER{"Cipher (from server)", "暗号（受信）"};
inline constexpr Text DETAILS_MAC_TO_SERVER{"MAC (to server)", "MAC（送信）"};
inline constexpr Text DETAILS_MAC_FROM_SERVER{"MAC (from server)", "MAC（受信）"};
inline constexpr Text DETAILS_STRICT_KEY_EXCHANGE{"Strict key exchange", "厳格な鍵交換（strict kex）"};
// Fills a MAC row when the cipher checks integrity itself, as AES-GCM does. No separate MAC is in
// use then, and an empty row could be misread as missing protection.
inline constexpr Text DETAILS_NO_MAC{"(none: authenticated cipher)", "（なし: 認証付き暗号）"};
inline constexpr Text DETAILS_YES{"yes", "はい"};
inline constexpr Text DETAILS_NO{"no", "いいえ"};
// Says "the algorithms below", so it has to be displayed above the algorithm rows.
inline constexpr Text DETAILS_TELNET_THROUGH_SSH{
    "Telnet through an SSH server. The connection is encrypted up to that server (the algorithms below are its); from there to the host it is not.",
    "SSH サーバーを経由する Telnet です。そのサーバーまでは暗号化されます（下記はその区間のアルゴリズムです）が、そこからホストまでは暗号化されません。"};
inline constexpr Text DETAILS_TELNET_DIRECT{
    "Telnet straight from this computer. Nothing is encrypted.",
    "このコンピューターから直接つなぐ Telnet です。通信はいっさい暗号化されません。"};

}  // namespace brisvane::app::text
