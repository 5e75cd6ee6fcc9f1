#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "brisvane/ui/id.hpp"
#include "brisvane/ui/input.hpp"

namespace brisvane::ui::detail {

/// One open menu or drop-down list.
struct Popup {
    struct Item {
        bool enabled = true;
        bool has_submenu = false;
        /// In lower case, for jumping to it by typing.
        char initial = 0;
    };

    enum class Start : std::uint8_t { Nowhere, AtFirstItem, AtCheckedItem };

    Id id;
    /// What it opens next to.
    Rect anchor;
    /// Where the highlight goes when its items are first drawn.
    Start start = Start::Nowhere;
    std::optional<std::size_t> highlight;
    /// As last drawn.
    std::vector<Item> items;
    float natural_width = 0;
    /// The keyboard moved the highlight, or chose the highlighted item.
    bool reveal_highlight = false;
    bool choose_highlight = false;
    /// It closes unless it is drawn in every frame.
    bool drawn = true;
};

/// The open menus of a window, each the child of the one before.
class Popups {
public:
    [[nodiscard]] bool any_open() const { return !open_.empty(); }
    [[nodiscard]] std::size_t depth() const { return open_.size(); }
    /// Null unless that popup is open at that depth. It stays valid while popups no deeper stay open.
    Popup* find(Id id, std::size_t depth);

    /// Takes the place of whatever is open at `depth` and deeper.
    void open(std::size_t depth, Popup popup);
    void close_from(std::size_t depth);
    /// Closes all when the frame ends; they may still be drawing.
    void close_all() { closing_ = true; }

    /// Takes the keyboard's events, except those of Alt, which belong to the menu bar.
    void begin_frame(Input& input);
    /// -1 or 1 when Left or Right asks the menu bar for the neighbouring menu.
    [[nodiscard]] int sideways() const { return sideways_; }
    /// True if something opened or closed during the frame.
    bool end_frame();

private:
    void handle(const KeyEvent& press);

    std::deque<Popup> open_;
    int sideways_ = 0;
    bool closing_ = false;
    bool changed_ = false;
};

}  // namespace brisvane::ui::detail
