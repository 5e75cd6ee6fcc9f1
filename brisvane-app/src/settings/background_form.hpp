#pragma once

#include "brisvane/config/background.hpp"
#include "brisvane/platform/file_dialogs.hpp"
#include "brisvane/session/background_image.hpp"
#include "brisvane/ui/layout.hpp"

namespace brisvane::app {

class BackgroundCache;

/// What the editing of a background borrows from the program.
struct BackgroundServices {
    platform::FileDialogs& file_dialogs;
    BackgroundCache& cache;
    /// Whether the windows of this run are transparent, without which their opacities cannot be changed.
    bool transparency_in_force = false;
};

/// A picture that Save could not bring in, and why.
struct RefusedPicture {
    Path image;
    session::BackgroundLoadError error;
    /// The form scrolls to the reason when it first shows it.
    ui::RevealOnce reveal;
};

/// Edits `background` in place: its fields, and below them its preview. A chosen picture is named as it was
/// picked; validating and copying it is left to whoever saves. `refused` is shown at the picture for as long
/// as that picture is chosen, and scrolled to once.
void background_section(ui::Ui& ui, config::Background& background, const BackgroundServices& services,
                        std::optional<RefusedPicture>& refused, float preview_width = 320);

}  // namespace brisvane::app
