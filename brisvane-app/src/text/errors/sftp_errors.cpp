/*
 * Words SFTP failures and the reasons for which an entry is skipped. The two public error_text
 * overloads check the language and fall back to describe(); the file-local in_japanese overloads
 * then turn enum values and protocol errors into phrases. Those phrases are fragments that follow
 * a name or a colon, or stand alone as a skip reason. Each switch ends in std::unreachable(), so a
 * new enumerator needs its own case.
 */
#include <utility>

#include "brisvane/base/match.hpp"
#include "brisvane/ssh/sftp/error.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"

namespace brisvane::app::text {

using namespace std::string_literals;

namespace {

// Used both for BadName, where the entry's name is put in front, and through SkipReason, where it
// is not, so the phrases must make sense either way.
std::string in_japanese(ssh::NameReason reason) {
    using enum ssh::NameReason;
    switch (reason) {
        case NoFileName: return "コピー先の名前にするファイル名がありません";
        case NotLocalName: return "この名前はローカルのファイルに使えません";
        case NoOwnName:
            return "コピー先の名前にする名前がありません。リモートのディレクトリを名前で指定するか、ローカルのコピー先の名前を指定してください";
        case NestedTooDeeply: return "ディレクトリの階層が深すぎます";
    }
    std::unreachable();
}

std::string in_japanese(ssh::SkipCause cause) {
    using enum ssh::SkipCause;
    switch (cause) {
        case SymbolicLink: return "シンボリックリンクです（たどりません）";
        case NotRegular: return "通常のファイルでもディレクトリでもありません";
        case NameNotUnicode: return "名前が Unicode ではありません";
        case NotReplaced: return "すでにあるため、置き換えませんでした";
        case CaseClash: return "同じフォルダーに、大文字と小文字だけが違う名前があります";
        case BecameFolder: return "ファイルではなく、ディレクトリになっています";
    }
    std::unreachable();
}

// Only OtherVersion and RequestsTooSmall put error.number in the text; the other cases ignore it.
std::string in_japanese(const ssh::SftpError::Protocol& error) {
    using enum ssh::SftpError::Protocol::What;
    switch (error.what) {
        case OtherVersion: return fmt::format("バージョン 3 ではなく {} です", error.number);
        case RequestsTooSmall:
            return fmt::format("サーバーが許す要求の大きさは {} バイトだけです", error.number);
        case DataBeforeAccepted: return "サブシステムが受け付けられる前にデータが届きました"s;
        case UnexpectedReply: return "予期しない応答です"s;
        case NotOneName: return "パスを解決した応答の名前が 1 つではありません"s;
        case MoreDataThanAsked: return "要求したより多くのデータが届きました"s;
        // File and directory handles share one sentence, as the fall-through shows, so the text
        // does not tell which kind ran out.
        case FileHandlesUsedUp:
        case DirectoryHandlesUsedUp: return "ハンドルの数が上限に達しました"s;
    }
    std::unreachable();
}

// Also serves the key form in key_errors.cpp, which reaches it through SkipReason, so the wording
// should not assume a transfer.
std::string in_japanese(ssh::LocalNameProblem problem) {
    using enum ssh::LocalNameProblem;
    switch (problem) {
        case Empty: return "名前が空です";
        case DotOrDotDot: return "名前が . または .. です";
        case NotUtf8: return "名前が UTF-8 ではありません";
        case PathSeparator: return "名前にパスの区切り、ドライブ、コロンが含まれています";
        case ControlCharacter: return "名前に制御文字が含まれています";
        case BidiCharacter: return "名前に表示の向きを変える文字が含まれています";
        case WindowsForbiddenCharacter: return "名前に Windows で使えない文字が含まれています";
        case WindowsDeviceName: return "名前が Windows のデバイス名です";
        case TrailingDotOrSpace: return "名前がドットか空白で終わっています";
        case TooLong: return "名前が長すぎます";
    }
    std::unreachable();
}

}  // namespace

std::string error_text(const ssh::SftpError& error) {
    if (!is_japanese()) return describe(error);
    using E = ssh::SftpError;
    // The alternatives are held in cause here, not in value. LocalIo stores its kind and message
    // apart, so it rebuilds an IoError to have the message looked up in the table of
    // io_errors.cpp. Names that come with an error are inserted as they are, without display_path.
    return match(
        error.cause, [](const E::NoSftp&) { return "サーバーが SFTP を提供していません"s; },
        [](const E::SessionEnded&) { return "SFTP のセッションが終了しました"s; },
        [](const E::SizeChangedWhileCopied& e) {
            // One flag picks the word before なりました: for a.txt with shrank set, the text says that
            // a.txt became smaller (小さく) during the copy, otherwise larger (大きく).
            return fmt::format("{} がコピーの途中で{}なりました", e.name, e.shrank ? "小さく" : "大きく");
        },
        [](const E::Timeout&) { return "サーバーが時間内に応答しませんでした"s; },
        [](const E::Status& e) { return colon_joined(e.name, e.message); },
        [](const E::Protocol& e) {
            return fmt::format("サーバーの応答が SFTP の規則に反しています: {}", in_japanese(e));
        },
        [](const E::LocalIo& e) { return colon_joined(e.name, error_text(IoError{e.kind, e.message})); },
        [](const E::TooManyEntries& e) {
            return fmt::format("{} の項目が {} 個を超えています", e.name, e.limit);
        },
        [](const E::NeedsRecursive& e) {
            return fmt::format(
                "{} はディレクトリです。コピーするには、ディレクトリごとコピーする指定が必要です", e.name);
        },
        [](const E::NotADirectory& e) {
            return fmt::format("{} はすでにあり、ディレクトリではありません", e.name);
        },
        [](const E::DirectoryInTheWay& e) {
            return fmt::format("{} はディレクトリのため、ファイルで置き換えられません", e.name);
        },
        [](const E::BadName& e) { return colon_joined(e.name, in_japanese(e.reason)); },
        [](const E::Cancelled&) { return "転送を取り消しました"s; });
}

std::string error_text(const ssh::SkipReason& reason) {
    if (!is_japanese()) return describe(reason);
    // The reason is itself what match takes. The generic lambda lets overload resolution choose
    // in_japanese by the type held, so a new alternative without an overload fails to compile.
    return match(reason, [](auto which) { return in_japanese(which); });
}

}  // namespace brisvane::app::text
