/*
 * Draws line and block characters as alpha in a blank white image of the cell's size. Lines are
 * looked up as four arms, which are painted as straight bars, bent into a curve or cut into
 * dashes; diagonals are stroked by distance, and blocks are filled in eighths of the cell.
 * Painting with alpha 0 erases, so the order of the steps matters. A painter serves for one
 * character, as its image is moved out at the end.
 */
#include "text/box_drawing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace brisvane::ui::detail {
namespace {

constexpr char32_t FIRST_LINE = 0x2500;
constexpr char32_t FIRST_BLOCK = 0x2580;
constexpr char32_t LAST_BLOCK = 0x259F;

/// Each line character's arms to the left, right, top and bottom: none, light, heavy or double.
constexpr std::string_view ARMS =
    "1100 2200 0011 0022 1100 2200 0011 0022 1100 2200 0011 0022 0101 0201 0102 0202 "   // ─
    "1001 2001 1002 2002 0110 0210 0120 0220 1010 2010 1020 2020 0111 0211 0121 0112 "   // ┐
    "0122 0221 0212 0222 1011 2011 1021 1012 1022 2021 2012 2022 1101 2101 1201 2201 "   // ┠
    "1102 2102 1202 2202 1110 2110 1210 2210 1120 2120 1220 2220 1111 2111 1211 2211 "   // ┰
    "1121 1112 1122 2121 1221 2112 1212 2221 2212 2122 1222 2222 1100 2200 0011 0022 "   // ╀
    "3300 0033 0301 0103 0303 3001 1003 3003 0310 0130 0330 3010 1030 3030 0311 0133 "   // ═
    "0333 3011 1033 3033 3301 1103 3303 3310 1130 3330 3311 1133 3333 0101 1001 1010 "   // ╠
    "0110 0000 0000 0000 1000 0010 0100 0001 2000 0020 0200 0002 1200 0012 2100 0021 ";  // ╰
// Also the thickness in light lines: a line, a gap and a line.
constexpr int DOUBLE = 3;

/// The quarters of U+2596 to U+259F: 1 upper left, 2 upper right, 4 lower left, 8 lower right.
constexpr std::array QUARTERS{4, 8, 1, 13, 9, 7, 11, 2, 6, 14};

// Half open: `end` is the first pixel after the span.
struct Span {
    int begin;
    int end;
};

// An odd pixel left over goes after the span: 1 in 8 gives 3 to 4. A thickness above the length
// gives a negative begin, which `fill` cuts off.
Span centered(int length, int thickness) {
    const int begin = (length - thickness) / 2;
    return {begin, begin + thickness};
}

class BoxPainter {
public:
    // A light line is about an eighth of the width, but at least a pixel: 1 at a width of 8, 2 at
    // 16. Upright and level lines share it.
    explicit BoxPainter(PixelSize cell)
        : image_(GlyphImage::blank(cell)), cell_(cell), light_(std::max(1, (cell.width + 3) / 8)) {}

    GlyphImage finish() { return std::move(image_); }

    void lines(char32_t character) {
        // Four digits and a space make an entry, so U+2502 reads from 10 and gets "0011", an
        // upright line.
        const std::string_view digits = ARMS.substr(std::size_t{character - FIRST_LINE} * 5, 4);
        std::ranges::transform(digits, arms_.begin(), [](char digit) { return digit - '0'; });
        // Corners have arms in the table too, which tell the curve where to go. The diagonals have
        // none there.
        if (character >= U'╭' && character <= U'╰') {
            rounded_corner();
        } else if (character >= U'╱' && character <= U'╳') {
            diagonals(character != U'╲', character != U'╱');
        } else {
            straight_arms();
            // Dashed characters are whole lines in the table, so they are painted first and cut
            // afterwards.
            if (character >= U'┄' && character <= U'┋') cut_into_dashes(character < U'┈' ? 3 : 4);
            if (character >= U'╌' && character <= U'╏') cut_into_dashes(2);
        }
    }

