/*
 * Words configuration errors and single issues in Japanese, and leaves every other language to the
 * config library's `describe` and `issue_kind_text`. The language is checked only in the functions
 * outside the unnamed namespace, so the `in_japanese` overloads must be called only once Japanese
 * is known to be in force. Those overloads return phrases without a file path, some of them built
 * from others. `error_text` for a `ConfigError` picks the alternative, puts the path in and adds
 * such a phrase or the text of a nested error.
 */
#include <cstdint>
#include <limits>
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
            // The only kind whose text uses the bounds: 1 and 65535 give "1 から 65535 までにしてください".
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
        // Unlike most of its neighbours this text asks for no change. It tells what follows from
        // the value, namely that other machines can connect.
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
    // The switch has no default, so a new kind needs its own case above: a value that gets here is
    // undefined behaviour. The same holds for the other switches below.
    std::unreachable();
}

// The `using enum` stays inside the function because `SyntaxProblem` has a `NestedTooDeep` too,
// and the two names would clash in a shared scope.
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

std::string in_japanese(config::SyntaxProblem problem) {
    using enum config::SyntaxProblem;
    switch (problem) {
        case DuplicateKey: return "同じキーが二度あります";
        case UnknownEscape: return "知らないエスケープシーケンスです";
        case NestedTooDeep: return fmt::format("入れ子が {} 段を超えています", config::MAX_TOML_NESTING);
        case ExpectedEquals: return "キーの後に「=」がありません";
        case ExpectedCommentOrWhitespace: return "値の後にはコメントか空白しか置けません";
        case EndOfFile: return "ファイルが途中で終わっています";
        case ControlCharacter: return "文字列の中に、タブ以外の制御文字（改行を含む）は使えません";
        // Empty means that there is nothing to add. The caller tests for this and then shows the
        // place alone, so a new case must not return an empty string by accident.
        case Other: return {};
    }
    std::unreachable();
}

// Names what the file holds, as a bare noun, because the callers put "です" straight after it.
std::string in_japanese(config::ValueKind kind) {
    using enum config::ValueKind;
    switch (kind) {
        case String: return "文字列";
        case Integer: return "整数";
        case Float: return "小数";
        case Boolean: return "真偽値";
        case Datetime: return "日時";
        case Sequence: return "配列";
        case Map: return "表";
        case UnitVariant: return "文字列でも表でもない値";
    }
    std::unreachable();
}

// Names what should stand there. Each result is a noun phrase that "にしてください" can follow directly,
// so a full sentence here would break the callers' texts.
std::string in_japanese(const config::ExpectedValue& expected) {
    using enum config::ExpectedValue::Kind;
    switch (expected.kind) {
        case Boolean: return "真偽値";
        case Float: return "数";
        case Unsigned:
            // `size` is a width in bits here: 8 gives (1 << 8) - 1 = 255, and 16 gives 65535.
            // Shifting a 64-bit value by 64 or more is undefined, so those widths take the maximum
            // directly.
            return fmt::format("0 から {} までの整数", expected.size >= 64
                                                           ? std::numeric_limits<std::uint64_t>::max()
                                                           : (std::uint64_t{1} << expected.size) - 1);
        case String:
        case StringOnly: return "文字列";
        case PathString: return "パスの文字列";
        case Sequence: return "配列";
        case Record: return "表";
        // Here `size` is a number of elements, not of bits.
        case Array: return fmt::format("要素が {} 個の配列", expected.size);
        case FewerElements: return "もっと少ない要素の配列";
        case VariantIdentifier: return "種類の名前の文字列";
    }
    std::unreachable();
}

