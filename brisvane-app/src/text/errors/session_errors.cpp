/*
 * Words failures of background images, command-line destinations, pasted files, connection targets
 * and transfers. Four of the overloads return describe() at once when the language is not
 * Japanese, then let match choose the sentence. The one for TargetError has no such check: its
 * lambdas settle the language themselves or pass the error on. Inner errors from the config and
 * SFTP code are worded by their own error_text.
 */
#include "brisvane/base/match.hpp"
#include "brisvane/config/error.hpp"
#include "brisvane/session/background_image.hpp"
#include "brisvane/session/dropped_files.hpp"
#include "brisvane/session/target.hpp"
#include "brisvane/session/transfer_list.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"

namespace brisvane::app::text {

using namespace std::string_literals;

// Other carries a finished message, which is returned untranslated even in Japanese.
std::string error_text(const session::BackgroundLoadError& error) {
    if (!is_japanese()) return describe(error);
    using E = session::BackgroundLoadError;
    return match(
        error.value, [](const E::Other& e) { return e.message; },
        [](const E::TooLarge&) {
            // Bytes become whole MiB, rounded down, so a limit that is not a multiple of 1048576
            // would read lower than it is.
            return fmt::format("ファイルが {} MiB を超えています", session::MAX_BACKGROUND_FILE_BYTES >> 20);
        },
        [](const E::NotAnImage&) { return "PNG、JPEG、GIF、WebP のいずれの画像でもありません"s; },
        [](const E::TooManyPixels&) { return "画像の画素数が多すぎます"s; },
        [](const E::Damaged&) { return "画像が壊れています"s; });
}

// Arguments are quoted in 「」 as they were given, without display_path, so that the user can find
// them in the command typed.
std::string error_text(const session::DestinationError& error) {
    if (!is_japanese()) return describe(error);
    using E = session::DestinationError;
    return match(
        error.value,
        [](const E::UnknownOption& e) { return fmt::format("未知のオプション「{}」です", e.argument); },
        [](const E::MissingValue& e) { return fmt::format("オプション「{}」には値が必要です", e.option); },
        [](const E::InvalidPort& e) {
            return fmt::format("ポート「{}」は使えません。1 から 65535 までの数にしてください", e.value);
        },
        [](const E::MissingHost&) { return "接続先のホストがありません"s; },
        [](const E::UnexpectedArgument& e) { return fmt::format("余分な引数「{}」があります", e.argument); },
        [](const E::EmptyUser& e) { return fmt::format("「{}」のユーザー名が空です", e.target); },
        [](const E::InvalidHost& e) { return fmt::format("ホスト「{}」は使えません", e.host); },
        [](const E::InvalidForward& e) {
            // The option and its value are shown together, such as "-L 80", followed by the reason
            // the error carries. That reason is inserted as it is, so its language is settled
            // where the error is made.
            return fmt::format("転送の指定「{} {}」は使えません: {}", e.option, e.forward, e.reason);
        },
        [](const E::NoForward&) { return "転送が指定されていません。-L、-R、-D を使ってください"s; },
        [](const E::CopyNeedsSourceAndTarget&) { return "cp にはコピー元とコピー先が必要です"s; },
        [](const E::CopyNeedsOneServer&) {
            return "cp は、このマシンと一つのサーバーの間でコピーします。コピー先か、すべてのコピー元を [user@]host:path にしてください"s;
        },
        [](const E::CopyServerMismatch& e) {
            return fmt::format("「{}」は、最初のコピー元とは別のサーバーを指しています", e.argument);
        });
}

// The IsFolder and TooLarge sentences end with a full stop, unlike most others here, which matters
// if the text is put inside another sentence.
std::string error_text(const session::PasteFilesError& error) {
    if (!is_japanese()) return describe(error);
    using E = session::PasteFilesError;
    return match(
        error.value, [](const E::Io& e) { return colon_joined(display_path(e.path), error_text(e.error)); },
        [](const E::IsFolder& e) {
            return fmt::format("{} はフォルダーです。貼り付けられるのはファイルだけです。",
                               display_path(e.path));
        },
        [](const E::TooLarge&) {
            // Shifting by 10 gives KiB: 65536 bytes would read 64. The limit is for the files
            // together, as the sentence says.
            return fmt::format("ファイルが合わせて {} KiB を超えています。",
                               session::MAX_PASTED_FILE_BYTES >> 10);
        });
}

// The language is chosen per alternative, so a new lambda here must handle both languages itself.
std::string error_text(const session::TargetError& error) {
    using E = session::TargetError;
    return match(
        error.value,
        [](const session::NoUserName& e) {
            // NoUserName is a type outside TargetError with its own describe(), so the English
            // comes from there.
            return is_japanese() ? "ユーザー名が分かりません。接続先にユーザー名を指定してください"s
                                 : describe(e);
        },
        [](const E::JumpHostNotFound& e) {
            // localized takes the English format, the Japanese format and then the arguments, so
            // both formats must fit the same arguments.
            return localized("The SSH profile \"{}\" to connect through was not found.",
                             "経由する SSH プロファイル「{}」が見つかりません。", e.jump_host);
        },
        [](const E::JumpHostNotSsh& e) {
            return localized("The profile \"{}\" to connect through is not an SSH profile.",
                             "経由するプロファイル「{}」は SSH のプロファイルではありません。", e.jump_host);
        },
        [](const E::NoConfigDir&) {
            // Handed on as a ConfigError so that a missing config directory reads the same here as
            // elsewhere; that overload also settles the language.
            return error_text(config::ConfigError{config::ConfigError::NoConfigDir{}});
        });
}

// An SftpError is passed through with nothing added, while the other two alternatives need only
// fixed sentences.
std::string error_text(const session::TransferFailure& failure) {
    if (!is_japanese()) return describe(failure);
    using E = session::TransferFailure;
    return match(
        failure.value, [](const ssh::SftpError& e) { return error_text(e); },
        [](const E::NotConnected&) { return "まだ接続していません"s; },
        [](const E::ConnectionEnded&) { return "接続が終了しました"s; });
}

}  // namespace brisvane::app::text
