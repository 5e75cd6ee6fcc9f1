#pragma once

#include <concepts>
#include <cstddef>

#include "brisvane/base/bytes.hpp"

namespace brisvane {

/// Reads a binary format without ever leaving its buffer. Numbers are big-endian unless named `_le`.
///
/// A read past the end gives zero or an empty view, and so does every read after it. Read a whole
/// record, then ask `ok()` once before using any of it. A loop over a count that was read must
/// also stop when `ok()` is false.
class ByteReader {
public:
    explicit ByteReader(ByteView data) : rest_(data) {}

    std::uint8_t u8() { return big_endian<std::uint8_t>(); }
    std::uint16_t u16() { return big_endian<std::uint16_t>(); }
    std::uint32_t u32() { return big_endian<std::uint32_t>(); }
    std::uint64_t u64() { return big_endian<std::uint64_t>(); }
    std::uint16_t u16_le() { return __builtin_bswap16(u16()); }
    std::uint32_t u32_le() { return __builtin_bswap32(u32()); }

    /// The next `count` bytes, as a view into the buffer.
    ByteView bytes(std::size_t count) {
        if (count > rest_.size()) {
            ok_ = false;
            rest_ = {};
            return {};
        }
        const ByteView taken = rest_.first(count);
        rest_ = rest_.subspan(count);
        return taken;
    }

    /// A 32-bit length and that many bytes: the `string` of the SSH protocols.
    ByteView blob() { return bytes(u32()); }
    std::string_view string() { return chars_of(blob()); }

    /// What has not been read yet.
    [[nodiscard]] ByteView rest() const { return rest_; }
    /// Whether every read so far was within the buffer.
    [[nodiscard]] bool ok() const { return ok_; }
    /// Whether the buffer was read exactly to its end.
    [[nodiscard]] bool finished() const { return ok_ && rest_.empty(); }

private:
    template <std::unsigned_integral T>
    T big_endian() {
        std::uint64_t value = 0;
        for (const std::uint8_t byte : bytes(sizeof(T))) value = value << 8 | byte;
        return static_cast<T>(value);
    }

    ByteView rest_;
    bool ok_ = true;
};

/// Appends what `ByteReader` reads to a buffer of the caller's: `Bytes`, or `SecretBytes`.
template <class Buffer>
class ByteWriter {
public:
    explicit ByteWriter(Buffer& buffer) : buffer_(&buffer) {}

    ByteWriter& u8(std::uint8_t value) { return big_endian(value); }
    ByteWriter& u16(std::uint16_t value) { return big_endian(value); }
    ByteWriter& u32(std::uint32_t value) { return big_endian(value); }
    ByteWriter& u64(std::uint64_t value) { return big_endian(value); }
    ByteWriter& u16_le(std::uint16_t value) { return u16(__builtin_bswap16(value)); }
    ByteWriter& u32_le(std::uint32_t value) { return u32(__builtin_bswap32(value)); }

    ByteWriter& bytes(ByteView data) {
        buffer_->insert(buffer_->end(), data.begin(), data.end());
        return *this;
    }

    ByteWriter& blob(ByteView data) { return u32(static_cast<std::uint32_t>(data.size())).bytes(data); }
    ByteWriter& string(std::string_view text) { return blob(bytes_of(text)); }

private:
    template <std::unsigned_integral T>
    ByteWriter& big_endian(T value) {
        for (std::size_t left = sizeof(T); left > 0; --left) {
            buffer_->push_back(static_cast<std::uint8_t>(value >> (8 * (left - 1))));
        }
        return *this;
    }

    Buffer* buffer_;
};

}  // namespace brisvane
