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
};

/// Edits `background` in place: its fields, and below them its preview. A chosen picture is named as it was
/// picked; validating and copying it is left to whoever saves.
void background_section(ui::Ui& ui, config::Background& background, const BackgroundServices& services,
                        float preview_width = 320);

}  // namespace brisvane::app
