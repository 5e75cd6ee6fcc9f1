#pragma once

#include <cstdint>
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
    /// Writes the glyphs a byte each when they fit in one, else whole, and tells whether they fit.
    static bool pack_glyphs(const std::vector<Glyph>& glyphs, std::uint8_t* out);

    /// The glyphs, then the runs of styles.
    Bytes data_;
    std::vector<Attachment> attachments_;
    int length_ = 0;
    bool one_byte_glyphs_ = true;
    bool wrapped_ = false;
};

}  // namespace brisvane::term
