#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "brisvane/base/bytes.hpp"
#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"
#include "brisvane/platform/file_system.hpp"

namespace brisvane::platform {

/// What opening a file does with a link at the end of its path.
enum class AtLink : std::uint8_t {
    Follow,
    /// Refuses it as not a regular file, whatever it leads to. On Windows this is any name surrogate, such as
    /// a junction.
    Refuse,
};

/// An open file, without a buffer; every call blocks. Others may read, write, rename and delete the file
/// meanwhile. The calls with an offset leave the position of the others undefined.
class File {
public:
    /// Opens a regular file: a folder, a pipe or a device is refused, since its reads might never end.
    static IoResult<File> open_for_reading(const Path& path, AtLink at_link = AtLink::Follow);
    /// Opens anything but a folder for reading, a pipe or a device too: reads may wait for a writer, and
    /// need not end. Opening a named pipe waits for its writer.
    static IoResult<File> open_stream(const Path& path);
    /// Creates a file for reading and writing; it fails with `AlreadyExists` when the name is taken.
    static IoResult<File> create_new(const Path& path, Access access = Access::Default);
    /// Opens or creates a file so that every write goes to its end.
    static IoResult<File> open_for_appending(const Path& path, Access access = Access::Default);

    File(File&& other) noexcept : handle_(std::exchange(other.handle_, CLOSED)) {}
    File& operator=(File&& other) noexcept;
    ~File();

    /// Fills the buffer and tells how many bytes that took: fewer only at the end of the file.
    IoResult<std::size_t> read(MutableByteView buffer);
    IoResult<std::size_t> read_at(std::uint64_t offset, MutableByteView buffer);

    IoResult<void> write_all(ByteView bytes);
    IoResult<void> write_all_at(std::uint64_t offset, ByteView bytes);

    /// Returns once the disk holds everything written.
    IoResult<void> flush_to_disk();

    [[nodiscard]] IoResult<Metadata> metadata() const;
    [[nodiscard]] IoResult<std::uint64_t> size() const;

    /// Closes now, for those who want to hear of a write that fails only then.
    IoResult<void> close();

    /// The rest of the file as a string or a vector of bytes; nothing when it is longer than `limit`.
    template <class Buffer = std::string>
    IoResult<std::optional<Buffer>> read_to_end(std::size_t limit);

private:
    friend class TemporaryFile;

    /// A descriptor or a HANDLE.
    using Handle = std::intptr_t;
    using Offset = std::optional<std::uint64_t>;
    static constexpr Handle CLOSED = -1;

    explicit File(Handle handle) : handle_(handle) {}

    static IoResult<File> create_temporary(const Path& path, Access access);
    static IoResult<void> make_permanent(const Path& path);

    IoResult<std::size_t> read_some(Offset offset, MutableByteView buffer);
    IoResult<std::size_t> write_some(Offset offset, ByteView bytes);
    IoResult<std::size_t> read_fully(Offset offset, MutableByteView buffer);
    IoResult<void> write_fully(Offset offset, ByteView bytes);

    Handle handle_;
};

template <class Buffer>
IoResult<std::optional<Buffer>> File::read_to_end(std::size_t limit) {
    // The size is only a hint: a file can grow, and a device has none. One byte more shows the end.
    std::size_t wanted = std::min<std::uint64_t>(size().value_or(0), limit) + 1;
    Buffer content;
    for (std::size_t filled = 0; filled <= limit; wanted = std::min(wanted * 2 + 4096, limit + 1)) {
        content.resize(wanted);
        const MutableByteView room(reinterpret_cast<std::uint8_t*>(content.data()), wanted);
        filled += BRISVANE_TRY(read(room.subspan(filled)));
        if (filled < wanted) {
            content.resize(filled);
            return content;
        }
    }
    return std::nullopt;
}

/// What `File::open_for_reading` found at its path in place of a regular file, when that is why it failed: a
/// folder, a link (with `AtLink::Refuse`, whatever it leads to), or else `Other`, such as a pipe or a device.
std::optional<FileKind> kind_found_instead(const IoError& error);

/// A whole file as a string or a vector of bytes; nothing when it is longer than `limit`.
template <class Buffer = std::string>
IoResult<std::optional<Buffer>> read_whole_file(const Path& path, std::size_t limit) {
    return BRISVANE_TRY(File::open_for_reading(path)).template read_to_end<Buffer>(limit);
}

}  // namespace brisvane::platform
