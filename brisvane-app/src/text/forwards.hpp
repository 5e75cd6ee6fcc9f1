/*
 * Supplies the fixed port-forward texts as constants and declares functions for those that need a
 * number, an address or an error. Each Text pair gives the English first and the Japanese second.
 * The constants are inline, so every source file that includes them shares one object. The
 * functions are defined in forwards.cpp and return new strings in the current language.
 */
#pragma once

// Port forwards: their form, their list and the messages about them.

#include <cstdint>

#include "text/common.hpp"

namespace brisvane::app::text {

inline constexpr Text FORWARDS_TITLE{"Port forwards", "ポート転送"};
inline constexpr Text NO_FORWARDS{"No port forwards.", "ポート転送はありません。"};
inline constexpr Text ADD_FORWARD_HEADING{"Add a forward", "ポート転送の追加"};
inline constexpr Text PROFILE_FORWARDS{"Port forwards, started when connected", "ポート転送（接続時に開始）"};
inline constexpr Text PROFILE_ADD_FORWARD{"Add forward", "ポート転送を追加"};
// Tells the user why saving can be blocked by forwards that Telnet would not start: they are kept,
// so they must still be valid.
inline constexpr Text TELNET_KEPT_FORWARDS{
    "Telnet starts no port forwards; these are kept for SSH. Mend or remove them to save the profile.",
    "Telnet ではポート転送を開始しません。これらは SSH で使うために残してあります。プロファイルを保存するには、直すか削除してください。"};
std::string forward_label(std::uint64_t number, std::string_view definition);

// The form.
inline constexpr Text FORWARD_TYPE{"Type", "種類"};
// The option letters in these three labels are the ones the command line names when no forward is
// given, so the form and the commands use the same terms.
inline constexpr Text FORWARD_LOCAL{"Local (-L): listen here", "ローカル（-L）: こちらで待ち受け"};
inline constexpr Text FORWARD_REMOTE{"Remote (-R): the server listens", "リモート（-R）: サーバーで待ち受け"};
inline constexpr Text FORWARD_DYNAMIC{"Dynamic (-D): SOCKS5 proxy here",
                                      "ダイナミック（-D）: こちらに SOCKS5 プロキシ"};
inline constexpr Text FORWARD_LISTEN_ON{"Listen on", "待ち受けアドレス"};
inline constexpr Text FORWARD_LISTEN_HINT{"localhost, * or an IP address", "localhost、* または IP アドレス"};
// States the meaning of port 0 in the label, so a user who enters it should expect the real port
// to be chosen on listening.
inline constexpr Text FORWARD_LISTEN_PORT{"Port (0: any free one)", "ポート（0: 空いているポート）"};
inline constexpr Text FORWARD_TARGET_HOST{"Target host", "転送先のホスト"};
// The target is looked up from the far side of the listener, hence the server for -L and this
// machine for -R.
inline constexpr Text FORWARD_TARGET_HINT{"as seen from the server (-L) or from here (-R)",
                                          "サーバー（-L）またはこちら（-R）から見た名前"};
inline constexpr Text FORWARD_TARGET_PORT{"Target port", "転送先のポート"};
/// Stands for the field in a problem of the forward as a whole.
inline constexpr Text FORWARD_DEFINITION{"definition", "定義"};
inline constexpr Text FORWARD_START{"Start", "開始"};
// In Japanese this button and the state FORWARD_STOPPED are the same word, 停止, while the English
// differs.
inline constexpr Text FORWARD_STOP{"Stop", "停止"};

// The list.
inline constexpr Text FORWARD_COLUMN_FORWARD{"Forward", "ポート転送"};
// Shares its Japanese with the form's FORWARD_LISTEN_ON, so a change to one should be weighed for
// the other.
inline constexpr Text FORWARD_COLUMN_LISTENING{"Listening on", "待ち受けアドレス"};
inline constexpr Text FORWARD_COLUMN_STATE{"State", "状態"};
inline constexpr Text FORWARD_COLUMN_CONNECTIONS{"Connections", "接続数"};
inline constexpr Text FORWARD_COLUMN_LAST_ERROR{"Last error", "最後のエラー"};
inline constexpr Text FORWARD_STARTING{"Starting", "開始中"};
inline constexpr Text FORWARD_ACTIVE{"Active", "動作中"};
inline constexpr Text FORWARD_FAILED{"Failed", "失敗"};
inline constexpr Text FORWARD_STOPPED{"Stopped", "停止"};
// Text::same uses one string for both languages.
inline constexpr Text FORWARD_EXPOSED_MARK = Text::same("(!)");
// Says the same as open_forward_text, but without naming the forward, so the two should be kept in
// step.
inline constexpr Text FORWARD_EXPOSED_WARNING{
    "Listens on a non-loopback address: other machines can connect through it.",
    "ループバック以外のアドレスで待ち受けます。ほかのマシンからこのポート転送を通して接続できます。"};
/// The address, and under it whether it is on the server, so that a narrow column breaks neither.
std::string listen_address_text(std::string_view address, bool on_server);
/// On two lines, so that the list's column of counts stays narrow.
std::string forward_connections_label(std::uint64_t open, std::uint64_t total);

// Messages after connecting.
inline constexpr Text FORWARD_NOT_STARTED_TITLE{"Port forward not started",
                                                "ポート転送を開始できませんでした"};
inline constexpr Text FORWARD_EXPOSED_TITLE{"Port forward open to other machines",
                                            "ほかのマシンから使えるポート転送"};
// Both parameters are views, so swapped arguments would compile; the forward comes first, then the
// error.
std::string forward_not_started_text(std::string_view forward, std::string_view error);
std::string open_forward_text(std::string_view forward);

}  // namespace brisvane::app::text
