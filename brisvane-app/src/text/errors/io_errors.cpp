/*
 * Translates an IoError by comparing its message with known English texts, since the message
 * itself is the key. A text that is not in the table passes through as it stands.
 */
#include <array>
#include <utility>

#include "brisvane/base/io_error.hpp"
#include "text/errors.hpp"
#include "text/language.hpp"

namespace brisvane::app::text {

namespace {

/// Each error that this program words itself, in Japanese.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> JAPANESE_TEXTS{{
    {CONNECTION_CLOSED_TEXT, "接続は閉じています"},
    {CHANNEL_CLOSED_TEXT, "チャネルは閉じています"},
    {UNEXPECTED_END_TEXT, "データが途中で終わっています"},
    {CONNECTION_ENDED_TEXT, "接続が途中で終わりました"},
    {INVALID_HOST_NAME_TEXT, "ホスト名が正しくありません"},
    {PATH_HAS_NUL_TEXT, "パスに NUL 文字が含まれています"},
    {IS_A_FOLDER_TEXT, "ファイルではなくフォルダーです"},
    {IS_A_LINK_TEXT, "シンボリックリンクです"},
    {NOT_A_REGULAR_FILE_TEXT, "通常のファイルではありません"},
    {REPLACED_WHILE_OPENED_TEXT, "開いている間にほかのファイルに置き換えられました"},
    {SHORT_WRITE_TEXT, "すべてのデータを書き込めませんでした"},
    {LOCK_HELD_TEXT, "ほかのプログラムがロックしています"},
    {NO_RANDOM_BYTES_TEXT, "システムが乱数を返しません"},
}};

}  // namespace

std::string error_text(const IoError& error) {
    if (!is_japanese()) return describe(error);
    const std::string_view message = error.message;
    // The match is exact, so a row works only while its constant equals the whole message. The
    // array size is written out: with fewer than 13 rows, the empty pairs left over would match an
    // empty message.
    for (const auto& [english, japanese] : JAPANESE_TEXTS) {
        if (message == english) return std::string(japanese);
    }
    // Only the prefix is translated; whatever follows it is kept as it is.
    if (message.starts_with(HOST_LOOKUP_FAILED_TEXT)) {
        return "ホスト名を解決できません: " + std::string(message.substr(HOST_LOOKUP_FAILED_TEXT.size()));
    }
    return error.message;
}

}  // namespace brisvane::app::text