    void block(char32_t character) {
        // The distance in code points from `zero`, which the runs of blocks use as their size. ▃
        // is 3 after ▀ and fills rows 5 to 8; ▉ is 1 after █ and fills columns 0 to 7.
        const auto eighths = [character](char32_t zero) {
            return static_cast<int>(character) - static_cast<int>(zero);
        };
        if (character == U'▀') {
            fill_eighths({0, 8}, {0, 4});
        } else if (character <= U'█') {
            // The tests follow the order of the code points, so each relies on those before it to
            // have taken the lower characters.
            fill_eighths({0, 8}, {8 - eighths(U'▀'), 8});
        } else if (character <= U'▏') {
            fill_eighths({0, 8 - eighths(U'█')}, {0, 8});
        } else if (character == U'▐') {
            fill_eighths({4, 8}, {0, 8});
        } else if (character <= U'▓') {
            // The three shades have an alpha of 64, 128 and 192.
            fill({0, cell_.width}, {0, cell_.height}, static_cast<std::uint8_t>(64 * eighths(U'▐')));
        } else if (character == U'▔') {
            fill_eighths({0, 8}, {0, 1});
        } else if (character == U'▕') {
            fill_eighths({7, 8}, {0, 8});
        } else {
            // Bit 0 of the quarter's number is its column and bit 1 its row. ▚ has 9, which is 1
            // and 8: upper left and lower right.
            for (int quarter = 0; quarter < 4; ++quarter) {
                if ((QUARTERS.at(character - U'▖') >> quarter & 1) == 0) continue;
                const int x = quarter % 2 * 4;
                const int y = quarter / 2 * 4;
                fill_eighths({x, x + 4}, {y, y + 4});
            }
        }
    }

private:
    // Replaces the alpha instead of blending, so that 0 can erase. Spans may reach outside the
    // cell.
    void fill(Span columns, Span rows, std::uint8_t alpha = 255) {
        for (int y = std::max(0, rows.begin); y < std::min(rows.end, cell_.height); ++y) {
            for (int x = std::max(0, columns.begin); x < std::min(columns.end, cell_.width); ++x)
                image_.alpha(x, y) = alpha;
        }
    }

    void fill_eighths(Span columns, Span rows) {
        const auto pixels = [](Span span, int length) {
            // Both edges round alike, so blocks that share an edge meet without a gap or overlap:
            // at a height of 17, ▀ fills 0 to 9 and ▄ 9 to 17.
            return Span{(span.begin * length + 4) / 8, (span.end * length + 4) / 8};
        };
        fill(pixels(columns, cell_.width), pixels(rows, cell_.height));
    }

    /// Paints an arm from its edge of the cell across a band of `reach` in the middle. A negative reach
    /// stops before the band.
    void arm(std::size_t side, int thickness, int reach, std::uint8_t alpha) {
        const bool level = side < 2;
        const int length = level ? cell_.width : cell_.height;
        Span band = centered(length, std::abs(reach));
        // Swapping the ends makes either kind of arm stop at the near side of the band. With a
        // width of 8 and a reach of 2 the band is 3 to 5, so the left arm covers 0 to 5, or 0 to 3
        // if the reach is -2.
        if (reach < 0) std::swap(band.begin, band.end);
        const Span along = side % 2 == 0 ? Span{0, band.end} : Span{band.begin, length};
        const Span across = centered(level ? cell_.height : cell_.width, thickness);
        fill(level ? along : across, level ? across : along, alpha);
    }

    // The heaviest arm at right angles to this side, whose thickness an arm has to cross to close
    // the corner.
    [[nodiscard]] int crossing(std::size_t side) const {
        return side < 2 ? std::max(arms_[2], arms_[3]) : std::max(arms_[0], arms_[1]);
    }

