/*
 * Words failures of log file names, log files and recordings. The overloads form chains: a log
 * file error may hold a file name error, and a recording error may hold damage, which may in turn
 * hold an I/O error. Each step passes the inner error to its own error_text, so the innermost
 * reason ends up in the text. Each overload returns describe() first when the language is not
 * Japanese.
 */
#include "brisvane/base/match.hpp"
#include "brisvane/record/log_file.hpp"
#include "brisvane/record/recording.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"

namespace brisvane::app::text {

using namespace std::string_literals;

std::string error_text(const record::FileNameTemplateError& error) {
    if (!is_japanese()) return describe(error);
    using E = record::FileNameTemplateError;
    return match(
        error.value,
        [](const E::UnknownPlaceholder& e) {
            // The doubled braces print literal ones around the argument, so the name x appears as
            // {x}.
            return fmt::format("ファイル名に未知の埋め込み {{{}}} があります", e.name);
        },
        [](const E::Unclosed&) { return "ファイル名の「{」が閉じていません"s; },
        [](const E::Empty&) { return "ファイル名が空です"s; },
        [](const E::ForbiddenCharacter& e) {
            return fmt::format("ファイル名に {} は使えません", e.quoted());
        },
        [](const E::TooLong&) {
            return fmt::format("ファイル名が {} バイトを超えています", record::MAX_FILE_NAME_BYTES);
        });
}

// Only Create adds the path. Write returns the text of the inner error alone, so a caller that
// needs the file name must add it.
std::string error_text(const record::LogFileError& error) {
    if (!is_japanese()) return describe(error);
    using E = record::LogFileError;
    return match(
        error.value, [](const record::FileNameTemplateError& e) { return error_text(e); },
        [](const E::Create& e) {
            return fmt::format("{} を作成できませんでした: {}", display_path(e.path), error_text(e.error));
        },
        [](const E::Write& e) { return error_text(e.error); });
}

std::string error_text(const record::RecordingError& error) {
    if (!is_japanese()) return describe(error);
    using E = record::RecordingError;
    return match(
        error.value,
        [](const IoError& e) {
            // Wrapped as ReadFailed so that a plain I/O error gets the same "could not read"
            // sentence as one met as damage. The overload that takes it is defined further down,
            // so it must already be declared by the headers.
            return error_text(record::RecordingDamage{record::RecordingDamage::ReadFailed{e}});
        },
        [](const E::TooLarge&) {
            // Shifting by 20 turns bytes into MiB and drops any remainder: 3145728 bytes would
            // read 3 MiB.
            return fmt::format("記録が {} MiB を超えています", record::MAX_RECORDING_BYTES >> 20);
        },
        [](const E::TooManyRecords&) {
            return fmt::format("記録のレコードが {} 個を超えています", record::MAX_RECORDS);
        },
        [](const E::NoRecording&) { return "このファイルには記録が入っていません"s; },
        [](const record::RecordingDamage& e) { return error_text(e); });
}

std::string error_text(const record::RecordingDamage& damage) {
    if (!is_japanese()) return describe(damage);
    using E = record::RecordingDamage;
    return match(
        damage.value,
        [](const E::ReadFailed& e) { return fmt::format("記録を読めませんでした: {}", error_text(e.error)); },
        [](const E::Truncated& e) {
            return fmt::format("記録がレコードの途中（{} バイト目）で終わっています", e.offset);
        },
        [](const E::RecordTooLarge& e) {
            // The offset comes first and the claimed length second, as the sentence needs them.
            return fmt::format(
                "{} バイト目のレコードの長さが {} バイトとなっており、1 レコードの上限を超えています",
                e.offset, e.length);
        });
}

}  // namespace brisvane::app::text
