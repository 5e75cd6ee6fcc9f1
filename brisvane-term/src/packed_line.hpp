#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "brisvane/base/bytes.hpp"
#include "line.hpp"

namespace brisvane::term {

/// A line as the history keeps it: a byte a character where that is enough, and one style for each run.
class PackedLine {
public:
    /// Takes over a line's content, reusing this one's memory, and leaves the line empty.
    void pack(Line& line);
    /// Replaces the content of `line`.
    void unpack(Line& line) const;

    [[nodiscard]] int length() const { return length_; }
    [[nodiscard]] bool is_wrapped() const { return wrapped_; }
    void end_wrapping() { wrapped_ = false; }

private:
    [[nodiscard]] std::size_t glyph_bytes() const { return length_ * (one_byte_glyphs_ ? 1 : sizeof(Glyph)); }
    /// Writes the glyphs a byte each, and tells whether they fit in one.
    static bool pack_glyphs(std::span<const Glyph> glyphs, std::uint8_t* out);

    /// Makes room for `size` bytes, keeping none of what was there.
    std::uint8_t* make_room(std::size_t size);

    /// The glyphs, then the runs of styles. Not a vector, whose resizing would clear what packing then
    /// overwrites; its memory is kept from line to line.
    std::unique_ptr<std::uint8_t[]> data_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
    std::vector<Attachment> attachments_;
    int length_ = 0;
    bool one_byte_glyphs_ = true;
    bool wrapped_ = false;
};

}  // namespace brisvane::term
