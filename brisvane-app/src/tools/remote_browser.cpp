#include "tools/remote_browser.hpp"

#include <algorithm>

#include "brisvane/base/text.hpp"
#include "brisvane/ssh/sftp/names.hpp"
#include "brisvane/ui/widgets.hpp"
#include "session/transfer_card.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"
#include "text/transfers.hpp"

namespace brisvane::app {
namespace {

using ssh::RemoteEntry;
using ssh::RemoteKind;

constexpr float DIALOG_WIDTH = 760;
constexpr float KIND_COLUMN = 80;
constexpr float SIZE_COLUMN = 90;

/// Whether one folder is the other or lies inside it. Both are the server's absolute paths.
bool is_near(std::string_view one, std::string_view other) {
    const auto inside = [](std::string_view path, std::string_view folder) {
        while (folder.size() > 1 && folder.ends_with('/')) folder.remove_suffix(1);
        while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
        if (path == folder) return true;
        const bool root = folder == "/";
        return path.starts_with(folder) && path.size() > folder.size() &&
               (root || path[folder.size()] == '/');
    };
    return inside(one, other) || inside(other, one);
}

std::string_view kind_text(RemoteKind kind) {
    switch (kind) {
        case RemoteKind::File: return text::REMOTE_KIND_FILE;
        case RemoteKind::Directory: return text::REMOTE_KIND_FOLDER;
        case RemoteKind::Link: return text::REMOTE_KIND_LINK;
        case RemoteKind::Other: return text::REMOTE_KIND_OTHER;
    }
    std::unreachable();
}

}  // namespace

std::optional<RemoteBrowser::Action> RemoteBrowser::show(ui::Ui& ui) {
    const bool dismissed =
        modal(ui, "brisvane-remote-browser", {text::REMOTE_FILES_TITLE, DIALOG_WIDTH}, [&] {
            show_path_bar(ui);
            show_messages(ui);
            // Each folder has a scroll position of its own, and the dialog keeps its size from one to the
            // next.
            const ui::ScrollOptions list{
                .max_height = ui.window_rect().height() / 2, .fixed_height = true, .framed = true};
            id_scope(ui, "brisvane-remote-entries",
                     [&] { scroll_area(ui, folder().value_or(""), list, [&] { show_entries(ui); }); });
            show_buttons(ui);
        });
    if (dismissed && !action_) action_ = Close{};
    return std::exchange(action_, {});
}

void RemoteBrowser::receive(Result<ssh::RemoteListing, session::TransferFailure> answer) {
    waiting_ = false;
    if (!answer) {
        error_ = text::error_text(answer.error());
        return;
    }
    std::ranges::sort(answer->entries, {}, [](const RemoteEntry& entry) {
        return std::pair<bool, std::string_view>(entry.kind != RemoteKind::Directory, entry.name);
    });
    std::set<std::string> selected;
    if (std::exchange(keep_selection_, false) && listing_ && listing_->path == answer->path) {
        for (const std::size_t index : selection_) selected.insert(listing_->entries[index].name);
    }
    listing_ = std::move(*answer);
    path_text_ = ssh::escape_remote_name(listing_->path);
    error_.reset();
    selection_.clear();
    for (std::size_t index = 0; index < listing_->entries.size(); ++index) {
        if (selected.contains(listing_->entries[index].name)) selection_.insert(index);
    }
}

void RemoteBrowser::upload_ended(const std::optional<std::string>& remote_folder) {
    if (!listing_ || (remote_folder && !is_near(*remote_folder, listing_->path))) return;
    if (waiting_ && asked_for_ != folder()) return;
    list(folder());
    keep_selection_ = true;
}

void RemoteBrowser::show_path_bar(ui::Ui& ui) {
    const auto parent = listing_ ? ssh::remote_parent_folder(listing_->path) : std::nullopt;
    split_row(
        ui,
        [&] {
            if (button(ui, text::REMOTE_UP, {.enabled = parent && !waiting_, .icon = ui::Icon::ArrowUp}))
                list(parent);
            label(ui, text::REMOTE_FOLDER);
            // Enter lists the folder typed, and downloads nothing.
            if (text_field(ui, path_text_, {.keep_end = true, .enter_presses_primary = false}).submitted)
                list(typed_folder());
        },
        [&] {
            if (button(ui, text::REMOTE_GO)) list(typed_folder());
            if (button(ui, text::REMOTE_REFRESH, {.icon = ui::Icon::Refresh})) list(folder());
        });
}

void RemoteBrowser::show_messages(ui::Ui& ui) const {
    if (error_) error_label(ui, *error_);
    if (listing_ && listing_->truncated) warning_label(ui, text::listing_cut_text(listing_->entries.size()));
}

void RemoteBrowser::show_entries(ui::Ui& ui) {
    if (!listing_) return;
    if (!listing_->entries.empty()) {
        virtual_rows(ui, {.count = listing_->entries.size()},
                     [&](std::size_t index) { show_entry(ui, index); });
    } else if (!waiting_ && !error_) {
        space(ui);
        column(ui, {.width = ui::FILL, .align = ui::Align::Center},
               [&] { weak_label(ui, text::REMOTE_FOLDER_EMPTY); });
    }
}

void RemoteBrowser::show_entry(ui::Ui& ui, std::size_t index) {
    const RemoteEntry& entry = listing_->entries[index];
    const ui::Response name =
        list_row(ui, ssh::escape_remote_name(entry.name) + (is_folder(index) ? "/" : ""),
                 {.selected = selection_.contains(index),
                  .icon = is_folder(index) ? ui::Icon::Folder : ui::Icon::File,
                  .width = ui.available().width() - KIND_COLUMN - SIZE_COLUMN - 3 * ui::theme::GAP});
    column(ui, {.width = KIND_COLUMN}, [&] { weak_label(ui, kind_text(entry.kind)); });
    if (entry.kind == RemoteKind::File && entry.size) {
        column(ui, {.width = SIZE_COLUMN, .align = ui::Align::End},
               [&] { weak_label(ui, format_byte_size(*entry.size)); });
    }
    if (name.clicked && selection_.erase(index) == 0) selection_.insert(index);
    if (name.double_clicked && is_folder(index)) list(path_of(index));
}

void RemoteBrowser::show_buttons(ui::Ui& ui) {
    space(ui);
    // In a narrow window the buttons take more lines rather than reach out of the dialog.
    split_row(
        ui, {.wrap = true},
        [&] {
            if (!waiting_) return;
            spinner(ui);
            elided_label(ui, text::REMOTE_LISTING, ui::WEAK_STYLE);
        },
        [&] {
            const bool one_folder = selection_.size() == 1 && is_folder(*selection_.begin());
            if (button(ui, text::REMOTE_OPEN_FOLDER, {.enabled = one_folder}))
                list(path_of(*selection_.begin()));
            if (primary_button(ui, text::download_selected_label(selection_.size()), !selection_.empty())) {
                Download download;
                for (const std::size_t index : selection_) download.remote_paths.push_back(path_of(index));
                action_ = std::move(download);
            }
            if (button(ui, text::REMOTE_UPLOAD_HERE, {.enabled = listing_.has_value()}))
                action_ = Upload{listing_->path};
            if (button(ui, text::CLOSE)) action_ = Close{};
        });
}

void RemoteBrowser::list(std::optional<std::string> folder) {
    asked_for_ = folder;
    action_ = session::command::ListRemoteFolder{std::move(folder)};
    waiting_ = true;
    keep_selection_ = false;
    error_.reset();
}

std::optional<std::string> RemoteBrowser::folder() const {
    return listing_ ? std::optional(listing_->path) : std::nullopt;
}

std::optional<std::string> RemoteBrowser::typed_folder() const {
    const std::string_view typed = trim(path_text_);
    if (typed.empty()) return std::nullopt;
    // What is shown with escapes stands for the real bytes.
    if (listing_ && typed == trim(ssh::escape_remote_name(listing_->path))) return listing_->path;
    return std::string(typed);
}

std::string RemoteBrowser::path_of(std::size_t index) const {
    return ssh::join_remote_path(listing_->path, listing_->entries[index].name);
}

bool RemoteBrowser::is_folder(std::size_t index) const {
    return listing_->entries[index].kind == RemoteKind::Directory;
}

}  // namespace brisvane::app
