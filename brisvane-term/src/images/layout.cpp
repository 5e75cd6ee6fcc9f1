#include "images/layout.hpp"

#include <algorithm>

#include "brisvane/base/text.hpp"
#include "glyph.hpp"

namespace brisvane::term {
namespace {

/// A few bytes must not be able to sweep the history away.
constexpr double MAX_ROWS = 500;
constexpr double MAX_COLUMNS = Glyph::MAX_TILE_COLUMNS;
/// Even a sliver of a picture takes a cell.
constexpr double SMALLEST_EXTENT = 1.0 / 1024;

std::optional<RequestedLength> parse_length(std::string_view text) {
    using enum RequestedLength::Unit;
    const auto unit = text.ends_with("px") ? Pixels : text.ends_with('%') ? Percent : Cells;
    text.remove_suffix(unit == Pixels ? 2 : unit == Percent ? 1 : 0);
    const auto amount = parse_integer<std::uint32_t>(text);
    if (!amount || *amount == 0) return std::nullopt;
    return RequestedLength{*amount, unit};
}

/// One direction of a picture, measured in cells.
struct Axis {
    Axis(std::uint32_t pixels, const std::optional<RequestedLength>& request, int screen_cells,
         int cell_pixels)
        : natural(static_cast<double>(pixels) / std::max(cell_pixels, 1)) {
        if (!request) return;
        const double amount = request->amount;
        switch (request->unit) {
            case RequestedLength::Unit::Cells: requested = amount; break;
            case RequestedLength::Unit::Pixels: requested = amount / std::max(cell_pixels, 1); break;
            case RequestedLength::Unit::Percent: requested = amount * screen_cells / 100; break;
        }
    }

    double natural;
    std::optional<double> requested;
};

/// The one factor for both sides that makes the picture as large as the request allows.
double proportional_scale(const Axis& across, const Axis& down, int screen_columns) {
    const double widest = across.requested.value_or(screen_columns) / across.natural;
    if (down.requested) return std::min(widest, *down.requested / down.natural);
    return across.requested ? widest : std::min(widest, 1.0);
}

}  // namespace

std::optional<RequestedSize> parse_file_arguments(std::string_view arguments) {
    RequestedSize size;
    bool shown = false;
    for (const std::string_view argument : split(arguments, ';')) {
        const std::size_t equals = argument.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = argument.substr(0, equals);
        const std::string_view value = argument.substr(equals + 1);
        if (key == "inline") shown = value == "1";
        if (key == "width") size.width = parse_length(value);
        if (key == "height") size.height = parse_length(value);
        if (key == "preserveAspectRatio") size.preserve_aspect_ratio = value != "0";
    }
    return shown ? std::optional(size) : std::nullopt;
}

ImageExtent lay_out_image(const image::ImageInfo& picture, const RequestedSize& request, GridSize screen,
                          CellPixels cell) {
    const Axis across(picture.width, request.width, screen.columns, cell.width);
    const Axis down(picture.height, request.height, screen.rows, cell.height);
    double columns = across.requested.value_or(std::min<double>(across.natural, screen.columns));
    double rows = down.requested.value_or(down.natural);
    if (request.preserve_aspect_ratio || (!request.width && !request.height)) {
        const double scale = proportional_scale(across, down, screen.columns);
        columns = across.natural * scale;
        rows = down.natural * scale;
    }

    // Narrowing to float also takes off the rounding error that would add a cell to a whole number of them.
    const double shrink = std::min({1.0, MAX_COLUMNS / columns, MAX_ROWS / rows});
    return {static_cast<float>(std::max(columns * shrink, SMALLEST_EXTENT)),
            static_cast<float>(std::max(rows * shrink, SMALLEST_EXTENT))};
}

}  // namespace brisvane::term