std::string in_japanese(const config::DecodeProblem& problem) {
    using enum config::DecodeProblem::Kind;
    switch (problem.kind) {
        case InvalidType:
            // Expected Boolean and found String give "型が違います: 真偽値にしてください（文字列です）".
            return fmt::format("型が違います: {}にしてください（{}です）", in_japanese(problem.expected),
                               in_japanese(problem.found));
        case InvalidValue:
            return fmt::format("範囲の外の値です: {}にしてください", in_japanese(problem.expected));
        case InvalidLength:
            // Only a fixed-size array has an exact count to ask for: three elements where two are
            // expected give "配列の要素が 3 個あります。2 個にしてください". For any other expectation `size` is not
            // read, and the text says only that there are too many.
            return problem.expected.kind == config::ExpectedValue::Kind::Array
                       ? fmt::format("配列の要素が {} 個あります。{} 個にしてください", problem.length,
                                     problem.expected.size)
                       : fmt::format("配列の要素が {} 個あり、多すぎます", problem.length);
        case MissingField: return fmt::format("{} がありません", problem.field);
        case NoEntry: return "表の項目をちょうど一つにしてください（一つもありません）";
        case ManyEntries: return "表の項目をちょうど一つにしてください（二つ以上あります）";
        case PayloadNotTable:
            return fmt::format("型が違います: 表にしてください（{}です）", in_japanese(problem.found));
        case PayloadNotEmpty:
            // Any found kind other than a sequence is asked to be an empty table.
            return problem.found == config::ValueKind::Sequence ? "空の配列にしてください"
                                                                : "空の表にしてください";
        case UnknownVariant:
            // Without this the sentence below would ask for one of no names at all.
            if (problem.variants.empty()) return "知らない名前です";
            // One name "a" gives "a にしてください", while "a" and "b" give "a、b のどれかにしてください". The list
            // separator follows the language, which is Japanese whenever this runs.
            return fmt::format("知らない名前です。{} {}にしてください", joined_list(problem.variants),
                               problem.variants.size() == 1 ? "" : "のどれか");
        case InvalidColour: return "色は # と 16 進数 6 桁の文字列（#1e90ff など）にしてください";
    }
    std::unreachable();
}

}  // namespace

std::string issue_text(const config::Issue& issue) {
    // The bounds go along with the kind, since the library's text for a range needs them as the
    // Japanese one does.
    return is_japanese() ? in_japanese(issue) : config::issue_kind_text(issue.kind, issue.bounds);
}

std::string error_text(const config::Issue& issue) {
    // Needs no language check of its own, as `issue_text` has made the choice and the colon is the
    // same in both languages.
    return colon_joined(issue.path, issue_text(issue));
}

std::string error_text(const config::ConfigError& error) {
    // Leaving here keeps the lambdas below free of language checks, and makes it right for them to
    // call `in_japanese`.
    if (!is_japanese()) return describe(error);
    using E = config::ConfigError;
    // The `s` suffix makes a literal a `std::string`, the type that the other lambdas return. A
    // plain literal would make its lambda return a pointer instead.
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
            // The parser's other words are not quoted in Japanese; the place is what helps.
            const std::string place = fmt::format("{}: {} 行 {} 桁目に TOML の構文の誤りがあります",
                                                  display_path(e.path), e.line, e.column);
            const std::string problem = in_japanese(e.problem);
            // A syntax problem of kind `Other` comes back empty. Joining it regardless would leave
            // a colon with nothing after it.
            return problem.empty() ? place : colon_joined(place, problem);
        },
        [](const E::Invalid& e) {
            const std::string problem = in_japanese(e.problem);
            // With a key the parts nest as "path: key: problem". Without one the key is left out
            // together with its colon, giving "path: problem".
            return colon_joined(display_path(e.path),
                                e.key_path.empty() ? problem : colon_joined(e.key_path, problem));
        },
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
            // The count covers all issues but only the first is spelled out, after its own key
            // path. The test for empty comes first because `front()` on an empty container is
            // undefined.
            return fmt::format("{}: 使えない値が {} 個あります。最初のもの: {}", display_path(e.path),
                               e.issues.size(), e.issues.empty() ? "" : error_text(e.issues.front()));
        },
        [](const E::NotExport& e) {
            return fmt::format("{}: brisvane の書き出しファイルではありません", display_path(e.path));
        },
        [](const E::RefusingToOverwrite& e) {
            // The cause goes through `error_text` in turn, so the brackets hold a complete message
            // of its own.
            return fmt::format("既存のファイルを読めないため、{} を上書きしません（{}）",
                               display_path(e.path), error_text(*e.cause));
        },
        [](const E::Serialize& e) {
            return fmt::format("{}: 設定を書き出せません: {}", display_path(e.path), in_japanese(e.problem));
        });
}

}  // namespace brisvane::app::text
