#include "packed_line.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "glyph_groups.hpp"

namespace brisvane::term {
namespace {

// Each run of one style is a header byte, what changed since the run before it (the first follows the
// default style), and its length. A line whose every cell has a colour of its own thus takes a few bytes a
// cell rather than a whole style.

/// How a colour is written: not at all when it is as before, else by the bytes that its kind needs.
enum class ColorForm : std::uint8_t { Same, Default, Basic, Indexed, Direct, Whole };

constexpr unsigned COLOR_FORM_BITS = 3;
constexpr unsigned FOREGROUND_SHIFT = 0;
constexpr unsigned BACKGROUND_SHIFT = COLOR_FORM_BITS;
/// The underline, its colour and the attributes follow, whole.
constexpr std::uint8_t REST_CHANGED = 1U << 6;
/// The run is one cell long, and no length follows.
constexpr std::uint8_t SINGLE_CELL = 1U << 7;

std::uint32_t bits_of(Color color) {
    return std::bit_cast<std::uint32_t>(color);
}

ColorForm form_of(Color color, Color before) {
    static_assert(std::to_underlying(ColorForm::Default) == std::to_underlying(Color::Kind::Default) + 1 &&
                  std::to_underlying(ColorForm::Basic) == std::to_underlying(Color::Kind::Basic) + 1 &&
                  std::to_underlying(ColorForm::Indexed) == std::to_underlying(Color::Kind::Indexed) + 1 &&
                  std::to_underlying(ColorForm::Direct) == std::to_underlying(Color::Kind::Direct) + 1);
    const std::uint32_t bits = bits_of(color);
    // Worked out without a branch, as the kinds of the colours in a line follow no pattern.
    const std::uint32_t kind = bits >> 24;
    const std::uint32_t value = bits & 0xFF'FFFF;
    const bool fits = (kind == 0 && value == 0) || (kind - 1 <= 1 && value <= 0xFF) || kind == 3;
    const auto form = static_cast<ColorForm>(fits ? kind + 1 : std::to_underlying(ColorForm::Whole));
    return bits == bits_of(before) ? ColorForm::Same : form;
}

/// The bytes that follow the header for a colour of each form, from a table rather than a switch, as the
/// forms in a line follow no pattern.
constexpr std::array<int, 6> VALUE_BYTES{0, 0, 1, 1, 3, 4};

int value_bytes(ColorForm form) {
    static_assert(std::to_underlying(ColorForm::Whole) + 1 == VALUE_BYTES.size());
    return VALUE_BYTES[std::to_underlying(form)];
}

/// The most that `encode_runs` writes for one run: a header, both colours whole, the rest and a length of
/// up to 21 bits.
constexpr std::size_t MAX_RUN_BYTES = 1 + 4 + 4 + 6 + 3;
/// What a writer may write beyond its last byte.
constexpr std::size_t SLACK_BYTES = 3;

/// Writes the runs where there is known to be room for them; the counterpart of `RunReader`.
class RunWriter {
public:
    explicit RunWriter(std::uint8_t* at) : at_(at) {}

