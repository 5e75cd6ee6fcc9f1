/*
 * Declares the choosers, each of which puts one fixed question through the FileDialogs it is
 * given. Where a chooser takes a `start`, it is passed on to the dialog as it is, absent or not.
 */
#pragma once

// Every file and folder that the program asks the user for. Each call blocks until its dialog closes.

#include "brisvane/platform/file_dialogs.hpp"

namespace brisvane::app {

using platform::FileDialogs;

std::optional<Path> choose_private_key_file(FileDialogs& dialogs, const std::optional<Path>& start);
std::optional<Path> choose_log_directory(FileDialogs& dialogs, const std::optional<Path>& start);
std::optional<Path> choose_recording_directory(FileDialogs& dialogs, const std::optional<Path>& start);
std::optional<Path> choose_recording_to_play(FileDialogs& dialogs, const std::optional<Path>& start);
// Returns the path only; writing the export is up to the caller.
std::optional<Path> choose_export_file(FileDialogs& dialogs);
std::optional<Path> choose_import_file(FileDialogs& dialogs);
std::optional<Path> choose_download_directory(FileDialogs& dialogs, const std::optional<Path>& start);
// An empty list takes the place of the nullopt that the other choosers return.
std::vector<Path> pick_files_to_upload(FileDialogs& dialogs);
std::optional<Path> choose_private_key_save_path(FileDialogs& dialogs, const std::optional<Path>& start);
std::optional<Path> choose_background_image(FileDialogs& dialogs, const std::optional<Path>& start);

}  // namespace brisvane::app
