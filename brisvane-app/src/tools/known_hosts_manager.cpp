#include "tools/known_hosts_manager.hpp"

#include <utility>

#include "brisvane/ui/widgets.hpp"
#include "shell/dialogs.hpp"
#include "text/errors.hpp"
#include "text/keys.hpp"

namespace brisvane::app {
namespace {

using ssh::KnownHostsEntry;
using ssh::KnownHostsMarker;

constexpr float DIALOG_WIDTH = 760;
/// Of the window's height.
constexpr float LIST_SHARE = 0.6F;
constexpr ui::RowOptions ENTRY_LINE{.height = 20};
constexpr float ENTRY_HEIGHT = 2 * ENTRY_LINE.height + ui::theme::GAP;

std::string hosts_text(const KnownHostsEntry& entry) {
    return entry.hosts ? text::joined_list(*entry.hosts) : text::HASHED_HOST_NAME.str();
}

std::string key_text(const KnownHostsEntry& entry) {
    return entry.fingerprint.value_or(text::UNREADABLE_KEY.str());
}

ConfirmDialog deletion_question(const KnownHostsEntry& entry) {
    const bool revoked = entry.marker == KnownHostsMarker::Revoked;
    const auto explain = revoked ? text::delete_revocation_text : text::delete_host_key_text;
    return {.title = revoked ? text::DELETE_REVOCATION_TITLE : text::DELETE_HOST_KEY_TITLE,
            .text = explain(hosts_text(entry), entry.key_type, key_text(entry)),
            .confirm_label = text::DELETE_BUTTON,
            .destructive = true};
}

void show_host_and_key(ui::Ui& ui, const KnownHostsEntry& entry) {
    column(ui, {.gap = 0}, [&] {
        row(ui, ENTRY_LINE, [&] { elided_label(ui, hosts_text(entry)); });
        row(ui, ENTRY_LINE, [&] {
            label(ui, entry.key_type,
                  {.style = ui::WEAK_STYLE, .elide = true, .max_width = ui.available().width() / 3});
            elided_label(ui, key_text(entry), ui::MONOSPACE_STYLE);
        });
    });
}

/// True when its "Delete" was pressed.
bool known_hosts_row(ui::Ui& ui, const KnownHostsEntry& entry) {
    bool deleted = false;
    split_row(
        ui, {.height = ENTRY_HEIGHT}, [&] { show_host_and_key(ui, entry); },
        [&] {
            if (entry.marker == KnownHostsMarker::CertificateAuthority)
                label(ui, text::MARKER_CERTIFICATE_AUTHORITY);
            if (entry.marker == KnownHostsMarker::Revoked) warning_label(ui, text::MARKER_REVOKED);
            weak_label(ui, text::line_number_label(entry.line));
            if (entry.writable) deleted = button(ui, text::DELETE_BUTTON, {.compact = true}).clicked;
        });
    return deleted;
}

}  // namespace

KnownHostsManager::KnownHostsManager(ssh::KnownHostsFiles locations) : locations_(std::move(locations)) {
    read_files();
}

bool KnownHostsManager::show(ui::Ui& ui) {
    if (pending_) {
        confirm_deletion(ui, *pending_);
        return false;
    }
    bool closed = false;
    const bool dismissed = modal(ui, "brisvane-known-hosts", {text::KNOWN_HOSTS_TITLE, DIALOG_WIDTH}, [&] {
        if (text_field(ui, search_,
                       {.hint = text::KNOWN_HOSTS_SEARCH, .auto_focus = true, .icon = ui::Icon::Search})
                .changed)
            apply_search();
        separator(ui);
        // The search field stays where it is while the list shrinks.
        const ui::ScrollOptions list{.max_height = ui.window_rect().height() * LIST_SHARE,
                                     .fixed_height = true};
        scroll_area(ui, "files", list, [&] {
            for (const ListedFile& listed : files_) show_file(ui, listed);
        });
        separator(ui);
        button_row(
            ui,
            [&] {
                if (error_) error_label(ui, *error_);
            },
            [&] { closed = button(ui, text::CLOSE).clicked; });
    });
    return !pending_ && (closed || dismissed);
}

void KnownHostsManager::show_file(ui::Ui& ui, const ListedFile& listed) {
    const ssh::KnownHostsFile& file = listed.file;
    section(ui, text::known_hosts_file_label(display_path(file.path), file.writable));
    if (!file.entries) {
        error_label(ui, text::error_text(file.entries.error()));
    } else if (listed.found.empty()) {
        weak_label(ui, text::KNOWN_HOSTS_EMPTY);
    } else {
        virtual_rows(ui, {.count = listed.found.size(), .height = ENTRY_HEIGHT}, [&](std::size_t index) {
            const KnownHostsEntry& entry = (*file.entries)[listed.found[index]];
            // Named by its line, which outlasts the deletion of a line above it.
            id_scope(ui, entry.line_text, [&] {
                if (known_hosts_row(ui, entry)) pending_ = entry;
            });
        });
    }
}

void KnownHostsManager::confirm_deletion(ui::Ui& ui, const KnownHostsEntry& entry) {
    const ConfirmOutcome outcome = confirm_dialog(ui, deletion_question(entry));
    if (outcome == ConfirmOutcome::Confirmed) {
        const auto removed = ssh::remove_known_hosts_line(locations_.own, entry);
        error_ = removed ? std::nullopt : std::optional(text::error_text(removed.error()));
        read_files();
    }
    if (outcome != ConfirmOutcome::Open) pending_.reset();
}

void KnownHostsManager::read_files() {
    files_.clear();
    for (ssh::KnownHostsFile& file : ssh::list_known_hosts(locations_))
        files_.push_back({std::move(file), {}});
    apply_search();
}

void KnownHostsManager::apply_search() {
    const ssh::KnownHostsSearch search(search_);
    for (auto& [file, found] : files_) {
        found.clear();
        if (!file.entries) continue;
        for (std::size_t index = 0; index < file.entries->size(); ++index) {
            if (search.matches((*file.entries)[index])) found.push_back(index);
        }
    }
}

}  // namespace brisvane::app
