/*
 * Holds the wordings for listing and deleting known hosts and for making a key pair. Fixed
 * wordings are compile-time Text constants that carry both languages and look up the language in
 * force when they are viewed. Wordings that carry a host, a file or a line number are functions
 * that return a string made once. Several notes and warnings state what the program does with
 * files and passphrases, so they have to change together with that behaviour.
 */
#pragma once

// The known hosts manager and the generation of key pairs.

#include <cstdint>

#include "text/common.hpp"

namespace brisvane::app::text {

inline constexpr Text KNOWN_HOSTS_TITLE{"Known hosts", "既知のホスト"};
inline constexpr Text KNOWN_HOSTS_SEARCH{"Search", "検索"};
inline constexpr Text KNOWN_HOSTS_EMPTY{"No entries.", "項目はありません。"};
// A known hosts file can store a name as a salted hash, which cannot be turned back into the name,
// so there is no host to show.
inline constexpr Text HASHED_HOST_NAME{"(hashed host name)", "（ハッシュ化されたホスト名）"};
// This and the next text correspond to the @revoked and @cert-authority markers of the OpenSSH
// known hosts format.
inline constexpr Text MARKER_REVOKED{"revoked", "失効"};
inline constexpr Text MARKER_CERTIFICATE_AUTHORITY{"certificate authority", "認証局"};
// With own_file false the label also tells the user that brisvane leaves the file unchanged.
std::string known_hosts_file_label(std::string_view file, bool own_file);
std::string line_number_label(std::uint64_t line);
inline constexpr Text DELETE_HOST_KEY_TITLE{"Delete this host key?", "このホスト鍵を削除しますか？"};
std::string delete_host_key_text(std::string_view host, std::string_view key_type,
                                 std::string_view fingerprint);
// Removing a revocation loosens a check, while deleting a host key makes the next connection ask
// again. The two therefore have separate titles and bodies, which must not be mixed.
inline constexpr Text DELETE_REVOCATION_TITLE{"Remove the revocation of this key?",
                                              "この鍵の失効を取り消しますか？"};
std::string delete_revocation_text(std::string_view host, std::string_view key_type,
                                   std::string_view fingerprint);

// The form for a new key pair.
inline constexpr Text KEYGEN_TITLE{"Generate key pair", "鍵ペアの生成"};
inline constexpr Text KEYGEN_KEY_TYPE{"Key type", "鍵の種類"};
// Algorithm names are the same in both languages. The types below with two wordings have them for
// "(recommended)" and "bits".
inline constexpr Text KEY_TYPE_ED25519 = Text::same("Ed25519");
inline constexpr Text KEY_TYPE_ECDSA_P256 = Text::same("ECDSA P-256");
inline constexpr Text KEY_TYPE_ECDSA_P384{"ECDSA P-384 (recommended)", "ECDSA P-384（推奨）"};
inline constexpr Text KEY_TYPE_ECDSA_P521 = Text::same("ECDSA P-521");
inline constexpr Text KEY_TYPE_RSA_3072{"RSA 3072 bits", "RSA 3072 ビット"};
inline constexpr Text KEY_TYPE_RSA_4096{"RSA 4096 bits", "RSA 4096 ビット"};
inline constexpr Text KEYGEN_FILE{"Private key file", "秘密鍵のファイル"};
// Saving as id_work also writes id_work.pub, so the promise not to replace files covers both
// names.
inline constexpr Text KEYGEN_FILE_NOTE{
    "The public key is saved next to it, with .pub added. Existing files are never replaced.",
    "公開鍵は、名前に .pub を付けて同じ場所に保存します。既存のファイルを置き換えることはありません。"};
inline constexpr Text KEYGEN_BROWSE{"Browse...", "参照..."};
inline constexpr Text KEYGEN_OUTSIDE_PROFILE_WARNING{
    "This folder is outside your user profile. The private key takes the folder's permissions, which may let other users of this computer read it.",
    "このフォルダーはユーザーフォルダーの外にあります。秘密鍵はフォルダーのアクセス許可を引き継ぐため、このコンピューターのほかのユーザーに読まれるおそれがあります。"};
inline constexpr Text KEYGEN_COMMENT{"Comment", "コメント"};
inline constexpr Text KEYGEN_COMMENT_HINT{"for example user@host", "例: user@host"};
inline constexpr Text KEYGEN_NO_PASSPHRASE{"Save without a passphrase", "パスフレーズなしで保存する"};
inline constexpr Text KEYGEN_NO_PASSPHRASE_WARNING{
    "The private key file is not encrypted: anyone who can read it can use the key.",
    "秘密鍵のファイルは暗号化されません。ファイルを読める人なら誰でも、この鍵を使えます。"};
inline constexpr Text KEYGEN_PASSPHRASE{"Passphrase", "パスフレーズ"};
inline constexpr Text KEYGEN_PASSPHRASE_AGAIN{"Same passphrase again", "パスフレーズの再入力"};
inline constexpr Text KEYGEN_GENERATE{"Generate", "生成"};
inline constexpr Text KEYGEN_GENERATING{"Generating the key...", "鍵を生成しています..."};
inline constexpr Text KEYGEN_STOPPED{"Generating the key stopped unexpectedly.",
                                     "鍵の生成が予期せず停止しました。"};

// The key pair that was made.
inline constexpr Text KEYGEN_SAVED{"The key pair was saved.", "鍵ペアを保存しました。"};
inline constexpr Text KEYGEN_PRIVATE_KEY{"Private key", "秘密鍵"};
inline constexpr Text KEYGEN_PUBLIC_KEY{"Public key", "公開鍵"};
inline constexpr Text KEYGEN_FINGERPRINT{"Fingerprint", "フィンガープリント"};
// Repeats after saving what KEYGEN_NO_PASSPHRASE_WARNING says beforehand, in a shorter form.
inline constexpr Text KEYGEN_NOT_ENCRYPTED{"The private key is not encrypted.",
                                           "秘密鍵は暗号化されていません。"};
inline constexpr Text KEYGEN_AUTHORIZED_KEYS_NOTE{
    "Add this line to ~/.ssh/authorized_keys on the server:",
    "サーバーの ~/.ssh/authorized_keys に次の行を追加してください:"};
inline constexpr Text KEYGEN_COPY_PUBLIC_KEY{"Copy public key", "公開鍵をコピー"};
inline constexpr Text KEYGEN_COPIED{"Copied.", "コピーしました。"};

}  // namespace brisvane::app::text
