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

/// How a colour is written: not at all when it is as before, else by the bytes that its kind needs. A
/// colour's value always fits its kind (style.hpp), so its form is its kind's, one further on.
enum class ColorForm : std::uint8_t { Same, Default, Basic, Indexed, Direct };

constexpr unsigned COLOR_FORM_BITS = 3;
constexpr unsigned FOREGROUND_SHIFT = 0;
constexpr unsigned BACKGROUND_SHIFT = COLOR_FORM_BITS;
/// The underline, its colour and the attributes follow, whole.
constexpr std::uint8_t REST_CHANGED = 1U << 6;
/// The run is one cell long, and no length follows.
constexpr std::uint8_t SINGLE_CELL = 1U << 7;

static_assert(std::to_underlying(ColorForm::Default) == std::to_underlying(Color::Kind::Default) + 1 &&
              std::to_underlying(ColorForm::Basic) == std::to_underlying(Color::Kind::Basic) + 1 &&
              std::to_underlying(ColorForm::Indexed) == std::to_underlying(Color::Kind::Indexed) + 1 &&
              std::to_underlying(ColorForm::Direct) == std::to_underlying(Color::Kind::Direct) + 1);

/// The bytes that follow the header for a colour of each form, from a table rather than a switch, as the
/// forms in a line follow no pattern.
constexpr std::array<std::uint8_t, 5> VALUE_BYTES{0, 0, 1, 1, 3};

/// The bytes of the rest that are kept: the underline's colour, its kind and the attributes.
constexpr unsigned REST_BYTES = 6;
/// The most that `encode_runs` writes for one run: a header, both colours, the rest and a length of up to 21
/// bits. Each part is written as a whole word, of which only the bytes it needs are kept, and the next part
/// written over the others, which never reaches past the most.
constexpr std::size_t MAX_RUN_BYTES = 1 + 3 + 3 + REST_BYTES + 3;

/// Writes a word's lowest bytes at `out`, lowest first, and returns where the kept ones end.
template <class Word>
std::uint8_t* put(std::uint8_t* out, Word word, unsigned kept) {
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(out, &word, sizeof word);
    return out + kept;
}

/// Writes a line's runs where there is room for `MAX_RUN_BYTES` each, and returns where they end. Each is
/// written as what changed since the one before, which for the first is the default style. Every run changes
/// something, so each part is chosen and placed without a branch: their changes follow no pattern. Kept
/// apart, so that lines without runs do not pay for the registers that it takes.
[[gnu::noinline]] std::uint8_t* encode_runs(std::span<const StyleRun> runs, std::uint8_t* out) {
    // A run is a style's two words, the colours and then the rest, whose highest two bytes are its end.
    static_assert(sizeof(StyleRun) == 2 * sizeof(std::uint64_t) && offsetof(Style, underline_color) == 8);
    constexpr std::uint64_t REST = (std::uint64_t{1} << 8 * REST_BYTES) - 1;
    constexpr unsigned KIND_SHIFT = 24;
    // There are four, and a header has room for no more.
    constexpr unsigned KINDS = 3;
    std::uint32_t foreground_before = 0;
    std::uint32_t background_before = 0;
    std::uint64_t rest_before = 0;
    unsigned begin = 0;
    for (const StyleRun& run : runs) {
        std::array<std::uint64_t, 2> words;
        std::memcpy(words.data(), &run, sizeof words);
        const auto foreground = static_cast<std::uint32_t>(words[0]);
        const auto background = static_cast<std::uint32_t>(words[0] >> 32);
        const unsigned foreground_form =
            foreground == foreground_before ? 0 : (foreground >> KIND_SHIFT & KINDS) + 1;
        const unsigned background_form =
            background == background_before ? 0 : (background >> KIND_SHIFT & KINDS) + 1;
        const std::uint64_t rest = words[1] & REST;
        const bool rest_changed = rest != rest_before;
        const auto end = static_cast<unsigned>(words[1] >> 8 * REST_BYTES);
        const unsigned length = end - begin;

        *out = static_cast<std::uint8_t>(foreground_form << FOREGROUND_SHIFT |
                                         background_form << BACKGROUND_SHIFT |
                                         (rest_changed ? REST_CHANGED : 0) | (length == 1 ? SINGLE_CELL : 0));
        out = put(out + 1, foreground, VALUE_BYTES[foreground_form]);
        out = put(out, background, VALUE_BYTES[background_form]);
        out = put(out, rest, rest_changed ? REST_BYTES : 0);
        // Seven bits at a time, lowest first; the top bit says that more follow. Nearly every run takes one
        // byte, which a run of one cell leaves out.
        if (length > 0x7F) [[unlikely]] {
            unsigned left = length;
            for (; left > 0x7F; left >>= 7) *out++ = static_cast<std::uint8_t>((left & 0x7F) | 0x80);
            *out++ = static_cast<std::uint8_t>(left);
        } else {
            *out = static_cast<std::uint8_t>(length);
            out += length == 1 ? 0 : 1;
        }
        foreground_before = foreground;
        background_before = background;
        rest_before = rest;
        begin = end;
    }
    return out;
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
                color = std::bit_cast<Color>(value(3) | std::bit_cast<std::uint32_t>(Color::direct(0, 0, 0)));
                return;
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
        const std::size_t most = line.runs_.size() * MAX_RUN_BYTES;
        if (scratch.size() < most) scratch.resize(most);
        run_bytes = static_cast<std::size_t>(encode_runs(line.runs_, scratch.data()) - scratch.data());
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
        runs.push_back(StyleRun(style, end));
    }
}

}  // namespace brisvane::term
