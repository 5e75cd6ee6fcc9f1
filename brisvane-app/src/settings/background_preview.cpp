#include "settings/background_preview.hpp"

#include <algorithm>
#include <cmath>

#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/ui/widgets.hpp"
#include "settings/background_cache.hpp"
#include "text/errors.hpp"
#include "text/settings.hpp"

namespace brisvane::app {
namespace {

using config::Background;

constexpr ui::Color BACKDROP = ui::Color::hex(0x121212);
constexpr ui::Color MESSAGE_COLOR = ui::Color::hex(0xA0A0A0);
constexpr ui::TextStyle SAMPLE_STYLE{ui::Color::hex(0xD2D2D2), ui::Typeface::Monospace, 9};
constexpr float SAMPLE_LINE_HEIGHT = 12;

constexpr float HANDLE_SIZE = 8;
/// How far from the handle's centre it can be taken hold of.
constexpr float HANDLE_REACH = 8;
/// One notch of the wheel multiplies the width by e to this power.
constexpr float ZOOM_PER_NOTCH = 0.25F;

/// A fraction as the percentage that is stored: within its bounds, and with one decimal.
float percentage(float fraction, config::Bounds bounds) {
    const float percent =
        std::clamp(fraction * 100, static_cast<float>(bounds.min), static_cast<float>(bounds.max));
    return std::round(percent * 10) / 10;
}

/// Limits a centre so that a quarter of the picture's `length`, or else a tenth of the preview, stays
/// covered. Both are fractions of the preview along one axis.
float keep_image_visible(float center, float length) {
    const float margin = std::min(length / 4, 0.1F);
    return std::clamp(center, margin - length / 2, 1 - margin + length / 2);
}

/// A picture in the custom layout, as the pointer handles it in the preview.
class CustomPicture {
public:
    CustomPicture(Background& background, ui::Rect preview, ui::PixelSize pixels)
        : background_(&background),
          preview_(preview),
          aspect_(static_cast<float>(pixels.height) / static_cast<float>(pixels.width)) {}

    [[nodiscard]] ui::Rect rect() const {
        const BackgroundPlacement placement = placement_of(*background_);
        const float width = placement.width * preview_.width();
        return ui::Rect::around({preview_.left + placement.center.x * preview_.width(),
                                 preview_.top + placement.center.y * preview_.height()},
                                {width, width * aspect_});
    }

    /// At the bottom right corner, or as near to it as the preview reaches.
    [[nodiscard]] ui::Point handle() const {
        const ui::Rect room = preview_.inset(HANDLE_SIZE / 2);
        return {std::clamp(rect().right, room.left, room.right),
                std::clamp(rect().bottom, room.top, room.bottom)};
    }

    [[nodiscard]] bool is_on_handle(ui::Point point) const {
        const ui::Point distance = point - handle();
        return std::abs(distance.x) <= HANDLE_REACH && std::abs(distance.y) <= HANDLE_REACH;
    }

    void move_by(ui::Point distance) { set_center(rect().center() + distance); }

    /// Spans the picture from its top left `corner` to the `right` edge.
    void stretch(ui::Point corner, float right) {
        set_width(right - corner.x);
        set_center(ui::Rect::at(corner, rect().size()).center());
    }

    /// The centre stays.
    void zoom(float factor) {
        set_width(rect().width() * factor);
        set_center(rect().center());
    }

private:
    void set_width(float width) {
        background_->image_width = percentage(width / preview_.width(), config::IMAGE_WIDTH_BOUNDS);
    }

    void set_center(ui::Point center) {
        const auto position = [](float offset, float length, float room) {
            return percentage(keep_image_visible(offset / room, length / room),
                              config::IMAGE_POSITION_BOUNDS);
        };
        const ui::Size size = rect().size();
        background_->image_x = position(center.x - preview_.left, size.width, preview_.width());
        background_->image_y = position(center.y - preview_.top, size.height, preview_.height());
    }

