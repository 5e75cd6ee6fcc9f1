#pragma once

#include <limits>
#include <string>
#include <variant>

#include "brisvane/base/secret.hpp"
#include "brisvane/ui/ui.hpp"

namespace brisvane::ui::detail {

/// The text that an editor works on, in place.
class TextBuffer {
public:
    explicit TextBuffer(std::string& text) : target_(&text) {}
    explicit TextBuffer(Secret& secret) : target_(&secret) {}
    /// It can be selected and copied, and not changed.
    explicit TextBuffer(std::string_view text) : target_(text) {}

    [[nodiscard]] std::string_view view() const;
    [[nodiscard]] bool is_secret() const { return std::holds_alternative<Secret*>(target_); }
    [[nodiscard]] bool is_read_only() const { return std::holds_alternative<std::string_view>(target_); }
    void replace(std::size_t position, std::size_t count, std::string_view text);

private:
    std::variant<std::string*, Secret*, std::string_view> target_;
};

struct EditOptions {
    TextStyle style;
    /// Absent: one line, which scrolls sideways.
    std::optional<float> wrap_width;
    std::size_t max_characters = std::numeric_limits<std::size_t>::max();
    bool masked = false;
    bool select_all = false;
    /// Of one line, while it has not the focus: the end is in view, not the start.
    bool keep_end = false;
};

struct EditResult {
    bool changed = false;
    bool submitted = false;
    bool composing = false;
};

/// Draws `buffer` in `area`, with the caret and selection of `widget`, and applies the pointer and keys to
/// it.
EditResult edit_text(Ui& ui, const Response& widget, Rect area, TextBuffer& buffer,
                     const EditOptions& options);

}  // namespace brisvane::ui::detail
