#include "desktop/native_picker.hpp"

#include "brisvane/platform/file_system.hpp"
#include "desktop/posix/pickers.hpp"

namespace brisvane::platform {
namespace {

// The dialog has not asked about replacing the longer name, so one that exists is left alone.
void add_default_extension(Path& path, const FileFilter& filter) {
    if (path.has_extension() || filter.extensions.empty()) return;
    const Path extended = path.native() + "." + filter.extensions.front();
    if (!link_metadata(extended)) path = extended;
}

}  // namespace

std::optional<std::vector<Path>> show_native_picker(const PickRequest& request) {
    std::optional<std::vector<Path>> picked = pick_with_portal(request);
    if (!picked) picked = pick_with_zenity(request);
    if (picked && request.kind == PickKind::SaveFile && request.filter) {
        for (Path& path : *picked) add_default_extension(path, *request.filter);
    }
    return picked;
}

}  // namespace brisvane::platform
