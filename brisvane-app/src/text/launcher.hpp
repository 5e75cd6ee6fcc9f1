/*
 * Holds the fixed wordings of the connections screen, the editors and the import review as Text
 * constants, and declares functions for wordings that need a value. A constant stores both
 * languages and chooses at each conversion, so it can be shown again after the language changes.
 * The functions return finished strings, which must be built again to follow such a change.
 * Several wordings state rules of the program, such as which setting wins, and have to change
 * together with the behaviour they describe.
 */
#pragma once

// The connections screen, the profile and folder editors, and the review of an import.

#include <cstdint>
#include <optional>

#include "text/common.hpp"

namespace brisvane::app::text {

inline constexpr Text CONNECTIONS_TITLE{"Connections", "接続画面"};
// NO_PROFILES_YET and NO_PROFILE_MATCHES name the same form, so the three have to agree on
// user@host:port.
inline constexpr Text SEARCH_PROFILES_HINT{"Search profiles, or type user@host:port to connect",
                                           "プロファイルを検索、または user@host:port を入力して接続"};
inline constexpr Text SEARCH_KEYS_NOTE{
    "Enter connects to the highlighted one. Up and Down choose; Escape clears the search.",
    "Enter で、強調表示されている接続先に接続します。上下の矢印キーで選び、Escape で検索を消去します。"};
inline constexpr Text ALL_FOLDERS{"All", "すべて"};
// Stands in for a missing folder in location_label and profile_exists_text. The parentheses set it
// apart from a folder that a user has named.
inline constexpr Text TOP_LEVEL{"(Top level)", "（最上位）"};
// For one folder that is empty. NO_PROFILES_YET is for having no profiles at all, and
// NO_PROFILE_MATCHES for a search that finds nothing and is no address either.
inline constexpr Text NO_PROFILES_IN_FOLDER{"No profiles in this folder.",
                                            "このフォルダーにプロファイルはありません。"};
inline constexpr Text NO_PROFILES_YET{
    "No profiles yet. Create one, or type user@host:port in the search field to connect.",
    "プロファイルはまだありません。作成するか、検索欄に user@host:port を入力して接続してください。"};
inline constexpr Text NO_PROFILE_MATCHES{
    "No profile matches the search, and it cannot be read as user@host:port.",
    "検索に一致するプロファイルはなく、user@host:port としても読み取れません。"};
inline constexpr Text CONNECT_DIRECTLY{"Connect directly", "直接接続"};
inline constexpr Text QUICK_CONNECT_HEADING{"Connect without a profile", "プロファイルを使わずに接続"};
// The Japanese says that the local user name applies when the field is left out; the English just
// names that default.
inline constexpr Text LOCAL_USER_HINT{"local user name", "省略時はローカルのユーザー名"};
// The label has to be in the right language already, since nothing but a plus sign and a space is
// added.
std::string plus_label(std::string_view label);
/// No folder is the top level.
std::string drop_profile_hint(std::optional<std::string_view> folder);
/// The name for a copy; the first one has the number 1.
std::string copy_name(std::string_view name, std::uint32_t number);

// Buttons and context menus.
inline constexpr Text PROFILE_NEW{"New...", "新規作成..."};
// The dots follow the usual menu convention for an entry that asks for more before it acts.
// PROFILE_DUPLICATE has none.
inline constexpr Text PROFILE_EDIT{"Edit...", "編集..."};
inline constexpr Text PROFILE_DUPLICATE{"Duplicate", "複製"};
inline constexpr Text PROFILE_DELETE{"Delete...", "削除..."};
inline constexpr Text FOLDER_NEW{"New folder...", "新しいフォルダー..."};
inline constexpr Text FOLDER_RENAME{"Rename...", "名前の変更..."};
inline constexpr Text FOLDER_DELETE{"Delete...", "削除..."};
inline constexpr Text FOLDER_SETTINGS{"Folder settings...", "フォルダーの共通設定..."};
inline constexpr Text MOVE_TO{"Move to", "移動先"};
inline constexpr Text COPY_TO{"Copy to", "コピー先"};

// Naming and deleting.
inline constexpr Text NEW_FOLDER_TITLE{"New folder", "新しいフォルダー"};
inline constexpr Text RENAME_FOLDER_TITLE{"Rename folder", "フォルダー名の変更"};
// The slash separates the levels of a folder path, as in work/production, so a name containing one
// would read as two levels.
inline constexpr Text FOLDER_NAME_HAS_SLASH{"A folder name cannot contain \"/\".",
                                            "フォルダー名に「/」は使えません。"};
inline constexpr Text CREATE{"Create", "作成"};
// A null folder is shown as TOP_LEVEL.
std::string location_label(std::optional<std::string_view> folder);
inline constexpr Text DELETE_FOLDER_TITLE{"Delete this folder?", "このフォルダーを削除しますか？"};
// The count has to cover the whole tree below the folder, because the wording says that
// sub-folders are included. It also chooses the wording: 0 leaves profiles out, 1 gives a singular
// in English, and more give the number.
std::string delete_folder_text(std::string_view folder, std::uint64_t profiles);
inline constexpr Text DELETE_PROFILE_TITLE{"Delete this profile?", "このプロファイルを削除しますか？"};
std::string delete_profile_text(std::string_view profile);

// The profile editor.
inline constexpr Text NEW_PROFILE_TITLE{"New profile", "新しいプロファイル"};
inline constexpr Text EDIT_PROFILE_TITLE{"Edit profile", "プロファイルの編集"};
inline constexpr Text PROFILE_FOLDER{"Folder", "フォルダー"};
inline constexpr Text PROFILE_FOLDER_HINT{"for example work/production", "例: 仕事/本番"};
inline constexpr Text PROTOCOL{"Protocol", "プロトコル"};
inline constexpr Text PROTOCOL_SSH = Text::same("SSH");
inline constexpr Text PROTOCOL_TELNET = Text::same("Telnet");
inline constexpr Text JUMP_HOST{"Through SSH profile", "経由する SSH プロファイル"};
inline constexpr Text JUMP_HOST_NONE{"None (connect directly)", "なし（直接接続）"};
// With a jump host, the way from this computer to the SSH server runs inside SSH and plain Telnet
// starts at that server. The text must not promise more than that.
inline constexpr Text JUMP_HOST_NOTE{
    "The SSH server of that profile opens the Telnet connection. Only the part beyond that server is unencrypted.",
    "そのプロファイルの SSH サーバーが Telnet の接続を開きます。暗号化されないのは、そのサーバーから先の区間だけです。"};
inline constexpr Text TELNET_PROFILE_WARNING{
    "Telnet is not encrypted: what you type, passwords included, crosses the network as plain text. Connect through an SSH profile where you can. You will be asked to confirm each connection.",
    "Telnet は暗号化されません。パスワードを含む入力が、平文のままネットワークを流れます。できるだけ SSH プロファイルを経由して接続してください。接続のたびに確認を求められます。"};
inline constexpr Text KEY_FILES{"Key files", "鍵ファイル"};
// For a profile without key files whose folder gives none either; folder_key_files_hint is the
// wording when the folder does give some.
inline constexpr Text KEY_FILES_DEFAULT{"None: the default keys in ~/.ssh are tried.",
                                        "なし: ~/.ssh にある既定の鍵を試します。"};
inline constexpr Text KEY_FILES_ADD{"Add...", "追加..."};
std::string from_folder_hint(std::string_view value);
std::string folder_key_files_hint(std::string_view key_files);
inline constexpr Text OWN_TERMINAL_SIZE{"Own terminal size for new windows",
                                        "新しいウィンドウのターミナルの大きさを個別に指定する"};
inline constexpr Text REQUIRE_POST_QUANTUM{"Require post-quantum key exchange", "耐量子の鍵交換を必須にする"};
inline constexpr Text COMPATIBILITY_MODE{"Compatibility mode (older algorithms)",
                                         "互換モード（古いアルゴリズム）"};
// The algorithms are spelled out here, so a change to what the mode offers has to be made in both
// wordings as well.
inline constexpr Text COMPATIBILITY_MODE_NOTE{
    "Also offers the older algorithms listed in the security policy (Diffie-Hellman groups 14 and 16, AES-CTR with HMAC). Turn it on only for servers that cannot do better.",
    "セキュリティポリシーに記載の古いアルゴリズム（Diffie-Hellman グループ 14 と 16、AES-CTR と HMAC の組み合わせ）も提示します。新しいアルゴリズムを使えないサーバーに限ってオンにしてください。"};
inline constexpr Text LOG_WHEN_CONNECTED{"Start a log when connected", "接続時にログを開始する"};
inline constexpr Text RECORD_WHEN_CONNECTED{"Start a recording when connected", "接続時に記録を開始する"};
inline constexpr Text PROFILE_OWN_BACKGROUND{"Use this profile's own background",
                                             "このプロファイル専用の背景を使う"};
// Follows the order in FOLDER_SETTINGS_PRECEDENCE: the profile's own background first, then the
// folder's.
inline constexpr Text PROFILE_FOLDER_BACKGROUND_NOTE{"Without its own, the folder's background is used.",
                                                     "専用の背景がなければ、フォルダーの背景を使います。"};

// The folder editor.
std::string folder_settings_title(std::string_view folder);
// Folder settings reach one level down. With the folders work and work/production, a profile in
// the second takes nothing from the first.
inline constexpr Text FOLDER_SETTINGS_NOTE{
    "Used by the profiles directly in this folder (not in its sub-folders) where they do not set their own.",
    "このフォルダーの直下にあるプロファイル（下の階層のものを除く）で、個別に設定していない項目に使います。"};
// Names the settings that a folder can supply. If another is added, both wordings need it too.
inline constexpr Text FOLDER_SETTINGS_PRECEDENCE{
    "A profile's own user, key files and background come first.",
    "プロファイルに設定したユーザー、鍵ファイル、背景が優先されます。"};
inline constexpr Text FOLDER_OWN_BACKGROUND{"Use a background for this folder",
                                            "このフォルダー専用の背景を使う"};

// Reviewing an import.
inline constexpr Text IMPORT_TITLE{"Import settings and profiles", "設定とプロファイルの読み込み"};
inline constexpr Text IMPORT_REPLACE_SETTINGS{"Replace the current settings with the imported ones",
                                              "現在の設定を、読み込む設定で置き換える"};
inline constexpr Text IMPORT_SAME_SETTINGS{"The imported settings are the same as the current ones.",
                                           "読み込む設定は、現在の設定と同じです。"};
// Heads a list of the IMPORT_RISK texts, which begin with "- ". It ends in a colon for that
// reason, and the items have no full stop.
inline constexpr Text IMPORT_RISKS{"Replacing the settings would allow what the current ones do not:",
                                   "設定を置き換えると、現在は許可していない次のことを許可します:"};
inline constexpr Text IMPORT_RISK_CLIPBOARD_WRITE{"- the server may write to your clipboard",
                                                  "- サーバーがクリップボードに書き込むこと"};
// Differs from IMPORT_RISK_CLIPBOARD_WRITE in that writing may be allowed already and the amount
// is what grows.
inline constexpr Text IMPORT_RISK_CLIPBOARD_LIMIT{
    "- the server may write more text to your clipboard",
    "- サーバーがクリップボードにより多くのテキストを書き込むこと"};
inline constexpr Text IMPORT_RISK_IMAGE_LIMIT{"- larger inline images are accepted",
                                              "- より大きなインライン画像を受け付けること"};
inline constexpr Text IMPORT_RISK_AUTH_METHOD{"- an authentication method not used now is tried",
                                              "- 今は使っていない認証方式を試すこと"};
inline constexpr Text IMPORT_PROFILES_TO_ADD{"Profiles to add:", "追加するプロファイル:"};
inline constexpr Text IMPORT_NO_PROFILES{"No profiles to add.", "追加するプロファイルはありません。"};
// Folder and name must both match for a profile to be skipped: web in the folder work does not
// clash with web at the top level.
inline constexpr Text IMPORT_PROFILES_SKIPPED{
    "Not imported, a profile with this folder and name exists:",
    "同じフォルダーに同じ名前のプロファイルがあるため、読み込まないプロファイル:"};
// This mark and the next are what IMPORT_CHECK_MARKED refers to. A further mark must also stand
// for something that lowers security, or that text becomes untrue.
inline constexpr Text IMPORT_MARK_COMPATIBILITY{"compatibility mode on", "互換モードがオン"};
inline constexpr Text IMPORT_MARK_EXPOSED_FORWARDS{"forwards listening beyond this computer",
                                                   "ほかのマシンから使えるポート転送あり"};
inline constexpr Text IMPORT_CHECK_MARKED{
    "Check the marked profiles: they lower the security settings.",
    "印の付いたプロファイルを確認してください。セキュリティの設定を弱めるものです。"};
inline constexpr Text IMPORT_BUTTON{"Import", "読み込む"};
// Both wordings start with four spaces, so the line appears indented under the one before it.
std::string key_files_line(std::string_view key_files);

// Actions that cannot be carried out.
inline constexpr Text BAD_FOLDER_NAME{
    "The folder name is empty or contains characters that are not allowed (\"/\", control characters).",
    "フォルダー名が空か、使えない文字（「/」、制御文字）を含んでいます。"};
inline constexpr Text FOLDER_GONE{"The folder no longer exists.", "フォルダーはもうありません。"};
inline constexpr Text PROFILE_GONE{"The profile no longer exists.", "プロファイルはもうありません。"};
inline constexpr Text FOLDER_MOVED_INTO_ITSELF{"A folder cannot be moved into itself.",
                                               "フォルダーを自分自身の中へは移動できません。"};
std::string folder_exists_text(std::string_view folder);
// The arguments are the name and then the folder in either language, although the Japanese
// sentence mentions the folder first.
std::string profile_exists_text(std::string_view name, std::optional<std::string_view> folder);

}  // namespace brisvane::app::text
