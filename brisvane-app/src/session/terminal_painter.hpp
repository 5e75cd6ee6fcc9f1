#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "brisvane/term/screen_copy.hpp"
#include "brisvane/ui/painter.hpp"
#include "session/terminal_geometry.hpp"
#include "settings/background_placement.hpp"

namespace brisvane::app {

/// What lies behind a terminal's cells.
struct TerminalBackdrop {
    std::optional<BackgroundDraw> image;
    /// Of the default background and the picture. Text, coloured cells and inline pictures stay opaque.
    float window_opacity = 1;
};

/// Keeps a terminal's pictures on the graphics card while they are in view, and for a while after.
class InlineTextureCache {
public:
    const ui::Texture& texture(const std::shared_ptr<const term::InlineImage>& image);
    /// Ends a paint, and lets go of what has been out of view for long or takes too much room.
    void end_paint();

private:
    struct Entry {
        ui::Texture texture;
        std::size_t bytes = 0;
        std::uint64_t last_paint = 0;
    };

    std::map<term::ImageId, Entry> entries_;
    std::uint64_t paint_ = 0;
};

/// All that one frame of a terminal shows.
struct TerminalFrame {
    const term::ScreenCopy& screen;
    const GridGeometry& grid;
    const ui::GridFont& font;
    const TerminalBackdrop& backdrop;
    /// The input method's text, which is shown at the cursor.
    std::string_view preedit;
    bool focused = false;
};

/// Gives the cursor's rectangle, or the first cell's when there is no cursor.
ui::Rect paint_screen(const ui::Painter& painter, const TerminalFrame& frame, InlineTextureCache& textures);

}  // namespace brisvane::app
