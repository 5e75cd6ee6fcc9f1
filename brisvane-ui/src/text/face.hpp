#pragma once

#include <memory>

#include "brisvane/ui/font.hpp"
#include "text/atlas.hpp"

namespace brisvane::ui::detail {

enum class BuiltInFont : std::uint8_t { Regular, Strong, Monospace, Japanese };

struct RenderOptions {
    /// The em, in pixels.
    float size = 0;
    /// A fraction of a pixel to the right.
    float shift = 0;
    bool thicken = false;
    bool slant = false;
};

/// A font face. Its measures are in ems.
class Face {
public:
    struct Handles;

    static std::shared_ptr<Face> open(BuiltInFont font);
    /// Null if the file holds no usable face.
    static std::shared_ptr<Face> open(const FontFile& file);
    explicit Face(std::unique_ptr<Handles> handles);
    ~Face();

    [[nodiscard]] bool has(char32_t character) const;
    /// A character that the face lacks has the face's own mark for that, here and in `render`.
    [[nodiscard]] float advance(char32_t character) const;
    [[nodiscard]] float line_height() const;
    /// From the top of a line.
    [[nodiscard]] float baseline() const;
    /// The origin is on the baseline.
    GlyphImage render(char32_t character, const RenderOptions& options);

private:
    std::unique_ptr<Handles> handles_;
};

}  // namespace brisvane::ui::detail
