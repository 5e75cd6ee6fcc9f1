/*
 * Reads files that are to be pasted and tells for each whether it looks like text. Each is read
 * whole, decoded to UTF-8 and classified by its extension and content. A file that does not look
 * like text is still returned, with its class, for the caller to decide about. A folder, a failed
 * read or too much content fails the whole call, and no texts come back.
 */
#include "brisvane/session/dropped_files.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/base/wire.hpp"
#include "brisvane/platform/file.hpp"

namespace brisvane::session {
namespace {

using Error = PasteFilesError;

// Lower case, without dots, and split at single spaces. Each line but the last must end in a
// space, or its last extension would merge with the first of the next line.
constexpr std::string_view EXTENSIONS_THAT_ARE_NOT_TEXT =
    "exe dll so dylib bin o obj a lib class jar war pyc wasm msi deb rpm apk app sys "
    "zip gz tgz bz2 xz zst 7z rar tar cab iso img dmg vhd vhdx vmdk "
    "pdf doc docx xls xlsx ppt pptx odt ods odp rtf png jpg jpeg gif bmp webp ico tif tiff heic psd "
    "mp3 wav flac ogg m4a aac mp4 mkv mov avi webm wmv ttf otf woff woff2 "
    "sqlite db mdb p12 pfx der keystore jks";

struct Decoded {
    std::string text;
    /// Nothing had to be replaced.
    bool clean;
};

Decoded decode_utf16(std::string_view bytes, bool big_endian) {
    std::u16string units;
    ByteReader reader(bytes_of(bytes));
    // Stops before an odd last byte. The bytes FF FE 41 00 42 give "A" and a replacement character
    // for the lone 42, and the text does not count as clean.
    while (reader.rest().size() >= 2)
        units += static_cast<char16_t>(big_endian ? reader.u16() : reader.u16_le());
    Decoded decoded{lossy_utf8_from_utf16(units), reader.finished() && utf8_from_utf16(units)};
    if (!reader.finished()) append_utf8(decoded.text, REPLACEMENT_CHARACTER);
    return decoded;
}

// A byte order mark decides the encoding and is left out of the text. Without one the bytes are
// taken as UTF-8.
Decoded decode(std::string_view bytes) {
    if (bytes.starts_with("\xFE\xFF")) return decode_utf16(bytes.substr(2), true);
    if (bytes.starts_with("\xFF\xFE")) return decode_utf16(bytes.substr(2), false);
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return {lossy_utf8(bytes), is_valid_utf8(bytes)};
}

// Tab, line feed, form feed and carriage return are usual in text; other control characters, such
// as NUL or escape, mark the content as binary.
bool is_binary_control(char32_t character) {
    return is_control(character) && !std::u32string_view(U"\t\n\f\r").contains(character);
}

FileTextClass classify(const Path& path, const Decoded& content) {
    const std::string extension = to_ascii_lower(display_path(path.extension()));
    // The name is judged first, so a .pdf full of plain text is still NotTextName. The check for
    // an empty extension must come before substr(1), which would throw on an empty string.
    if (!extension.empty() &&
        std::ranges::count(split(EXTENSIONS_THAT_ARE_NOT_TEXT, ' '), extension.substr(1)) > 0) {
        return FileTextClass::NotTextName;
    }
    return content.clean && !contains_character(content.text, is_binary_control)
               ? FileTextClass::Text
               : FileTextClass::NotTextContent;
}

}  // namespace

std::string describe(const PasteFilesError& error) {
    return match(
        error.value,
        [](const Error::Io& e) { return fmt::format("{}: {}", display_path(e.path), describe(e.error)); },
        [](const Error::IsFolder& e) {
            return display_path(e.path) + " is a folder: only files can be pasted.";
        },
        [](Error::TooLarge) {
            return fmt::format("The files are larger than {} KiB together.", MAX_PASTED_FILE_BYTES >> 10);
        });
}

Result<std::vector<FileText>, PasteFilesError> read_text_files_for_paste(std::span<const Path> files) {
    std::vector<FileText> texts;
    // What is left of the limit that all files share. Each read may take no more than this, so the
    // subtraction below cannot go under zero.
    std::size_t budget = MAX_PASTED_FILE_BYTES;
    for (const Path& path : files) {
        if (const auto found = platform::link_metadata(path);
            found && found->kind == platform::FileKind::Folder) {
            return fail(Error{Error::IsFolder{path}});
        }
        const auto bytes = platform::read_whole_file(path, budget);
        if (!bytes) return fail(Error{Error::Io{path, bytes.error()}});
        // The read itself succeeded, but the file is larger than the remaining budget.
        if (!*bytes) return fail(Error{Error::TooLarge{}});
        budget -= (*bytes)->size();
        const Decoded content = decode(**bytes);
        texts.push_back({path, content.text, classify(path, content)});
    }
    return texts;
}

// Puts nothing between the texts: "a" and "b" give "ab".
std::string join_file_texts(std::span<const FileText> files) {
    std::string text;
    for (const FileText& file : files) text += file.text;
    return text;
}

}  // namespace brisvane::session
