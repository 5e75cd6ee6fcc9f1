#pragma once

#include <cstddef>
#include <cstdint>

namespace brisvane::term {

/// What a cell holds, in four bytes. What does not fit is an attachment of the cell's line.
class Glyph {
public:
    enum class Kind : std::uint8_t {
        /// One character, or nothing. For a narrow one the glyph's bits are simply its code point.
        Character,
        /// A character with combining marks, which is an attachment.
        Cluster,
        /// The second cell of a wide character.
        Spacer,
        /// The last cell of a line, left over because a wide character did not fit. It is no part of the
        /// text.
        Gap,
        /// One cell of a picture, whose row is an attachment.
        Tile,
    };

    static constexpr int MAX_TILE_COLUMNS = 1 << 10;

    /// An empty cell.
    Glyph() = default;
    static Glyph narrow(char32_t character) { return {Kind::Character, character}; }
    static Glyph wide(char32_t character) { return {Kind::Character, character | WIDE}; }
    static Glyph spacer() { return {Kind::Spacer, 0}; }
    static Glyph gap() { return {Kind::Gap, 0}; }
    static Glyph tile(std::size_t attachment, int column) {
        return Glyph(Kind::Tile, column << TILE_COLUMN_SHIFT).with_attachment(attachment);
    }

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(bits_ >> KIND_SHIFT); }
    [[nodiscard]] bool is_empty() const { return bits_ == 0; }
    [[nodiscard]] bool is_wide() const { return (bits_ & WIDE) != 0; }
    [[nodiscard]] bool is_spacer() const { return kind() == Kind::Spacer; }
    [[nodiscard]] bool has_attachment() const { return kind() == Kind::Cluster || kind() == Kind::Tile; }
    [[nodiscard]] std::uint32_t bits() const { return bits_; }

    [[nodiscard]] char32_t character() const { return bits_ & (WIDE - 1); }
    [[nodiscard]] std::size_t attachment() const { return bits_ & ATTACHMENT_MASK; }
    [[nodiscard]] int tile_column() const { return static_cast<int>(character() >> TILE_COLUMN_SHIFT); }

    /// A cluster of this character's width.
    [[nodiscard]] Glyph as_cluster(std::size_t attachment) const {
        return Glyph(Kind::Cluster, bits_ & WIDE).with_attachment(attachment);
    }
    [[nodiscard]] Glyph with_attachment(std::size_t attachment) const {
        return {kind(), (bits_ & ~ATTACHMENT_MASK) | static_cast<std::uint32_t>(attachment)};
    }

private:
    /// A line has at most 65,535 cells, and keeps little more than two attachments for each.
    static constexpr int TILE_COLUMN_SHIFT = 18;
    static constexpr std::uint32_t ATTACHMENT_MASK = (1U << TILE_COLUMN_SHIFT) - 1;
    static constexpr std::uint32_t WIDE = 1U << 28;
    static constexpr int KIND_SHIFT = 29;

    Glyph(Kind kind, std::uint32_t value) : bits_(static_cast<std::uint32_t>(kind) << KIND_SHIFT | value) {}

    std::uint32_t bits_ = 0;
};

}  // namespace brisvane::term
