/*
 * Words failures of reading key files, generating keys, checking the key form and handling the
 * known-hosts file. Each overload first leaves to describe() when the language is not Japanese,
 * then lets match pick the lambda for the stored alternative. Some errors are turned into another
 * error type and sent through error_text again, so that one problem has one wording. Paths go
 * through display_path before they enter a sentence.
 */
#include "brisvane/base/match.hpp"
#include "brisvane/ssh/keys/key_file.hpp"
#include "brisvane/ssh/keys/keygen_form.hpp"
#include "brisvane/ssh/known_hosts.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"

namespace brisvane::app::text {

using namespace std::string_literals;

// The path belongs to the error as a whole and not to its alternatives, so the lambdas here
// capture it, unlike those of the other overloads in this file.
std::string error_text(const ssh::KeyFileError& error) {
    if (!is_japanese()) return describe(error);
    using E = ssh::KeyFileError;
    // Made once, after the language check, so the describe() route does not pay for it. The
    // lambdas hold it by reference, which works because match returns the finished text while path
    // still exists.
    const std::string path = display_path(error.path);
    return match(
        error.value,
        [&](const E::CannotRead& e) { return fmt::format("{} を読めません: {}", path, error_text(e.error)); },
        [&](const E::TooLarge& e) { return fmt::format("{} が {} バイトを超えています", path, e.limit); },
        [&](const E::TooOpen& e) {
            // The mode is printed in octal after a literal 0o, the way chmod writes it: a value of
            // 420 reads 0o644.
            return fmt::format(
                "{} はほかのユーザーも読み書きできます（モード 0o{:o}）。chmod 600 を実行してください", path,
                e.mode);
        },
        [&](const E::NotAKey&) {
            return fmt::format(
                "{} は brisvane が読める形式（OpenSSH、PEM、PuTTY）の秘密鍵ではないか、壊れています", path);
        },
        [&](const E::WrongPassphrase&) { return fmt::format("{} のパスフレーズが違います", path); },
        [&](const E::TooManyRounds& e) {
            // The arguments after the path are the rounds found and then the limit; both are
            // numbers, so swapping them would still compile.
            return fmt::format("{} は鍵の導出に {} 回の反復を使っています。受け付けるのは {} 回までです",
                               path, e.rounds, e.limit);
        },
        [&](const E::UnsupportedKeyType& e) {
            return fmt::format("{} の鍵の種類 {} には対応していません", path, e.type);
        },
        [&](const E::UnsupportedCipher& e) {
            return fmt::format("{} の暗号化の方式 {} には対応していません", path, e.cipher);
        },
        [&](const E::KdfTooExpensive&) {
            return fmt::format("{} は鍵の導出に、brisvane が許すより多くのメモリーか時間を求めています",
                               path);
        });
}

// AlreadyExists is also reached from the KeygenFormError overload below, so a change to its
// sentence shows in the form too.
std::string error_text(const ssh::KeygenError& error) {
    if (!is_japanese()) return describe(error);
    using E = ssh::KeygenError;
    return match(
        error.value,
        [](const E::EmptyPassphrase&) {
            return "パスフレーズが空です。パスフレーズなしで保存することを選んでください"s;
        },
        [](const E::BadComment&) { return "コメントに改行や制御文字は使えません"s; },
        [](const E::UnsafeDirectory& e) {
            return fmt::format(
                "{} はほかのユーザーが変更でき、鍵を差し替えられるおそれがあります。自分だけが書き込めるディレクトリを選んでください",
                display_path(e.folder));
        },
        [](const E::GenerateFailed& e) { return fmt::format("鍵を生成できません: {}", e.message); },
        [](const E::AlreadyExists& e) {
            return fmt::format("{} はすでにあります。別のファイル名にしてください", display_path(e.path));
        },
        [](const E::CannotWrite& e) {
            return fmt::format("{} に書き込めません: {}", display_path(e.path), e.message);
        });
}

// Most sentences here tell the user what to enter or choose, without naming a path, as the form's
// fields are what must change.
std::string error_text(const ssh::KeygenFormError& error) {
    if (!is_japanese()) return describe(error);
    using E = ssh::KeygenFormError;
    return match(
        error.value, [](const E::NoPath&) { return "秘密鍵の保存先を入力してください"s; },
        [](const E::NotAbsolute&) { return "ファイルは完全なパスで指定してください"s; },
        [](const E::NetworkPath&) {
            return "ネットワーク上のパスではなく、このコンピューターのファイルにしてください"s;
        },
        [](const E::FileExists& e) {
            // Wraps the path in a KeygenError so that the form and the key generation report an
            // existing file in the same words.
            return error_text(ssh::KeygenError{ssh::KeygenError::AlreadyExists{e.path}});
        },
        [](const E::BadFileName& e) {
            // The in_japanese overloads for name problems are local to sftp_errors.cpp. Wrapping
            // the problem in a SkipReason reaches them through the public error_text.
            return fmt::format("このファイル名は使えません: {}", error_text(ssh::SkipReason(e.problem)));
        },
        [](const E::CommentTooLong&) {
            // The number comes from the constant, not from the error, so it follows a change of
            // MAX_KEY_COMMENT_CHARACTERS.
            return fmt::format("コメントが {} 文字を超えています", ssh::MAX_KEY_COMMENT_CHARACTERS);
        },
        [](const E::BadComment&) { return "コメントに制御文字や見えない書式の文字は使えません"s; },
        [](const E::PassphraseMismatch&) { return "二つのパスフレーズが一致しません"s; },
        [](const E::PassphraseMissing&) {
            return "パスフレーズを入力するか、パスフレーズなしで保存することを選んでください"s;
        });
}

// The sentences that carry a path begin with the words for the known-hosts file, so that the user
// can tell it from a key file.
std::string error_text(const ssh::KnownHostsError& error) {
    if (!is_japanese()) return describe(error);
    using E = ssh::KnownHostsError;
    return match(
        error.value,
        [](const E::CannotAccess& e) {
            return fmt::format("既知のホストのファイル {} を読み書きできません: {}", display_path(e.path),
                               error_text(e.error));
        },
        [](const E::TooLarge& e) {
            return fmt::format("既知のホストのファイル {} が {} バイトを超えています", display_path(e.path),
                               e.limit);
        },
        [](const E::UnsafeHostName&) {
            return "空白、制御文字、パターンの文字を含むホスト名は保存できません"s;
        },
        [](const E::CannotEncodeKey& e) {
            return fmt::format("ホスト鍵を書き出せません: {} は知らない鍵の種類です", e.key_type);
        },
        [](const E::ReadOnly& e) {
            return fmt::format("既知のホストのファイル {} は、brisvane からは読み取り専用です",
                               display_path(e.path));
        },
        [](const E::LineChanged& e) {
            // The line number is the one stored in the error, placed after the path.
            return fmt::format("既知のホストのファイル {} の {} 行目は、一覧を作った後に変更されています",
                               display_path(e.path), e.line);
        },
        [](const E::CannotLock& e) {
            using enum E::CannotLock::Step;
            // Create and Open add what was tried; other steps add nothing. For lock file L and
            // error R, Create ends in "L を作れません: R", while another step ends in "L: R". The view
            // points at string literals, so it stays valid.
            const std::string_view tried = e.step == Create ? " を作れません"
                                           : e.step == Open ? " を開けません"
                                                            : "";
            return fmt::format("既知のホストのファイルをロックできません: {}{}: {}",
                               display_path(e.lock_file), tried, error_text(e.error));
        },
        [](const E::CannotReplace& e) {
            return fmt::format("既知のホストのファイルを置き換えられません: {}: {}", display_path(e.path),
                               error_text(e.error));
        });
}

}  // namespace brisvane::app::text