    [[nodiscard]] std::uint8_t* position() const { return at_; }
    void put(std::uint8_t byte) { *at_++ = byte; }
    /// The lowest `bytes` bytes of a value, lowest first. All four are written, so there must be room for
    /// them, but only `bytes` are kept.
    void put(std::uint32_t value, int bytes) {
        static_assert(std::endian::native == std::endian::little);
        std::memcpy(at_, &value, sizeof value);
        at_ += bytes;
    }

private:
    std::uint8_t* at_;
};

/// The underline, its colour and the attributes, which are written together.
std::uint64_t rest_of(const Style& style) {
    static_assert(offsetof(Style, underline_color) == 8 && sizeof(Style) == 16);
    std::uint64_t rest = 0;
    std::memcpy(&rest, reinterpret_cast<const unsigned char*>(&style) + offsetof(Style, underline_color),
                sizeof rest);
    return rest;
}

/// Writes one run, of `length` cells of `style`, after a run of `before`.
void encode_run(const Style& style, std::size_t length, const Style& before, RunWriter& out) {
    const ColorForm foreground = form_of(style.foreground, before.foreground);
    const ColorForm background = form_of(style.background, before.background);
    const bool rest_changed = rest_of(style) != rest_of(before);
    out.put(static_cast<std::uint8_t>(std::to_underlying(foreground) << FOREGROUND_SHIFT |
                                      std::to_underlying(background) << BACKGROUND_SHIFT |
                                      (rest_changed ? REST_CHANGED : 0) | (length == 1 ? SINGLE_CELL : 0)));
    out.put(bits_of(style.foreground), value_bytes(foreground));
    out.put(bits_of(style.background), value_bytes(background));
    if (rest_changed) {
        out.put(bits_of(style.underline_color), 4);
        out.put(std::to_underlying(style.underline));
        out.put(style.attributes);
    }
    if (length > 1) {
        // Seven bits at a time, lowest first; the top bit says that more follow. Most runs take one byte.
        std::size_t rest = length;
        for (; rest > 0x7F; rest >>= 7) out.put(static_cast<std::uint8_t>((rest & 0x7F) | 0x80));
        out.put(static_cast<std::uint8_t>(rest));
    }
}

/// Writes a line's runs, which take at most `MAX_RUN_BYTES` each.
void encode_runs(std::span<const StyleRun> runs, RunWriter& out) {
    Style before;
    int begin = 0;
    for (const StyleRun& run : runs) {
        const Style style = run.style();
        encode_run(style, static_cast<std::size_t>(run.end() - begin), before, out);
        before = style;
        begin = run.end();
    }
}

/// Reads what `encode_runs` wrote.
class RunReader {
public:
    explicit RunReader(ByteView bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    [[nodiscard]] bool done() const { return at_ == end_; }

    /// The next run's style, which `style` held before, and its length.
    std::size_t next(Style& style) {
        const std::uint8_t header = *at_++;
        read_color(style.foreground, form_at(header, FOREGROUND_SHIFT));
        read_color(style.background, form_at(header, BACKGROUND_SHIFT));
        if ((header & REST_CHANGED) != 0) {
            style.underline_color = std::bit_cast<Color>(value(4));
            style.underline = static_cast<UnderlineKind>(*at_++);
            style.attributes = *at_++;
        }
        if ((header & SINGLE_CELL) != 0) return 1;
        std::size_t length = 0;
        for (unsigned shift = 0;; shift += 7) {
            const std::uint8_t byte = *at_++;
            length |= static_cast<std::size_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return length;
        }
    }

private:
    static ColorForm form_at(std::uint8_t header, unsigned shift) {
        return static_cast<ColorForm>(header >> shift & ((1U << COLOR_FORM_BITS) - 1));
    }

    std::uint32_t value(int bytes) {
        std::uint32_t value = 0;
        for (int place = 0; place < bytes; ++place) value |= static_cast<std::uint32_t>(*at_++) << 8 * place;
        return value;
    }

    void read_color(Color& color, ColorForm form) {
        switch (form) {
            case ColorForm::Same: return;
            case ColorForm::Default: color = Color(); return;
            case ColorForm::Basic: color = Color::basic(*at_++); return;
            case ColorForm::Indexed: color = Color::indexed(*at_++); return;
            case ColorForm::Direct:
                color = std::bit_cast<Color>(value(3) | bits_of(Color::direct(0, 0, 0)));
                return;
            case ColorForm::Whole: color = std::bit_cast<Color>(value(4)); return;
        }
    }

    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

}  // namespace

void PackedLine::pack(Line& line) {
    line.settle();
    line.drop_unused_attachments();
    length_ = line.length();
    wrapped_ = line.wrapped_;
    // The line takes this one's old attachments, which clearing it lets go of, and keeps their memory.
    attachments_.swap(line.attachments_);

    // The runs are written to a scratch buffer sized for the worst case first, as their size is known only
    // then. It only grows, so it is never cleared. Plain text has no runs.
    thread_local Bytes scratch;
    std::size_t run_bytes = 0;
    if (!line.runs_.empty()) {
        const std::size_t most = line.runs_.size() * MAX_RUN_BYTES + SLACK_BYTES;
        if (scratch.size() < most) scratch.resize(most);
        RunWriter out(scratch.data());
        encode_runs(line.runs_, out);
        run_bytes = static_cast<std::size_t>(out.position() - scratch.data());
    }

    const std::size_t glyphs = line.glyphs_.size();
    // Room for the glyphs a byte each, and for the runs. Should they not fit in a byte, they are few (wide
    // characters, marks, pictures) and written again whole.
    std::uint8_t* out = make_room(glyphs + run_bytes);
    one_byte_glyphs_ = pack_glyphs(line.glyphs_, out);
    if (!one_byte_glyphs_) {
        out = make_room(glyph_bytes() + run_bytes);
        std::memcpy(out, line.glyphs_.data(), glyph_bytes());
    }
    if (run_bytes > 0) std::memcpy(out + glyph_bytes(), scratch.data(), run_bytes);
    size_ = static_cast<std::uint32_t>(glyph_bytes() + run_bytes);
    line.clear();
}

std::uint8_t* PackedLine::make_room(std::size_t size) {
    if (size > capacity_) {
        data_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        capacity_ = static_cast<std::uint32_t>(size);
    }
    return data_.get();
}

bool PackedLine::pack_glyphs(std::span<const Glyph> glyphs, std::uint8_t* out) {
    const std::size_t count = glyphs.size();
    if (count < GROUP_SIZE) {
        std::uint32_t bits = 0;
        for (std::size_t at = 0; at < count; ++at) {
            bits |= glyphs[at].bits();
            out[at] = static_cast<std::uint8_t>(glyphs[at].bits());
        }
        return bits <= 0xFF;
    }
    EightGlyphs bits{};
    for_each_group(count, [&](std::size_t at) {
        EightGlyphs codes;
        std::memcpy(&codes, glyphs.data() + at, sizeof codes);
        bits |= codes;
        const EightBytes bytes = __builtin_convertvector(codes, EightBytes);
        std::memcpy(out + at, &bytes, sizeof bytes);
    });
    std::uint32_t all = 0;
    for (std::size_t lane = 0; lane < GROUP_SIZE; ++lane) all |= bits[lane];
    return all <= 0xFF;
}

void PackedLine::unpack(Line& line) const {
    line.wrapped_ = wrapped_;
    line.attachments_ = attachments_;
    line.glyphs_.clear();
    const std::span<Glyph> cells = line.glyphs_.extend(length_);
    if (one_byte_glyphs_) {
        std::transform(data_.get(), data_.get() + length_, cells.begin(),
                       [](std::uint8_t character) { return Glyph::narrow(character); });
    } else {
        std::memcpy(cells.data(), data_.get(), glyph_bytes());
    }

    // Packing writes no run past the line's end; one that went past would be cut there.
    line.settle();
    auto& runs = line.runs_;
    runs.clear();
    int end = 0;
    Style style;
    for (RunReader reader(ByteView(data_.get(), size_).subspan(glyph_bytes()));
         !reader.done() && end < length_;) {
        end += static_cast<int>(std::min<std::size_t>(reader.next(style), length_ - end));
        runs.push_back({style, end});
    }
}

}  // namespace brisvane::term
