#pragma once

#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "brisvane/base/async/channel.hpp"
#include "brisvane/platform/file_dialogs.hpp"
#include "brisvane/ssh/keys/keygen_form.hpp"
#include "brisvane/ui/ui.hpp"
#include "shell/dialogs.hpp"

namespace brisvane::app {

/// Asks what key pair to make, makes it off the UI thread, and shows its public key.
///
/// Dropping the dialog waits for a key pair that is under way, so that quitting never leaves half of one.
class KeygenDialog {
public:
    KeygenDialog();

    /// True when the user closed it, which is not possible while the key is being generated.
    bool show(ui::Ui& ui, platform::FileDialogs& pickers);

    /// How many times the form has been checked.
    [[nodiscard]] std::uint64_t form_checks() const { return form_errors_.checks(); }

private:
    struct Form {};
    struct Generating {
        Receiver<Result<ssh::KeygenOutcome, ssh::KeygenError>> result;
        std::jthread worker;
    };
    struct Done {
        ssh::KeygenOutcome outcome;
        bool copied = false;
    };

    /// These two tell whether their button closed the dialog.
    bool show_form(ui::Ui& ui, platform::FileDialogs& pickers);
    static bool show_result(ui::Ui& ui, Done& done);

    void show_key_type_row(ui::Ui& ui);
    void show_path_rows(ui::Ui& ui, platform::FileDialogs& pickers);
    void show_passphrase_rows(ui::Ui& ui);

    /// What the check of the form reads. The passphrases stand for themselves by their edits, so that no
    /// copy of them is kept.
    struct FormFields {
        ssh::KeygenKeyType key_type{};
        std::string private_key_path;
        std::string comment;
        bool no_passphrase = false;
        std::uint64_t passphrase_edits = 0;

        bool operator==(const FormFields&) const = default;
    };
    [[nodiscard]] FormFields form_fields() const;

    void propose_path();
    void set_own_path(std::string path);
    [[nodiscard]] Result<ssh::KeygenRequest, ssh::KeygenFormError> checked_request() const;
    void generate(ui::Repainter repainter);
    void take_result();

    std::variant<Form, Generating, Done> phase_;
    ssh::KeygenKeyType key_type_ = ssh::KeygenKeyType::EcdsaP384;
    std::string private_key_path_;
    /// The user has not yet changed the proposed path.
    bool path_follows_key_type_ = true;
    /// Kept with the path, since finding out looks at the disk.
    bool outside_profile_ = false;
    std::string comment_;
    bool no_passphrase_ = false;
    /// What the passphrase rows took when they were last shown.
    float passphrase_rows_height_ = 0;
    Secret passphrase_;
    Secret passphrase_again_;
    /// How many times either passphrase has changed.
    std::uint64_t passphrase_edits_ = 0;
    /// What keeps the form from being generated: at most one.
    FormErrors<FormFields, std::string> form_errors_;
    /// Why the last key pair could not be made.
    std::optional<std::string> failure_;
};

}  // namespace brisvane::app
