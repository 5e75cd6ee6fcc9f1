#pragma once

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"

namespace brisvane::session {

/// For all the files of one drop together.
inline constexpr std::size_t MAX_PASTED_FILE_BYTES = 1U << 20;

enum class FileTextClass : std::uint8_t { NotTextName, NotTextContent, Text };

struct FileText {
    Path path;
    /// Valid UTF-8, whatever the file held.
    std::string text;
    FileTextClass text_class = FileTextClass::Text;
};

struct PasteFilesError {
    struct Io {
        Path path;
        IoError error;
    };
    struct IsFolder {
        Path path;
    };
    struct TooLarge {};

    std::variant<Io, IsFolder, TooLarge> value;
};

std::string describe(const PasteFilesError& error);

/// Reads dropped files as UTF-8, or as UTF-16 after its byte-order mark, and says whether each looks like
/// text. It blocks.
Result<std::vector<FileText>, PasteFilesError> read_text_files_for_paste(std::span<const Path> files);

/// The texts one after the other, with nothing between them.
std::string join_file_texts(std::span<const FileText> files);

}  // namespace brisvane::session
