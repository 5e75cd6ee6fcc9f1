#pragma once

#include <memory>

#include "brisvane/term/images.hpp"

namespace brisvane::term {

/// The size at which a picture is shown, in cells. Its last column and row may be partly covered.
struct ImageExtent {
    float columns = 1;
    float rows = 1;
};

/// A picture on the screen or in the history. Only the lines that show it own it, so it goes when they do.
struct Placement {
    ImageExtent extent;
    /// Null until it is decoded, and again once it is dropped.
    std::shared_ptr<const InlineImage> image;
};

/// The strip of a picture that lies on one line.
struct ImageRow {
    std::shared_ptr<const Placement> placement;
    int row = 0;
};

}  // namespace brisvane::term
