#pragma once

#include "brisvane/term/options.hpp"
#include "color_table.hpp"
#include "images/image_store.hpp"
#include "modes.hpp"
#include "output_queue.hpp"
#include "screen.hpp"
#include "titles.hpp"

namespace brisvane::term {

/// Everything that the remote side's output acts on.
struct Emulator {
    Screen screen;
    CellPixels cell;
    ColorTable colors;
    ImageStore images;
    Modes modes;
    Titles titles;
    OutputQueue output;
    /// The longest text that the remote side may put in the clipboard; 0 forbids it altogether.
    std::size_t clipboard_limit = 0;
};

}  // namespace brisvane::term
