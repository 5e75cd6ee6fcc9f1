#include "brisvane/platform/file_system.hpp"
#include "desktop/native_picker.hpp"

namespace brisvane::platform {
namespace {

std::optional<Path> existing_folder(const Path& path) {
    const auto found = metadata(path);
    const auto absolute = absolute_path(path);
    if (!found || found->kind != FileKind::Folder || !absolute) return std::nullopt;
    return *absolute;
}

}  // namespace

std::optional<std::vector<Path>> NativeFileDialogs::show(const PickRequest& request) {
    PickRequest checked = request;
    checked.start = request.start.and_then(existing_folder);
    return show_native_picker(checked);
}

}  // namespace brisvane::platform
