#include <utility>

#include "brisvane/base/match.hpp"
#include "brisvane/config/error.hpp"
#include "brisvane/config/files.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"

namespace brisvane::app::text {

using namespace std::string_literals;

namespace {

std::string in_japanese(const config::Issue& issue) {
    using enum config::IssueKind;
    switch (issue.kind) {
        case OutOfRange:
            return fmt::format("{} から {} までにしてください", issue.bounds.min, issue.bounds.max);
        case NotFinite: return "有限の数にしてください";
        case Empty: return "空にはできません";
        case DisallowedCharacters: return "使えない文字を含んでいます";
        case LeadingDash: return "「-」で始めることはできません";
        case NoAuthMethod: return "認証方式を一つ以上許可してください";
        case DuplicateAuthMethod: return "同じ認証方式が二度挙がっています";
        case DuplicateProfileName: return "同じフォルダーに同じ名前のプロファイルがあります";
        case DuplicateFolderSettings: return "このフォルダーの共通設定が二つあります";
        case MissingForwardTarget: return "ローカルとリモートの転送には、転送先のホストとポートが必要です";
        case DynamicForwardTarget: return "ダイナミック転送に転送先は指定できません";
        case DynamicForwardNotLoopback:
            return "ダイナミック（SOCKS）転送はループバックのアドレスでしか待ち受けられません";
        case NonLoopbackListener:
            return "ループバック以外のアドレスで待ち受けます。ほかのマシンから接続できます";
        case InvalidBindAddress: return "localhost、* または IP アドレスにしてください";
        case EmptyFolderLevel: return "空の階層（「//」や、先頭または末尾の「/」）は使えません";
        case FolderLevelSpaces: return "フォルダーの各階層の先頭と末尾に空白は使えません";
        case UnknownColorScheme: return "この名前の配色はないため、既定の配色を使います";
        case BuiltInSchemeName: return "組み込みの配色の名前です";
        case DuplicateSchemeName: return "同じ名前の配色がほかにあります";
        case NetworkPath: return "ネットワーク上のパスではなく、このコンピューターのパスにしてください";
    }
    std::unreachable();
}

std::string in_japanese(config::SerializeProblem problem) {
    using enum config::SerializeProblem;
    switch (problem) {
        case FileTooLarge:
            return fmt::format("ファイルが {} バイトを超えてしまいます", config::MAX_SETTINGS_FILE_BYTES);
        case NestedTooDeep: return fmt::format("値の入れ子が {} 段を超えています", config::MAX_TOML_NESTING);
        case TextNotUtf8: return "UTF-8 ではない文字列があります";
        case PathNotUtf8: return "パスに UTF-8 ではない文字が含まれています";
        case NumberTooLarge: return "数が大きすぎます";
    }
    std::unreachable();
}

std::string in_japanese(config::SyntaxProblem problem, const std::string& message) {
    using enum config::SyntaxProblem;
    switch (problem) {
        case DuplicateKey: return "同じキーが二度あります";
        case UnknownEscape: return "知らないエスケープシーケンスです";
        case NestedTooDeep: return fmt::format("入れ子が {} 段を超えています", config::MAX_TOML_NESTING);
        case Other: return message;
    }
    std::unreachable();
}

}  // namespace

std::string issue_text(const config::Issue& issue) {
    return is_japanese() ? in_japanese(issue) : config::issue_kind_text(issue.kind, issue.bounds);
}

std::string error_text(const config::Issue& issue) {
    return colon_joined(issue.path, issue_text(issue));
}

std::string error_text(const config::ConfigError& error) {
    if (!is_japanese()) return describe(error);
    using E = config::ConfigError;
    return match(
        error.value, [](const E::NoConfigDir&) { return "このユーザーの設定ディレクトリが分かりません"s; },
        [](const E::Io& e) { return colon_joined(display_path(e.path), error_text(e.error)); },
        [](const E::TooLarge& e) {
            return fmt::format("{}: ファイルが {} バイトを超えています", display_path(e.path), e.limit);
        },
        [](const E::NotUtf8& e) {
            return fmt::format("{}: ファイルが UTF-8 ではありません", display_path(e.path));
        },
        [](const E::Syntax& e) {
            return fmt::format("{}: {} 行 {} 桁目に TOML の構文の誤りがあります: {}", display_path(e.path),
                               e.line, e.column, in_japanese(e.problem, e.message));
        },
        [](const E::Invalid& e) { return colon_joined(display_path(e.path), e.message); },
        [](const E::FormatVersionMissing& e) {
            return fmt::format("{}: format_version がありません", display_path(e.path));
        },
        [](const E::FormatVersionNotInteger& e) {
            return fmt::format("{}: format_version は整数でなければなりません", display_path(e.path));
        },
        [](const E::UnsupportedFormatVersion& e) {
            return fmt::format("{}: 形式の版 {} には対応していません（この版が読めるのは {} から {} まで）",
                               display_path(e.path), e.found, e.min, e.max);
        },
        [](const E::InvalidValues& e) {
            return fmt::format("{}: 使えない値が {} 個あります。最初のもの: {}", display_path(e.path),
                               e.issues.size(), e.issues.empty() ? "" : error_text(e.issues.front()));
        },
        [](const E::NotExport& e) {
            return fmt::format("{}: brisvane の書き出しファイルではありません", display_path(e.path));
        },
        [](const E::RefusingToOverwrite& e) {
            return fmt::format("既存のファイルを読めないため、{} を上書きしません（{}）",
                               display_path(e.path), error_text(*e.cause));
        },
        [](const E::Serialize& e) {
            return fmt::format("{}: 設定を書き出せません: {}", display_path(e.path), in_japanese(e.problem));
        });
}

}  // namespace brisvane::app::text
