#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "brisvane/base/path.hpp"

namespace brisvane::platform {

enum class PickKind : std::uint8_t { OpenFile, OpenFiles, SaveFile, Folder };

struct FileFilter {
    std::string name;
    /// Without the dot. The first is added to a typed name that has none.
    std::vector<std::string> extensions;
};

struct PickRequest {
    PickKind kind = PickKind::OpenFile;
    std::string title;
    /// Absent: all files.
    std::optional<FileFilter> filter;
    /// The name that a save dialog proposes.
    std::string file_name;
    /// Passed over unless it names an existing folder.
    std::optional<Path> start;
    bool show_hidden = false;
};

/// Lets the user pick files and folders.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    /// Blocks until the dialog closes. Nothing is picked when it is cancelled or cannot be shown.
    std::vector<Path> pick(const PickRequest& request) {
        std::optional<std::vector<Path>> picked = show(request);
        if (!picked) unavailable_ = true;
        return picked ? std::move(*picked) : std::vector<Path>{};
    }

    /// Whether a `pick` since the last call could show no dialog at all, on a system that has none that
    /// this program can use; the user is to be told so.
    bool take_unavailable() { return std::exchange(unavailable_, false); }

protected:
    /// Nothing when there is no dialog to show.
    virtual std::optional<std::vector<Path>> show(const PickRequest& request) = 0;

private:
    bool unavailable_ = false;
};

/// The shell's dialogs on Windows; elsewhere those of the desktop portal, or else of zenity. Those that
/// save a file or pick a folder let the user create folders.
class NativeFileDialogs final : public FileDialogs {
protected:
    std::optional<std::vector<Path>> show(const PickRequest& request) override;
};

}  // namespace brisvane::platform
