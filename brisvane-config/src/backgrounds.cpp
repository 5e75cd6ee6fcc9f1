/*
 * Finds the background images that the settings use and deletes managed copies that nothing uses
 * any more. A file counts as managed only by its place in the backgrounds folder and the form of
 * its name. The cleanup joins the caller's uses with those stored on disk before it removes
 * anything, and gives up when either source is uncertain.
 */
#include "brisvane/config/backgrounds.hpp"

#include <algorithm>
#include <array>
#include <set>

#include "brisvane/config/store.hpp"
#include "brisvane/platform/file_system.hpp"
#include "brisvane/platform/paths.hpp"

namespace brisvane::config {
namespace {

constexpr std::size_t DIGEST_DIGITS = 32;
constexpr std::array<std::string_view, 4> EXTENSIONS{"png", "jpg", "gif", "webp"};

bool has_managed_form(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // At least one character, a dash and the 32 digits must precede the dot, so 34 is its lowest
    // position. In "sea-", 32 digits and ".png" the dot is at 36, the digits start at 4 and the
    // dash is at 3. This test also keeps the subtractions below from wrapping.
    if (dot == std::string_view::npos || dot < DIGEST_DIGITS + 2) return false;
    const std::string_view digest = name.substr(dot - DIGEST_DIGITS, DIGEST_DIGITS);
    return name[dot - DIGEST_DIGITS - 1] == '-' &&
           digest.find_first_not_of("0123456789abcdef") == std::string_view::npos &&
           std::ranges::count(EXTENSIONS, name.substr(dot + 1)) > 0;
}

}  // namespace

Path backgrounds_dir(const Path& config_dir) {
    return config_dir / "backgrounds";
}

bool in_backgrounds_dir(const Path& config_dir, const Path& image) {
    const auto name = path_to_utf8(image.filename());
    return name && has_managed_form(*name) &&
           platform::same_path(image.parent_path(), backgrounds_dir(config_dir));
}

std::vector<Path> background_images(const AppConfig& config, const ProfileList& list) {
    std::vector<Path> images;
    const auto add = [&](const std::optional<Background>& background) {
        // An image used twice is listed twice; the caller's set merges them.
        if (background && background->image) images.push_back(*background->image);
    };
    add(config.appearance.background);
    for (const FolderSettings& settings : list.folder_settings) add(settings.background);
    for (const StoredProfile& profile : list.profiles) add(profile.background);
    return images;
}

void remove_unused_backgrounds(const Path& config_dir, std::span<const Path> in_use) {
    const Path folder = backgrounds_dir(config_dir);
    const auto names = platform::list_folder(folder);
    if (!names || names->empty()) return;

    // Another instance of the program may have stored a use that this one does not know of.
    const auto stored_config = load_config(config_dir);
    const auto stored_list = load_profiles(config_dir);
    // A file that cannot be loaded may name images still in use, so nothing is deleted. A missing
    // file loads as defaults and does not stop the cleanup.
    if (!stored_config || !stored_list) return;

    std::set<Path> kept;
    // Only file names are compared, so an image of the same name in another folder also keeps the
    // copy.
    for (const Path& image : in_use) kept.insert(image.filename());
    for (const Path& image : background_images(*stored_config, *stored_list)) kept.insert(image.filename());

    for (const Path& name : *names) {
        const Path copy = folder / name;
        // Files whose names lack the managed form stay, even when nothing refers to them.
        if (kept.contains(name) || !in_backgrounds_dir(config_dir, copy)) continue;
        const auto found = platform::link_metadata(copy);
        // Entries of another kind than File are passed over. The first failure ends the cleanup
        // and leaves the remaining copies in place.
        if (!found || (found->kind == platform::FileKind::File && !platform::remove_file(copy))) return;
    }
}

}  // namespace brisvane::config
