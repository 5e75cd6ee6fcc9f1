#pragma once

#include <memory>

#include "brisvane/base/async/task.hpp"
#include "brisvane/base/bytes.hpp"
#include "brisvane/base/io_error.hpp"

namespace brisvane {

/// Bytes in both directions: a TCP connection, an SSH channel, a pipe. It lives on one strand, where
/// one task may read while another writes. Dropping it closes it.
///
/// A `read_some` or `write_some` that is cancelled has moved no bytes.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    /// Waits for at least one byte and gives the number read; 0 at the end of the stream.
    virtual Task<IoResult<std::size_t>> read_some(MutableByteView buffer) = 0;
    /// Waits for room for at least one byte and gives the number written.
    virtual Task<IoResult<std::size_t>> write_some(ByteView data) = 0;
    /// Tells the other side that nothing more will be written. Reading goes on.
    virtual Task<IoResult<void>> shutdown_write() = 0;

    /// Writes all of `data`. When cancelled, any part of it may have been written.
    Task<IoResult<void>> write_all(ByteView data);
    /// Fills the buffer; an earlier end is `UnexpectedEof`. When cancelled, what was read is lost.
    Task<IoResult<void>> read_exact(MutableByteView buffer);
};

/// Two streams joined back to back in memory, each way holding at most `capacity` bytes.
std::pair<std::unique_ptr<ByteStream>, std::unique_ptr<ByteStream>> stream_pair(std::size_t capacity = 65536);

}  // namespace brisvane
