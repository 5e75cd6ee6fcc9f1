#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "brisvane/ssh/known_hosts.hpp"
#include "brisvane/ui/ui.hpp"

namespace brisvane::app {

/// Lists and searches the known hosts files, and deletes lines of the program's own.
class KnownHostsManager {
public:
    /// The files are read now, and again after each deletion.
    explicit KnownHostsManager(ssh::KnownHostsFiles locations);

    /// True when the user closed it.
    bool show(ui::Ui& ui);

private:
    struct ListedFile {
        ssh::KnownHostsFile file;
        /// The places of the entries that the search finds.
        std::vector<std::size_t> found;
    };

    void show_file(ui::Ui& ui, const ListedFile& listed);
    void confirm_deletion(ui::Ui& ui, const ssh::KnownHostsEntry& entry);
    void read_files();
    void apply_search();

    ssh::KnownHostsFiles locations_;
    std::vector<ListedFile> files_;
    std::string search_;
    /// Its deletion waits to be confirmed.
    std::optional<ssh::KnownHostsEntry> pending_;
    /// Why the last deletion failed.
    std::optional<std::string> error_;
};

}  // namespace brisvane::app
