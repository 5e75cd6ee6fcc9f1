#include "packed_line.hpp"

#include <algorithm>
#include <cstring>

namespace brisvane::term {
namespace {

/// Cells of one style, up to the column `end`.
struct StyleRun {
    Style style;
    std::uint32_t end = 0;
};

bool fit_in_one_byte(const std::vector<Glyph>& glyphs) {
    std::uint32_t bits = 0;
    for (const Glyph glyph : glyphs) bits |= glyph.bits();
    return bits <= 0xFF;
}

std::size_t count_runs(const std::vector<Style>& styles) {
    std::size_t runs = styles.empty() ? 0 : 1;
    for (std::size_t at = 1; at < styles.size(); ++at) runs += styles[at] != styles[at - 1] ? 1 : 0;
    return runs;
}

}  // namespace

void PackedLine::pack(Line& line) {
    line.drop_unused_attachments();
    length_ = line.length();
    wrapped_ = line.wrapped_;
    one_byte_glyphs_ = fit_in_one_byte(line.glyphs_);
    attachments_ = std::move(line.attachments_);

    const std::size_t size = glyph_bytes() + count_runs(line.styles_) * sizeof(StyleRun);
    // Growing by itself, a vector would take up to twice what it needs.
    if (size > data_.capacity()) data_ = Bytes();
    data_.resize(size);
    pack_glyphs(line.glyphs_);
    pack_styles(line.styles_);
    line.clear();
}

void PackedLine::pack_glyphs(const std::vector<Glyph>& glyphs) {
    if (one_byte_glyphs_) {
        std::ranges::transform(glyphs, data_.begin(),
                               [](Glyph glyph) { return static_cast<std::uint8_t>(glyph.bits()); });
    } else {
        std::memcpy(data_.data(), glyphs.data(), glyph_bytes());
    }
}

void PackedLine::pack_styles(const std::vector<Style>& styles) {
    std::uint8_t* out = data_.data() + glyph_bytes();
    for (std::size_t end = 1; end <= styles.size(); ++end) {
        if (end < styles.size() && styles[end] == styles[end - 1]) continue;
        const StyleRun run{styles[end - 1], static_cast<std::uint32_t>(end)};
        std::memcpy(out, &run, sizeof run);
        out += sizeof run;
    }
}

void PackedLine::unpack(Line& line) const {
    line.wrapped_ = wrapped_;
    line.attachments_ = attachments_;
    line.glyphs_.resize(length_);
    if (one_byte_glyphs_) {
        std::transform(data_.begin(), data_.begin() + length_, line.glyphs_.begin(),
                       [](std::uint8_t character) { return Glyph::narrow(character); });
    } else {
        std::memcpy(line.glyphs_.data(), data_.data(), glyph_bytes());
    }

    line.styles_.clear();
    for (std::size_t at = glyph_bytes(); at < data_.size(); at += sizeof(StyleRun)) {
        StyleRun run;
        std::memcpy(&run, &data_[at], sizeof run);
        line.styles_.resize(run.end, run.style);
    }
}

}  // namespace brisvane::term
