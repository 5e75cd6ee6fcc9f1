#include "brisvane/platform/file.hpp"

#include <tuple>

namespace brisvane::platform {

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        std::ignore = close();
        handle_ = std::exchange(other.handle_, CLOSED);
    }
    return *this;
}

File::~File() {
    std::ignore = close();
}

std::optional<FileKind> kind_found_instead(const IoError& error) {
    // As `check_regular` words them.
    if (error.kind == IoErrorKind::IsADirectory && error.message == IS_A_FOLDER_TEXT) return FileKind::Folder;
    if (error.kind != IoErrorKind::InvalidInput) return std::nullopt;
    if (error.message == IS_A_LINK_TEXT) return FileKind::Link;
    if (error.message == NOT_A_REGULAR_FILE_TEXT) return FileKind::Other;
    return std::nullopt;
}

IoResult<std::size_t> File::read(MutableByteView buffer) {
    return read_fully(std::nullopt, buffer);
}

IoResult<std::size_t> File::read_at(std::uint64_t offset, MutableByteView buffer) {
    return read_fully(offset, buffer);
}

IoResult<void> File::write_all(ByteView bytes) {
    return write_fully(std::nullopt, bytes);
}

IoResult<void> File::write_all_at(std::uint64_t offset, ByteView bytes) {
    return write_fully(offset, bytes);
}

IoResult<std::uint64_t> File::size() const {
    return BRISVANE_TRY(metadata()).size;
}

IoResult<std::size_t> File::read_fully(Offset offset, MutableByteView buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const std::size_t count = BRISVANE_TRY(read_some(offset, buffer.subspan(filled)));
        if (count == 0) break;
        filled += count;
        if (offset) *offset += count;
    }
    return filled;
}

IoResult<void> File::write_fully(Offset offset, ByteView bytes) {
    while (!bytes.empty()) {
        const std::size_t count = BRISVANE_TRY(write_some(offset, bytes));
        if (count == 0) return fail(IoError{IoErrorKind::Other, std::string(SHORT_WRITE_TEXT)});
        bytes = bytes.subspan(count);
        if (offset) *offset += count;
    }
    return {};
}

}  // namespace brisvane::platform
