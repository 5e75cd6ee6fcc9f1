#pragma once

#include <vector>

#include "brisvane/ui/id.hpp"
#include "brisvane/ui/input.hpp"

namespace brisvane::ui::detail {

/// Which widget of a window has the keyboard.
class Focus {
public:
    [[nodiscard]] Id current() const { return current_; }
    /// Whether the keyboard, and not the pointer or the program, moved the focus last.
    [[nodiscard]] bool by_keyboard() const { return by_keyboard_; }
    void set(Id widget);

    /// Notes, in drawing order, a widget that can have the focus, and the dialog that it is in.
    void offer(Id widget, Id modal, bool tab_stop);
    /// Drops a focus whose widget was not offered within `top_modal`, and follows the Tab and arrow keys
    /// that nobody took. True if the focus changed during the frame.
    bool end_frame(Input& input, Id top_modal);

private:
    struct Candidate {
        Id widget;
        Id modal;
        bool tab_stop;
    };

    void move(bool forward);

    std::vector<Candidate> candidates_;
    Id current_;
    Id at_frame_start_;
    bool by_keyboard_ = false;
};

}  // namespace brisvane::ui::detail
