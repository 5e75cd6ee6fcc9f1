#pragma once

// The program's own copies of background images.

#include <span>
#include <vector>

#include "brisvane/base/path.hpp"
#include "brisvane/config/app_config.hpp"
#include "brisvane/config/profile_list.hpp"

namespace brisvane::config {

/// The folder of the copies.
Path backgrounds_dir(const Path& config_dir);

/// Whether `image` lies directly in that folder and is named like a copy: a stem, "-", 32 lower-case
/// hexadecimal digits and the extension png, jpg, gif or webp. The disk is not consulted.
bool in_backgrounds_dir(const Path& config_dir, const Path& image);

/// The images that the settings, the folders and the profiles name, in this order.
std::vector<Path> background_images(const AppConfig& config, const ProfileList& list);

/// Deletes the copies whose file name neither `in_use` nor the stored files mention. It deletes nothing while
/// a stored file cannot be loaded, and stops without a word at the first failure.
void remove_unused_backgrounds(const Path& config_dir, std::span<const Path> in_use);

}  // namespace brisvane::config
