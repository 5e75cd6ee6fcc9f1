/*
 * Asks for the key's type, file, comment and passphrase, makes the key pair on a thread of its
 * own, and shows the outcome. `phase_` decides what is drawn. `generate` leads from the form to
 * the wait, and `take_result`, run at the start of each frame, leads on to the key pair or back to
 * the form with the failure. The form's checks compare snapshots of its fields, in which a count
 * of edits stands for the passphrases.
 */
#include "tools/keygen_dialog.hpp"

#include <utility>

#include "brisvane/base/match.hpp"
#include "brisvane/platform/paths.hpp"
#include "brisvane/ui/widgets.hpp"
#include "shell/dialogs.hpp"
#include "shell/pickers.hpp"
#include "text/errors.hpp"
#include "text/keys.hpp"

namespace brisvane::app {
namespace {

using ssh::KeygenKeyType;

constexpr float DIALOG_WIDTH = 560;
constexpr float KEY_TYPE_WIDTH = 260;
constexpr std::size_t MAX_PASSPHRASE_CHARACTERS = 256;

/// In the order in which they are offered.
constexpr std::pair<KeygenKeyType, text::Text> KEY_TYPES[] = {
    {KeygenKeyType::EcdsaP384, text::KEY_TYPE_ECDSA_P384},
    {KeygenKeyType::Ed25519, text::KEY_TYPE_ED25519},
    {KeygenKeyType::EcdsaP256, text::KEY_TYPE_ECDSA_P256},
    {KeygenKeyType::EcdsaP521, text::KEY_TYPE_ECDSA_P521},
    {KeygenKeyType::Rsa3072, text::KEY_TYPE_RSA_3072},
    {KeygenKeyType::Rsa4096, text::KEY_TYPE_RSA_4096},
};

std::string_view key_type_label(KeygenKeyType wanted) {
    for (const auto& [type, name] : KEY_TYPES) {
        if (type == wanted) return name;
    }
    // Reached only if a type is missing from `KEY_TYPES`, which would be undefined behaviour, so a
    // new type needs its entry there.
    std::unreachable();
}

/// Never a network folder, since opening that would contact its server.
std::optional<Path> picker_start(std::string_view typed_path) {
    Path folder = path_from_utf8(typed_path).parent_path();
    // A bare file name has an empty parent, and then the picker gets no folder to start in.
    if (folder.empty() || platform::is_network_path(folder)) return std::nullopt;
    return folder;
}

void remark_row(ui::Ui& ui, std::string_view remark, const ui::TextStyle& style) {
    form_row(ui, "", [&] { label(ui, remark, {.style = style}); });
}

/// Counts its edits in `edits`.
void passphrase_row(ui::Ui& ui, std::string_view name, Secret& passphrase, std::uint64_t& edits) {
    ui::Response field;
    form_row(ui, name,
             [&] { field = secret_field(ui, passphrase, {.max_characters = MAX_PASSPHRASE_CHARACTERS}); });
    // Both passphrase rows add to the same count, so an edit in either makes the form's snapshot a
    // different one.
    edits += field.changed ? 1 : 0;
}

void show_progress(ui::Ui& ui) {
    row(ui, [&] {
        spinner(ui);
        label(ui, text::KEYGEN_GENERATING);
    });
}

void show_key_pair(ui::Ui& ui, const ssh::KeygenOutcome& pair) {
    label(ui, text::KEYGEN_SAVED);
    form(ui, [&] {
        form_row(ui, text::KEYGEN_PRIVATE_KEY,
                 [&] { label(ui, display_path(pair.private_key_file), {.selectable = true}); });
        form_row(ui, text::KEYGEN_PUBLIC_KEY,
                 [&] { label(ui, display_path(pair.public_key_file), {.selectable = true}); });
        form_row(ui, text::KEYGEN_FINGERPRINT, [&] { monospace_label(ui, pair.fingerprint); });
    });
    if (!pair.encrypted) warning_label(ui, text::KEYGEN_NOT_ENCRYPTED);
    label(ui, text::KEYGEN_AUTHORIZED_KEYS_NOTE);
    // The field takes a string that it could change, so it gets a copy.
    std::string line = pair.public_key_line;
    text_field(ui, line, {.lines = 3, .read_only = true, .monospace = true});
}

// Gives one text at most, since `checked_request` stops at its first error.
std::vector<std::string> error_texts(const Result<ssh::KeygenRequest, ssh::KeygenFormError>& checked) {
    if (checked) return {};
    return {text::error_text(checked.error())};
}

}  // namespace

KeygenDialog::KeygenDialog() {
    propose_path();
}

// Returns true once the dialog is to go away. The result is taken before drawing, so that a
// finished key shows in this very frame.
bool KeygenDialog::show(ui::Ui& ui, platform::FileDialogs& pickers) {
    take_result();
    bool closed = false;
    const bool dismissed = modal(ui, "brisvane-keygen", {text::KEYGEN_TITLE, DIALOG_WIDTH}, [&] {
        // The form's phase is taken by value because `generate` replaces `phase_` while this visit
        // still runs. The key pair's phase is taken by reference, since `show_result` marks it as
        // copied.
        match(
            phase_, [&](Form) { closed = show_form(ui, pickers); },
            [&](const Generating&) { show_progress(ui); },
            [&](Done& done) { closed = show_result(ui, done); });
    });
    // A dismissal counts for nothing while a key is being made. The phase is read after drawing,
    // so this also holds for the frame in which the user pressed Generate.
    return closed || (dismissed && !std::holds_alternative<Generating>(phase_));
}

bool KeygenDialog::show_form(ui::Ui& ui, platform::FileDialogs& pickers) {
    form_errors_.refresh([&] { return form_fields(); },
                         [&](const FormFields&) { return error_texts(checked_request()); });
    scroll_area(ui, "form", [&] {
        form(ui, [&] {
            show_key_type_row(ui);
            show_path_rows(ui, pickers);
            form_row(ui, text::KEYGEN_COMMENT, [&] {
                const ui::TextFieldOptions options{.hint = text::KEYGEN_COMMENT_HINT,
                                                   .max_characters = ssh::MAX_KEY_COMMENT_CHARACTERS,
                                                   .auto_focus = true};
                text_field(ui, comment_, options);
            });
            show_passphrase_rows(ui);
        });
    });
    const ui::DialogChoice choice =
        dialog_button_row(ui, text::KEYGEN_GENERATE, {.kind = ui::ButtonKind::Primary}, [&] {
            for (const std::string& error : form_errors_.shown()) error_label(ui, error);
            // The failure of the last attempt. It stays through further edits, until the next
            // attempt clears it.
            if (failure_) error_label(ui, *failure_);
        });
    // Runs once the whole form is drawn, so the progress takes its place from the next frame on.
    if (choice == ui::DialogChoice::Main) generate(ui.desktop().repainter());
    return choice == ui::DialogChoice::Cancel;
}

bool KeygenDialog::show_result(ui::Ui& ui, Done& done) {
    scroll_area(ui, "brisvane-keygen-done", [&] { show_key_pair(ui, done.outcome); });
    bool closed = false;
    space(ui);
    split_row(
        ui,
        [&] {
            if (primary_button(ui, text::KEYGEN_COPY_PUBLIC_KEY)) {
                ui.desktop().set_clipboard(done.outcome.public_key_line);
                // Kept with the phase, so the note stays for as long as this key pair is shown.
                done.copied = true;
            }
            if (done.copied) weak_label(ui, text::KEYGEN_COPIED);
        },
        [&] { closed = button(ui, text::CLOSE).clicked; });
    return closed;
}

void KeygenDialog::show_key_type_row(ui::Ui& ui) {
    form_row(ui, text::KEYGEN_KEY_TYPE, [&] {
        combo(ui, key_type_label(key_type_), {.width = KEY_TYPE_WIDTH}, [&] {
            for (const auto& [type, name] : KEY_TYPES) {
                if (!menu_item(ui, name, {.checked = type == key_type_})) continue;
                key_type_ = type;
                // The type is set first, as the proposal is made from it. Once the user has a path
                // of their own, another type leaves it alone.
                if (path_follows_key_type_) propose_path();
            }
        });
    });
}

void KeygenDialog::show_path_rows(ui::Ui& ui, platform::FileDialogs& pickers) {
    ui::Response field;
    bool browse = false;
    form_row(ui, text::KEYGEN_FILE, [&] {
        split_row(
            ui, [&] { field = text_field(ui, private_key_path_, {.keep_end = true}); },
            [&] { browse = button(ui, text::KEYGEN_BROWSE).clicked; });
    });
    if (field.changed) set_own_path(private_key_path_);
    if (browse) {
        const auto picked = choose_private_key_save_path(pickers, picker_start(private_key_path_));
        // A picker closed without a choice changes nothing, and the path goes on following the key
        // type if it did before.
        if (picked) set_own_path(display_path(*picked));
    }
    remark_row(ui, text::KEYGEN_FILE_NOTE, ui::SMALL_STYLE);
    if (outside_profile_) remark_row(ui, text::KEYGEN_OUTSIDE_PROFILE_WARNING, ui::WARNING_STYLE);
}

void KeygenDialog::show_passphrase_rows(ui::Ui& ui) {
    form_row(ui, "", [&] { checkbox(ui, text::KEYGEN_NO_PASSPHRASE, no_passphrase_); });
    // The warning stands in the room of the passphrases, and their labels keep theirs, so that nothing
    // moves, this check box included, when it is ticked.
    // Their room is what the rows took when last shown, not the room kept for them: otherwise a height
    // from a frame that was still settling (labels not yet measured) would be kept for ever.
    column(ui, {.min_height = passphrase_rows_height_}, [&] {
        if (no_passphrase_) {
            form_label_room(ui, text::KEYGEN_PASSPHRASE);
            form_label_room(ui, text::KEYGEN_PASSPHRASE_AGAIN);
            remark_row(ui, text::KEYGEN_NO_PASSPHRASE_WARNING, ui::WARNING_STYLE);
            // Leaves the measured height as it was, so the warning gets the room that the
            // passphrases last took. What was typed is kept too, and is back when the box is
            // cleared.
            return;
        }
        const ui::Rect rows = column(ui, [&] {
            passphrase_row(ui, text::KEYGEN_PASSPHRASE, passphrase_, passphrase_edits_);
            passphrase_row(ui, text::KEYGEN_PASSPHRASE_AGAIN, passphrase_again_, passphrase_edits_);
        });
        passphrase_rows_height_ = rows.height();
    });
}

// The fields that the checks depend on. The count of edits stands in for the passphrases, so that
// no snapshot holds a copy of a secret. Typing the same passphrase again still gives a different
// snapshot, which costs no more than another check.
KeygenDialog::FormFields KeygenDialog::form_fields() const {
    return {key_type_, private_key_path_, comment_, no_passphrase_, passphrase_edits_};
}

void KeygenDialog::propose_path() {
    // Where there is no default path, the field is left empty for the user to fill.
    const Path proposal = ssh::default_key_path(key_type_).value_or(Path());
    private_key_path_ = display_path(proposal);
    outside_profile_ = ssh::is_outside_user_profile(proposal);
}

// Takes the path by value, so that a caller can pass `private_key_path_` itself, as the text
// field's row does.
void KeygenDialog::set_own_path(std::string path) {
    private_key_path_ = std::move(path);
    path_follows_key_type_ = false;
    outside_profile_ = ssh::is_outside_user_profile(path_from_utf8(private_key_path_));
}

// Stops at the first error, in the order comment, path, passphrase: with a bad path and
// passphrases that differ, only the path is reported. Without a passphrase the two fields are not
// looked at, whatever they still hold.
Result<ssh::KeygenRequest, ssh::KeygenFormError> KeygenDialog::checked_request() const {
    BRISVANE_TRY(ssh::check_key_comment(comment_));
    ssh::KeygenRequest request{.comment = comment_, .key_type = key_type_};
    request.private_key_path = BRISVANE_TRY(ssh::check_key_path(path_from_utf8(private_key_path_)));
    if (!no_passphrase_) {
        request.passphrase = BRISVANE_TRY(ssh::check_passphrase_repeat(passphrase_, passphrase_again_));
    }
    return request;
}

void KeygenDialog::generate(ui::Repainter repainter) {
    failure_.reset();
    auto checked = checked_request();
    // After a refusal the passphrases stay in their fields, so that the user can correct the form
    // without typing them again.
    if (!form_errors_.check(form_fields(), [&](const FormFields&) { return error_texts(checked); })) return;
    // Only now, since `checked_request` has to read them first. After a failed attempt they must
    // be typed again.
    passphrase_.clear();
    passphrase_again_.clear();
    // The rows count only what the user types, so this change is counted by hand. Otherwise the
    // snapshot would equal the one just checked, although the passphrases are gone.
    ++passphrase_edits_;

    // The runtime's pool will not do: at exit it leaves long jobs behind.
    auto [sender, receiver] = one_shot_channel<Result<ssh::KeygenOutcome, ssh::KeygenError>>();
    std::jthread worker([request = std::move(*checked), result = std::move(sender),
                         windows = std::move(repainter)]() mutable {
        // Sent before the repaint, so that the frame it brings about finds the result. The other
        // way round, that frame could come too early, and no further one need follow.
        result.send(ssh::generate_private_key(request));
        windows.repaint_all();
    });
    // The phase owns the thread, and a `jthread` joins when it is destroyed, so leaving this phase
    // waits until the worker has ended.
    phase_ = Generating{std::move(receiver), std::move(worker)};
}

void KeygenDialog::take_result() {
    auto* generating = std::get_if<Generating>(&phase_);
    if (!generating) return;
    auto result = generating->result.try_receive();
    // The outer value says that something has arrived, the inner one that a key was made. `result`
    // is a local, so it outlives the old phase, which this assignment destroys.
    if (result && *result) {
        phase_ = Done{std::move(**result)};
    } else if (result || generating->result.is_closed()) {
        failure_ = result ? text::error_text(result->error()) : text::KEYGEN_STOPPED.str();
        // The type, path and comment are untouched, so the user finds the form as it was, but for
        // the passphrases.
        phase_ = Form{};
    }
}

}  // namespace brisvane::app