    Background* background_;
    ui::Rect preview_;
    float aspect_;
};

void follow_pointer(ui::Ui& ui, const ui::Response& preview, CustomPicture& picture) {
    const std::optional<ui::Point> pointer = ui.input().pointer();
    // The corner that a resizing keeps. Worked out anew from the rounded settings, it would creep.
    auto& anchor = ui.state<std::optional<ui::Point>>(preview.id.with("anchor"));
    if (preview.drag_started) {
        anchor.reset();
        if (picture.is_on_handle(preview.press_origin)) anchor = picture.rect().top_left();
    }

    if (preview.dragged) {
        if (!anchor) {
            picture.move_by(preview.drag_delta);
        } else if (pointer) {
            picture.stretch(*anchor, pointer->x);
        }
        ui.set_pointer_shape(anchor ? ui::PointerShape::ResizeDiagonal : ui::PointerShape::Move);
    } else if (preview.hovered && pointer) {
        ui.set_pointer_shape(picture.is_on_handle(*pointer) ? ui::PointerShape::ResizeDiagonal
                                                            : ui::PointerShape::Grab);
    }

    if (!preview.hovered) return;
    while (const auto wheel = ui.input().take<ui::WheelEvent>())
        picture.zoom(std::exp(wheel->notches.y * ZOOM_PER_NOTCH));
}

void paint_sample_text(const ui::Painter& painter, ui::Rect preview) {
    ui::Point corner = preview.top_left() + ui::Point{5, 4};
    for (const std::string_view line : split(text::PREVIEW_SAMPLE, '\n')) {
        painter.text(corner, line, SAMPLE_STYLE);
        corner.y += SAMPLE_LINE_HEIGHT;
    }
}

void show_picture(ui::Ui& ui, ui::Rect rect, Background& background, const ui::Texture& texture) {
    const bool custom = background.image_layout == config::ImageLayout::Custom;
    const ui::Response preview =
        ui.interact(rect, {.role = ui::Role::Image, .label = text::PREVIEW_LABEL, .sense = {.drag = custom}});
    CustomPicture picture(background, rect, texture.size());
    if (custom) follow_pointer(ui, preview, picture);

    // The picture has the size that it would have in a terminal as wide as the window.
    const float zoom = rect.width() / std::max(ui.window_rect().width(), 1.0F);
    const ui::Painter painter = ui.painter().clipped(rect);
    paint_background(painter, background_draw(texture, background), rect, zoom);
    paint_sample_text(painter, rect);
    if (!custom) return;
    painter.outline(picture.rect(), ui::theme::ACCENT_LINE);
    painter.fill(ui::Rect::around(picture.handle(), {HANDLE_SIZE, HANDLE_SIZE}), ui::theme::ACCENT_LINE, 1);
}

void show_message(ui::Ui& ui, ui::Rect rect, std::string_view message, ui::Color color = MESSAGE_COLOR) {
    ui.interact(rect, {.role = ui::Role::Image, .label = text::PREVIEW_LABEL, .value = message});
    const ui::Painter painter = ui.painter().clipped(rect);
    const ui::TextStyle style{.color = color, .size = ui::theme::SMALL_TEXT_SIZE};
    const float width = rect.inset(ui::theme::GAP).width();
    const ui::Rect box = ui::Rect::around(rect.center(), painter.measure(message, style, width));
    painter.text(box.top_left(), message, style, width);
}

/// The window's height against its width, short of extremes.
float preview_aspect(ui::Rect window) {
    return window.width() > 0 ? std::clamp(window.height() / window.width(), 0.3F, 1.5F) : 0.6F;
}

}  // namespace

void show_background_preview(ui::Ui& ui, Background& background, BackgroundCache& cache, float width) {
    const ui::Rect rect = ui.allocate({width, std::round(width * preview_aspect(ui.window_rect()))});
    ui.painter().fill(rect, BACKDROP);
    match(
        cache.lookup(background), [&](NoBackground) { show_message(ui, rect, text::PREVIEW_NO_IMAGE); },
        [&](BackgroundLoading) { show_message(ui, rect, text::PREVIEW_LOADING); },
        [&](const BackgroundFailed& failed) {
            const std::string reason =
                failed.error ? text::error_text(*failed.error) : text::PREVIEW_LOAD_FAILED.str();
            show_message(ui, rect, reason, ui::theme::ERROR_TEXT);
        },
        [&](const BackgroundDraw& ready) { show_picture(ui, rect, background, ready.texture); });

    if (!background.image) return;
    const bool custom = background.image_layout == config::ImageLayout::Custom;
    label(ui, custom ? text::PREVIEW_DRAG_NOTE : text::PREVIEW_CHOOSE_CUSTOM_NOTE);
}

}  // namespace brisvane::app
