#pragma once

#include <optional>
#include <set>
#include <variant>
#include <vector>

#include "brisvane/session/command.hpp"
#include "brisvane/ssh/sftp/listing.hpp"
#include "brisvane/ui/ui.hpp"

namespace brisvane::app {

/// The dialog that shows a server's folders. It only names what to list or copy, and starts out waiting for
/// its first listing. Paths are the server's bytes.
class RemoteBrowser {
public:
    struct Download {
        std::vector<std::string> remote_paths;
    };
    struct Upload {
        std::string remote_folder;
    };
    struct Close {};
    using Action = std::variant<session::command::ListRemoteFolder, Download, Upload, Close>;

    std::optional<Action> show(ui::Ui& ui);

    /// The session's answer. After a failure the previous folder stays.
    void receive(Result<ssh::RemoteListing, session::TransferFailure> answer);

    /// An upload into `remote_folder` has ended, however it did. If that is the folder shown, or one inside
    /// it or around it, the folder is listed again, as Refresh does, but with the rows that are still there
    /// kept selected; not while the user is on the way to another folder. An absent folder is one that is
    /// not known.
    void upload_ended(const std::optional<std::string>& remote_folder);

private:
    void show_path_bar(ui::Ui& ui);
    void show_messages(ui::Ui& ui) const;
    void show_entries(ui::Ui& ui);
    void show_entry(ui::Ui& ui, std::size_t index);
    void show_buttons(ui::Ui& ui);

    void list(std::optional<std::string> folder);
    [[nodiscard]] std::optional<std::string> folder() const;
    [[nodiscard]] std::optional<std::string> typed_folder() const;
    [[nodiscard]] std::string path_of(std::size_t index) const;
    [[nodiscard]] bool is_folder(std::size_t index) const;

    /// Folders first, then by name. Absent until the first has arrived.
    std::optional<ssh::RemoteListing> listing_;
    std::set<std::size_t> selection_;
    std::string path_text_;
    std::optional<std::string> error_;
    bool waiting_ = true;
    /// What was last asked for, while `waiting_`.
    std::optional<std::string> asked_for_;
    /// The next listing of the same folder keeps the selection, by name.
    bool keep_selection_ = false;
    /// The decision of the frame that is being drawn.
    std::optional<Action> action_;
};

}  // namespace brisvane::app