    /// A double line is a thick one with its middle taken out.
    void straight_arms() {
        // All arms are painted before any middle is taken out, or a later arm would fill the gap
        // again. The least reach is a light line, so that opposite arms meet where nothing crosses
        // them.
        for (std::size_t side = 0; side < 4; ++side) {
            if (arms_.at(side) > 0)
                arm(side, arms_.at(side) * light_, std::max(1, crossing(side)) * light_, 255);
        }
        for (std::size_t side = 0; side < 4; ++side) {
            // The gap stops short of a single line that passes through or closes the end, as in ╪
            // and ╞, to leave that line whole. In ╤ it runs on, because the single line only hangs
            // from the lower of the two. `side ^ 1` is the opposite side.
            const bool ends_at_single =
                crossing(side) == 1 && (arms_.at(side ^ 1) == 0 || std::ranges::count(arms_, 1) == 2);
            if (arms_.at(side) == DOUBLE) arm(side, light_, ends_at_single ? -light_ : light_, 0);
        }
    }

    void cut_into_dashes(int count) {
        const bool level = arms_[0] > 0;
        const int length = level ? cell_.width : cell_.height;
        for (int dash = 1; dash <= count; ++dash) {
            const int end = dash * length / count;
            // Each gap ends its dash, so the pattern carries on in the next cell: a width of 12
            // with 3 dashes loses columns 3, 7 and 11.
            const Span gap{end - std::max(1, length / count / 3), end};
            fill(level ? gap : Span{0, cell_.width}, level ? Span{0, cell_.height} : gap, 0);
        }
    }

    /// Paints a light line through the places where `distance` is zero.
    template <class Distance>
    void stroke(Distance distance) {
        for (int y = 0; y < cell_.height; ++y) {
            for (int x = 0; x < cell_.width; ++x) {
                const double coverage =
                    std::clamp(light_ / 2.0 + 0.5 - std::abs(distance(x + 0.5, y + 0.5)), 0.0, 1.0);
                // The larger value wins, so the second stroke of ╳ does not erase the first.
                image_.alpha(x, y) = std::max(image_.alpha(x, y), static_cast<std::uint8_t>(coverage * 255));
            }
        }
    }

    void rounded_corner() {
        // Taken from the same span as a straight arm, so that the curve meets the lines of the
        // cells beside it.
        const double middle_x = centered(cell_.width, light_).begin + light_ / 2.0;
        const double middle_y = centered(cell_.height, light_).begin + light_ / 2.0;
        const double radius = std::min(cell_.width, cell_.height) / 2.0 - 0.5;
        stroke([&](double x, double y) {
            // Measured from the centre of the curve, towards the corner that it cuts off.
            const double u = radius - (arms_[1] > 0 ? x - middle_x : middle_x - x);
            const double v = radius - (arms_[3] > 0 ? y - middle_y : middle_y - y);
            // Where both are positive this is the distance from the circle. Beyond the curve the
            // larger one leaves a straight line along the middle of the cell, out to the edge.
            return (u > 0 && v > 0 ? std::hypot(u, v) : std::max(u, v)) - radius;
        });
    }

    void diagonals(bool rising, bool falling) {
        const double width = cell_.width;
        const double height = cell_.height;
        const double length = std::hypot(width, height);
        // Dividing by the diagonal's length turns the line's equation into a distance in pixels.
        if (rising) stroke([&](double x, double y) { return (x * height + (y - height) * width) / length; });
        if (falling) stroke([&](double x, double y) { return (x * height - y * width) / length; });
    }

    GlyphImage image_;
    PixelSize cell_;
    int light_;
    // Left, right, top and bottom, as in the table; a side's number picks its arm.
    std::array<int, 4> arms_{};
};

}  // namespace

std::optional<GlyphImage> draw_box_character(char32_t character, PixelSize cell) {
    // The table lookups further on count on this range.
    if (character < FIRST_LINE || character > LAST_BLOCK) return std::nullopt;
    BoxPainter painter(cell);
    if (character < FIRST_BLOCK) {
        painter.lines(character);
    } else {
        painter.block(character);
    }
    return painter.finish();
}

}  // namespace brisvane::ui::detail
