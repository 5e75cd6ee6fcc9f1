/*
 * Draws the rows that edit a background and, under them, its preview. Each control writes straight
 * into the caller's object through a reference, so there is no separate apply step and nothing is
 * saved here. The limits of the numbers come from the config bounds, and rows that have no effect
 * under the current settings are disabled.
 */
#include "settings/background_form.hpp"

#include <utility>

#include "brisvane/config/backgrounds.hpp"
#include "brisvane/ui/widgets.hpp"
#include "settings/background_preview.hpp"
#include "settings/number_options.hpp"
#include "shell/pickers.hpp"
#include "text/settings.hpp"
#include "text/shell.hpp"

namespace brisvane::app {
namespace {

using config::Background;
using config::ImageLayout;

// Shared by the sliders and the layout list, so that they line up.
constexpr float CONTROL_WIDTH = 280;

// For whole percentages, which are stored in a byte; percent_field is for those kept with a
// decimal.
void percent_slider(ui::Ui& ui, std::string_view label, std::uint8_t& value, config::Bounds bounds) {
    form_row(ui, label, [&] { slider(ui, value, within(bounds, {.suffix = "%", .width = CONTROL_WIDTH})); });
}

void percent_field(ui::Ui& ui, std::string_view label, float& value, config::Bounds bounds) {
    form_row(ui, label,
             [&] { number_field(ui, value, within(bounds, {.decimals = 1, .speed = 0.5, .suffix = "%"})); });
}

/// Beside the current picture, unless that is one of the program's own copies.
std::optional<Path> start_folder(const std::optional<Path>& image) {
    // A bare file name has no parent path, and so gives no folder to start in.
    if (!image || !image->has_parent_path()) return std::nullopt;
    Path folder = image->parent_path();
    // Just the last component of each path is compared, wherever the folders lie.
    if (folder.filename() == config::backgrounds_dir({}).filename()) return std::nullopt;
    return folder;
}

void image_chooser(ui::Ui& ui, std::optional<Path>& image, FileDialogs& dialogs) {
    const auto name = [&] {
        if (image) {
            path_label(ui, display_path(*image), ui::MONOSPACE_STYLE);
        } else {
            label(ui, text::BACKGROUND_NONE);
        }
    };
    split_row(ui, name, [&] {
        // Removal resets the picture before the other button is looked at, so start_folder never
        // sees a picture that was just removed.
        if (button(ui, text::BACKGROUND_REMOVE, {.enabled = image.has_value()})) image.reset();
        if (!button(ui, text::CHOOSE)) return;
        // A dialog that returns nothing leaves the current picture in place.
        if (auto chosen = choose_background_image(dialogs, start_folder(image))) image = std::move(chosen);
    });
}

void layout_combo(ui::Ui& ui, ImageLayout& layout) {
    // The order must match the values of ImageLayout, because the position in this list is cast to
    // the enum and back. A layout added to the enum needs its name at the same position.
    const std::string_view layouts[] = {text::LAYOUT_FILL, text::LAYOUT_FIT, text::LAYOUT_TILE,
                                        text::LAYOUT_CENTER, text::LAYOUT_CUSTOM};
    std::size_t chosen = std::to_underlying(layout);
    id_scope(ui, "brisvane-background-layout", [&] {
        // Written back only on a change, so merely drawing the list leaves the setting alone.
        if (combo(ui, layouts, chosen, {.width = CONTROL_WIDTH}).changed)
            layout = static_cast<ImageLayout>(chosen);
    });
}

void image_rows(ui::Ui& ui, Background& background) {
    form_row(ui, text::IMAGE_LAYOUT, [&] { layout_combo(ui, background.image_layout); });
    // Position and width are read by the custom layout alone. Their values are kept while another
    // layout is chosen, and apply again on return to it.
    enabled_if(ui, background.image_layout == ImageLayout::Custom, [&] {
        percent_field(ui, text::IMAGE_HORIZONTAL_POSITION, background.image_x, config::IMAGE_POSITION_BOUNDS);
        percent_field(ui, text::IMAGE_VERTICAL_POSITION, background.image_y, config::IMAGE_POSITION_BOUNDS);
        percent_field(ui, text::IMAGE_WIDTH, background.image_width, config::IMAGE_WIDTH_BOUNDS);
    });
    // Outside the block above, because opacity applies in every layout.
    percent_slider(ui, text::IMAGE_OPACITY, background.image_opacity, config::IMAGE_OPACITY_BOUNDS);
}

}  // namespace

void background_section(ui::Ui& ui, Background& background, const BackgroundServices& services,
                        float preview_width) {
    form(ui, [&] {
        enabled_if(ui, services.transparency_in_force, [&] {
            percent_slider(ui, text::OPACITY_ACTIVE, background.active_opacity,
                           config::WINDOW_OPACITY_BOUNDS);
            percent_slider(ui, text::OPACITY_INACTIVE, background.inactive_opacity,
                           config::WINDOW_OPACITY_BOUNDS);
        });
        form_row(ui, text::BACKGROUND_IMAGE,
                 [&] { image_chooser(ui, background.image, services.file_dialogs); });
        enabled_if(ui, background.image.has_value(), [&] { image_rows(ui, background); });
    });
    space(ui, 4);
    // Drawn after the form, so it shows this frame's edits. It may also change the background
    // itself, when the picture is dragged or zoomed in the custom layout, and the fields above
    // take that up in the next frame.
    show_background_preview(ui, background, services.cache, preview_width);
}

}  // namespace brisvane::app
