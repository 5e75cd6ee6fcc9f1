#include "brisvane/base/io_error.hpp"
#include "text/errors.hpp"
#include "text/language.hpp"

namespace brisvane::app::text {

std::string error_text(const IoError& error) {
    if (!is_japanese()) return describe(error);
    const std::string_view message = error.message;
    if (message == CONNECTION_CLOSED_TEXT) return "接続は閉じています";
    if (message == CHANNEL_CLOSED_TEXT) return "チャネルは閉じています";
    if (message == UNEXPECTED_END_TEXT) return "データが途中で終わっています";
    if (message == INVALID_HOST_NAME_TEXT) return "ホスト名が正しくありません";
    if (message.starts_with(HOST_LOOKUP_FAILED_TEXT)) {
        return "ホスト名を解決できません: " + std::string(message.substr(HOST_LOOKUP_FAILED_TEXT.size()));
    }
    return error.message;
}

}  // namespace brisvane::app::text
