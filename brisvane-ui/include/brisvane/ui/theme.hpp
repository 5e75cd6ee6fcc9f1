#pragma once

// The look of the whole program.

#include "brisvane/ui/geometry.hpp"

namespace brisvane::ui::theme {

// Surfaces, from back to front.
inline constexpr Color BAR = Color::hex(0x15171B);
inline constexpr Color BACKGROUND = Color::hex(0x1D2025);
inline constexpr Color RAISED = Color::hex(0x262A31);
inline constexpr Color FIELD = Color::hex(0x16181C);
inline constexpr Color BACKDROP{0, 0, 0, 130};
inline constexpr Color SHADOW{0, 0, 0, 14};

// These are translucent, so that they suit every surface.
inline constexpr Color STRIPE{255, 255, 255, 7};
inline constexpr Color HOVER{255, 255, 255, 16};
inline constexpr Color CONTROL{255, 255, 255, 20};
inline constexpr Color PRESSED{255, 255, 255, 32};
inline constexpr Color BORDER{255, 255, 255, 26};
inline constexpr Color STRONG_BORDER{255, 255, 255, 72};

inline constexpr Color TEXT = Color::hex(0xE2E5EA);
inline constexpr Color STRONG_TEXT = Color::hex(0xFFFFFF);
inline constexpr Color WEAK_TEXT = Color::hex(0x9AA2AE);
inline constexpr Color HINT_TEXT = Color::hex(0x7C8490);
inline constexpr Color WARNING_TEXT = Color::hex(0xF2B544);
inline constexpr Color ERROR_TEXT = Color::hex(0xFF8078);

/// The accent as a fill under white text, and lighter for lines and marks.
inline constexpr Color ACCENT = Color::hex(0x2F6FE0);
inline constexpr Color ACCENT_LINE = Color::hex(0x6AA1FF);
inline constexpr Color SELECTION = ACCENT.faded(0.4F);
/// The fill of a button that destroys something.
inline constexpr Color DANGER = Color::hex(0xC23B36);

inline constexpr float DISABLED_OPACITY = 0.45F;

inline constexpr float TEXT_SIZE = 14;
inline constexpr float SMALL_TEXT_SIZE = 12;
inline constexpr float MONOSPACE_TEXT_SIZE = 13;
inline constexpr float HEADING_SIZE = 18;
/// A line of text, as a multiple of its size.
inline constexpr float LINE_SPACING = 1.42F;

inline constexpr float CONTROL_HEIGHT = 28;
inline constexpr float SMALL_CONTROL_HEIGHT = 22;
/// A row of a list, table or menu.
inline constexpr float ROW_HEIGHT = 26;
inline constexpr float ICON_SIZE = 16;
/// The box of a tick box and the dot of a choice, which stand a gap before their text.
inline constexpr float MARK_SIZE = 16;
/// Between neighbouring widgets.
inline constexpr float GAP = 8;
/// Between a control's edge and its text.
inline constexpr float PADDING = 10;
/// Between the edge of a page or dialog and its content.
inline constexpr float MARGIN = 20;
inline constexpr float INDENT = 20;
inline constexpr float RADIUS = 4;
inline constexpr float LARGE_RADIUS = 8;
inline constexpr float SCROLLBAR_WIDTH = 12;

}  // namespace brisvane::ui::theme
