/*
 * Creates the file behind a log and passes writes through to it. create() expands the name once,
 * makes the folder, then tries numbered names until one is free; write() and finish() work on the
 * file it opened. Errors from the platform are wrapped so that a failed creation carries its path
 * and a later failure only the cause.
 */
#include "brisvane/record/log_file.hpp"

#include <fmt/core.h>

#include "brisvane/base/match.hpp"

namespace brisvane::record {
namespace {

// Counts the plain name too, so the last one tried ends in "-1000".
constexpr int MAX_FILES_OF_ONE_NAME = 1000;

std::string numbered(std::string name, int number) {
    if (number == 1) return name;
    const std::size_t dot = name.rfind('.');
    // The number goes before the last extension: "a.log" becomes "a-2.log" and "a.tar.gz" becomes
    // "a.tar-2.gz". A name without a dot, or with only a leading one, gets it at the end:
    // ".log-2". It can add up to 5 bytes beyond MAX_FILE_NAME_BYTES.
    return name.insert(dot == 0 || dot == std::string::npos ? name.size() : dot, fmt::format("-{}", number));
}

LogResult<void> as_written(IoResult<void> result) {
    return map_error(std::move(result),
                     [](IoError error) { return LogFileError{LogFileError::Write{std::move(error)}}; });
}

}  // namespace

std::string describe(const LogFileError& error) {
    return match(
        error.value, [](const FileNameTemplateError& e) { return describe(e); },
        [](const LogFileError::Create& e) {
            return fmt::format("could not create {}: {}", display_path(e.path), describe(e.error));
        },
        [](const LogFileError::Write& e) { return describe(e.error); });
}

LogResult<LogFile> LogFile::create(const Path& folder, std::string_view name_template,
                                   const FileNameValues& values) {
    // Done before the disk is touched, so a faulty template leaves no folder behind.
    const auto name = expand_file_name_template(name_template, values);
    if (!name) return fail(LogFileError{name.error()});
    const auto path_for = [&](int number) { return folder / path_from_utf8(numbered(*name, number)); };
    const auto cannot_create = [&](int number, IoError error) {
        return fail(LogFileError{LogFileError::Create{path_for(number), std::move(error)}});
    };

    if (const auto made = platform::create_folders(folder); !made) return cannot_create(1, made.error());
    for (int number = 1; number <= MAX_FILES_OF_ONE_NAME; ++number) {
        // The attempt itself tells whether the name is taken. Asking first and creating later
        // would let another program take the name in between.
        auto file = platform::File::create_new(path_for(number), platform::Access::OwnerOnly);
        if (file) return LogFile(path_for(number), std::move(*file));
        // Only a taken name is worth another number; a full disk or a denied folder would fail the
        // same way each time.
        if (file.error().kind != IoErrorKind::AlreadyExists) return cannot_create(number, file.error());
    }
    return cannot_create(1, {IoErrorKind::AlreadyExists, fmt::format("{} files named like {} already exist",
                                                                     MAX_FILES_OF_ONE_NAME, *name)});
}

LogResult<void> LogFile::write(ByteView bytes) {
    return as_written(file_.write_all(bytes));
}

LogResult<void> LogFile::finish() {
    // Flushing needs the file still open, so it comes before close(), and its error is returned at
    // once.
    BRISVANE_TRY(as_written(file_.flush_to_disk()));
    return as_written(file_.close());
}

}  // namespace brisvane::record
