#pragma once

// Pictures that the user chose to lie behind a terminal. These functions block.

#include <string>
#include <variant>

#include "brisvane/base/path.hpp"
#include "brisvane/image/image.hpp"

namespace brisvane::session {

inline constexpr std::size_t MAX_BACKGROUND_FILE_BYTES = 64U << 20;

struct BackgroundLoadError {
    /// A file could not be read or written.
    struct Other {
        std::string message;
    };
    struct TooLarge {};
    struct NotAnImage {};
    struct TooManyPixels {};
    struct Damaged {};

    std::variant<Other, TooLarge, NotAnImage, TooManyPixels, Damaged> value;
};

std::string describe(const BackgroundLoadError& error);

/// Copies the picture into the configuration folder, named by its stem and its content, and gives the copy's
/// path. A picture that is such a copy already stays where it is.
Result<Path, BackgroundLoadError> import_background_image(const Path& config_dir, const Path& image);

/// What `import_background_image` or `load_background_image` would find wrong with the picture, found
/// without writing anything: the picture is decoded whole, as the sessions and previews decode it.
Result<void, BackgroundLoadError> check_background_image(const Path& image);

/// The picture's pixels, shrunk to at most 4096 a side.
Result<image::Image, BackgroundLoadError> load_background_image(const Path& image);

}  // namespace brisvane::session
