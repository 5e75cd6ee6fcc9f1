/*
 * Turns each of the program's file questions into a request with a title, a kind and, where
 * useful, a filter or a start path, and runs it on the given FileDialogs. All but the upload
 * picker go through pick_one, which reduces the resulting list to one optional path.
 */
#include "shell/pickers.hpp"

#include "text/pickers.hpp"

namespace brisvane::app {
namespace {

using platform::PickKind;

// An empty list, meaning that nothing was picked, becomes nullopt. Only the first path is kept.
std::optional<Path> pick_one(FileDialogs& dialogs, const platform::PickRequest& request) {
    std::vector<Path> picked = dialogs.pick(request);
    if (picked.empty()) return std::nullopt;
    return std::move(picked.front());
}

platform::FileFilter toml_filter() {
    return {text::TOML_FILTER, {"toml"}};
}

platform::FileFilter image_filter() {
    return {text::IMAGES_FILTER, {"png", "jpg", "jpeg", "gif", "webp"}};
}

}  // namespace

std::optional<Path> choose_private_key_file(FileDialogs& dialogs, const std::optional<Path>& start) {
    // Hidden entries are shown because private keys usually lie in .ssh, whose leading dot hides
    // it on Unix-like systems.
    return pick_one(dialogs, {.title = text::PICK_PRIVATE_KEY, .start = start, .show_hidden = true});
}

std::optional<Path> choose_log_directory(FileDialogs& dialogs, const std::optional<Path>& start) {
    return pick_one(dialogs, {.kind = PickKind::Folder, .title = text::PICK_LOG_DIRECTORY, .start = start});
}

std::optional<Path> choose_recording_directory(FileDialogs& dialogs, const std::optional<Path>& start) {
    return pick_one(dialogs,
                    {.kind = PickKind::Folder, .title = text::PICK_RECORDING_DIRECTORY, .start = start});
}

std::optional<Path> choose_recording_to_play(FileDialogs& dialogs, const std::optional<Path>& start) {
    // There is no filter, so the file that comes back need not be a recording; loading it has to
    // settle that.
    return pick_one(dialogs, {.title = text::PICK_RECORDING, .start = start});
}

std::optional<Path> choose_export_file(FileDialogs& dialogs) {
    return pick_one(dialogs, {.kind = PickKind::SaveFile,
                              .title = text::PICK_EXPORT_FILE,
                              .filter = toml_filter(),
                              .file_name = text::EXPORT_FILE_NAME});
}

std::optional<Path> choose_import_file(FileDialogs& dialogs) {
    // The filter goes by extension and says nothing about the contents.
    return pick_one(dialogs, {.title = text::PICK_IMPORT_FILE, .filter = toml_filter()});
}

std::optional<Path> choose_download_directory(FileDialogs& dialogs, const std::optional<Path>& start) {
    return pick_one(dialogs,
                    {.kind = PickKind::Folder, .title = text::PICK_DOWNLOAD_DIRECTORY, .start = start});
}

std::vector<Path> pick_files_to_upload(FileDialogs& dialogs) {
    // Several files may be picked, so the list is returned whole, and an empty one means that
    // there is nothing to upload.
    return dialogs.pick({.kind = PickKind::OpenFiles, .title = text::PICK_FILES_TO_UPLOAD});
}

std::optional<Path> choose_private_key_save_path(FileDialogs& dialogs, const std::optional<Path>& start) {
    // Only a path is chosen here; no key is written.
    return pick_one(dialogs, {.kind = PickKind::SaveFile,
                              .title = text::PICK_PRIVATE_KEY_SAVE_PATH,
                              .start = start,
                              .show_hidden = true});
}

std::optional<Path> choose_background_image(FileDialogs& dialogs, const std::optional<Path>& start) {
    return pick_one(dialogs,
                    {.title = text::PICK_BACKGROUND_IMAGE, .filter = image_filter(), .start = start});
}

}  // namespace brisvane::app
