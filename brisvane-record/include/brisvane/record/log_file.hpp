#pragma once

#include <variant>

#include "brisvane/platform/file.hpp"
#include "brisvane/record/file_name.hpp"

namespace brisvane::record {

/// Why a text log or a recording could not be started, written or closed.
struct LogFileError {
    struct Create {
        Path path;
        IoError error;
    };
    struct Write {
        IoError error;
    };

    std::variant<FileNameTemplateError, Create, Write> value;
};

std::string describe(const LogFileError& error);

template <class T>
using LogResult = Result<T, LogFileError>;

/// The file of a text log or a recording. Nothing is buffered, so it is complete up to the last write
/// however the program ends. Every call blocks.
class LogFile {
public:
    /// Creates the folder and a new file in it, for its owner only. A name that is taken gets "-2", "-3"
    /// and so on before its extension.
    static LogResult<LogFile> create(const Path& folder, std::string_view name_template,
                                     const FileNameValues& values);

    [[nodiscard]] const Path& path() const { return path_; }

    LogResult<void> write(ByteView bytes);
    /// Flushes the file to the disk and closes it.
    LogResult<void> finish();

private:
    LogFile(Path path, platform::File file) : path_(std::move(path)), file_(std::move(file)) {}

    Path path_;
    platform::File file_;
};

}  // namespace brisvane::record
