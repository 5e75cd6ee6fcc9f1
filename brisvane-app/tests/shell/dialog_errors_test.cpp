/*
 * Checks how dialogs deal with what stands in the way of a save: a file or folder that cannot be
 * written, and fields with faults. The first half pairs each way of saving with each obstacle, and
 * expects a refusal that loses neither the edits nor the file. The second half provokes errors in
 * the fields and expects each to vanish as soon as its cause does, without needless checks in
 * between. The tables hold small functions, and the tests run them in a fixed order: open and
 * edit, then obstruct or provoke, then undo or resolve.
 */
#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "brisvane/base/match.hpp"
#include "brisvane/config/profile.hpp"
#include "brisvane/testing/host.hpp"
#include "launcher/sample_profiles.hpp"
#include "shell/saving.hpp"

namespace brisvane::app {
namespace {

/// Keeps a file or folder from being changed, by its owner and by root too, until it goes.
class Immutable {
public:
    // The immutable flag binds root as well, which plain file permissions would not. The command
    // runs on the host and needs the path as the host sees it.
    explicit Immutable(Path path) : path_(std::move(path)) {
        testing::output_on_host({"chattr", "+i", testing::host_path(path_)});
    }
    // A copy would clear the flag when it goes, while the other object still counts on it.
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    // The flag must be cleared before the test's home is deleted, because an immutable file cannot
    // be removed.
    ~Immutable() { testing::run_on_host({"chattr", "-i", testing::host_path(path_)}); }

private:
    Path path_;
};

/// What the user does to the settings folder while the program runs, undone when it goes.
struct Obstacle {
    const char* name;
    // The result undoes the obstacle when its last owner lets go. The type void lets one signature
    // cover both a guard object and a mere clean-up function.
    std::function<std::shared_ptr<void>(const TestHome& home, const Path& file)> make;
};

const Obstacle OBSTACLES[] = {
    {"the file made a folder",
     [](const TestHome&, const Path& file) -> std::shared_ptr<void> {
         // Read before the removal, so that the same content can be put back.
         const std::string content = testing::read_file(file);
         std::filesystem::remove(file);
         std::filesystem::create_directory(file);
         // There is no object to own here. A shared_ptr made from a null pointer and a deleter
         // still calls that deleter, which restores the file.
         return {nullptr, [file, content](void*) {
                     // This removes a folder only while it is empty, so it also relies on the
                     // refused save leaving nothing inside.
                     std::filesystem::remove(file);
                     testing::write_file(file, content);
                 }};
     }},
    {"the file unwritable",
     [](const TestHome&, const Path& file) -> std::shared_ptr<void> {
         return std::make_shared<Immutable>(file);
     }},
    {"the folder unwritable",
     [](const TestHome& home, const Path&) -> std::shared_ptr<void> {
         // Nothing can be created, renamed or removed in the folder now, though the existing files
         // could still be written in place. This stops a save that needs a new file beside the old
         // one.
         return std::make_shared<Immutable>(home.config_dir());
     }},
};

/// A dialog that saves one of the two files: how to open it and make an edit, and whether that edit is
/// still in the dialog, or stored.
struct SavingDialog {
    const char* name;
    // Relative to the settings folder.
    const char* file;
    void (*edit)(TestApp& app);
    bool (*kept)(TestApp& app);
    bool (*stored)(const TestHome& home);
};

const SavingDialog SAVING_DIALOGS[] = {
    {"Settings", "config.toml",
     [](TestApp& app) {
         app.choose("File(F)", "Settings...");
         app.click("Terminal");
         app.fill("Columns", "120");
         // Completes the number, so that the form holds 120 before the obstacle appears.
         app.press(ui::Key::Tab);
     },
     [](TestApp& app) { return app.get("Columns").value == "120"; },
     [](const TestHome& home) { return home.stored_config().terminal.columns == 120; }},
    {"profile editor", "profiles.toml",
     [](TestApp& app) {
         app.click("New...");
         app.fill("Name", "new");
         app.fill("Host", "h");
     },
     [](TestApp& app) { return app.get("Name").value == "new"; },
     [](const TestHome& home) { return home.stored_profiles().profiles.back().name == "new"; }},
    {"folder editor", "profiles.toml",
     [](TestApp& app) {
         // The folder has to be selected first, as the settings opened next are those of the
         // selected one.
         app.click({"work", ui::Role::Radio});
         app.click("Folder settings...");
         app.fill("User", "deploy");
     },
     [](TestApp& app) { return app.get("User").value == "deploy"; },
     [](const TestHome& home) {
         const config::ProfileList list = home.stored_profiles();
         // The result is null while the folder has no settings of its own, hence the check before
         // its user is read.
         const auto* work = config::find_folder_settings(list.folder_settings, "work");
         return work && work->user == "deploy";
     }},
};

TEST(RefusedSave, KeepsTheDialogWithItsEditsAndTheReason) {
    for (const SavingDialog& dialog : SAVING_DIALOGS) {
        for (const Obstacle& obstacle : OBSTACLES) {
            SCOPED_TRACE(std::string(dialog.name) + ", " + obstacle.name);
            // Each pair gets a home of its own, so that no stored edit reaches the next one.
            const HomeWithProfiles home;
            // Both files must exist before the obstacle comes, since it reads or locks the one
            // under test.
            home.write(config::AppConfig{});
            const Path file = home.config_dir() / dialog.file;
            const std::string before = testing::read_file(file);
            TestApp app(home);
            dialog.edit(app);
            // Set up only after the dialog is open and edited. Being declared after the home, the
            // obstacle is also undone before the home goes, even if the test ends early.
            auto undo = obstacle.make(home, file);
            app.click("Save");

            EXPECT_TRUE(app.shows("Saving failed: "));
            EXPECT_TRUE(app.window_state().dialog);
            EXPECT_TRUE(dialog.kept(app));
            // The undo comes before the comparison, because under the first obstacle there is a
            // folder where the file should be.
            undo.reset();
            EXPECT_EQ(testing::read_file(file), before);

            // The same dialog saves at the second try with no new edit, so the refusal left it
            // fully usable.
            app.click("Save");
            EXPECT_FALSE(app.window_state().dialog);
            EXPECT_FALSE(app.shows("Saving failed: "));
            EXPECT_TRUE(dialog.stored(home));
        }
    }
}

// What the dialogs found before they closed may have changed by the time the file is written: the write is
// refused all the same, and changes nothing.
TEST(RefusedSave, IsRefusedStillWhenTheFileChangedSinceTheDialogsCheck) {
    // These call the saving functions directly, without a dialog whose own check could refuse
    // first.
    const std::pair<const char*, bool (*)(AppState&, WindowId)> saves[] = {
        {"config.toml",
         [](AppState& app, WindowId window) {
             // Works on a copy, so that the running settings stay as they are unless the save
             // itself replaces them.
             config::AppConfig settings = app.config;
             settings.terminal.columns = 120;
             return save_settings(app, window, std::move(settings));
         }},
        {"profiles.toml",
         [](AppState& app, WindowId window) { return save_profiles(app, window, {.folders = {"new"}}); }},
    };
    for (const auto& [name, save] : saves) {
        for (const Obstacle& obstacle : OBSTACLES) {
            SCOPED_TRACE(std::string(name) + ", " + obstacle.name);
            const HomeWithProfiles home;
            home.write(config::AppConfig{});
            const Path file = home.config_dir() / name;
            const std::string before = testing::read_file(file);
            TestApp app(home);
            auto undo = obstacle.make(home, file);

            EXPECT_FALSE(save(app.state(), app.window().id()));
            app.wait_for("Saving failed: ");
            // The state in memory must not run ahead of the disk: after a refusal it still equals
            // what the home was set up with.
            EXPECT_EQ(app.state().config, config::AppConfig{});
            EXPECT_EQ(app.state().profiles, sample_profiles());
            undo.reset();
            EXPECT_EQ(testing::read_file(file), before);
        }
    }
}

/// An error that a dialog shows, how it comes about, and what changes, removes or hides what it is about.
struct StaleError {
    // Only names the case in the trace.
    const char* dialog;
    const char* error;
    void (*provoke)(TestApp& app);
    // Must leave the dialog open, as the test closes it with Escape afterwards.
    void (*resolve)(TestApp& app);
};

const StaleError STALE_ERRORS[] = {
    {"profile editor", "Forward 1: ",
     [](TestApp& app) {
         // The forward is added but left empty, which is what the error is about. Removing its row
         // takes the error along.
         app.click("New...");
         app.fill("Name", "new");
         app.fill("Host", "h");
         app.click("Add forward");
         app.click("Save");
     },
     [](TestApp& app) { app.click({"Remove", ui::Role::Button}); }},
    {"profile editor", "Name: must not be empty",
     [](TestApp& app) {
         app.click("New...");
         app.fill("Host", "h");
         app.click("Save");
     },
     [](TestApp& app) { app.fill("Name", "new"); }},
    {"folder editor", "Key files: must be a local path",
     [](TestApp& app) {
         app.click({"work", ui::Role::Radio});
         app.click("Folder settings...");
         // The double slash at the start makes this a network path, which is refused as a key
         // file.
         app.file_dialogs.will_pick("//server/share/key");
         app.click("Add...");
         app.click("Save");
     },
     [](TestApp& app) { app.click("Remove"); }},
    {"Settings", "auth.methods: must allow at least one authentication method",
     [](TestApp& app) {
         app.choose("File(F)", "Settings...");
         app.click("Connection");
         // Each click turns one method off. All four are allowed by default, so none is left, and
         // the single click on Password afterwards is enough to end the error.
         for (const char* method :
              {"SSH agent", "Key files", "Keyboard-interactive (one-time codes)", "Password"})
             app.click(method);
         app.click("Save");
     },
     [](TestApp& app) { app.click("Password"); }},
    {"Settings", "logging.file_name: ",
     [](TestApp& app) {
         app.choose("File(F)", "Settings...");
         app.click("Logs and recordings");
         app.fill({"File name", 0}, "{nothing}");
         app.click("Save");
     },
     [](TestApp& app) { app.fill({"File name", 0}, "a.log"); }},
    {"key pair dialog", "the two passphrases are not the same",
     [](TestApp& app) {
         // The choice to save without a passphrase makes the two differing entries irrelevant,
         // although neither is changed.
         app.choose("Tools(T)", "Generate key pair...");
         app.fill("Passphrase", "one");
         app.fill("Same passphrase again", "two");
         app.click("Generate");
     },
     [](TestApp& app) { app.click("Save without a passphrase"); }},
};

TEST(DialogErrors, GoWhenWhatTheyAreAboutIsChangedRemovedOrHidden) {
    const HomeWithProfiles home;
    TestApp app(home);
    // One app serves all cases. Escape drops the faulty edits, so nothing is stored and the next
    // case finds the window without a dialog.
    for (const StaleError& stale : STALE_ERRORS) {
        SCOPED_TRACE(std::string(stale.dialog) + ": " + stale.error);
        stale.provoke(app);
        EXPECT_TRUE(app.shows(stale.error));
        stale.resolve(app);
        EXPECT_FALSE(app.shows(stale.error));
        // The error must have gone by itself, not along with its dialog.
        EXPECT_TRUE(app.window_state().dialog);
        app.press(ui::Key::Escape);
        EXPECT_FALSE(app.window_state().dialog);
    }
}

/// How many times the open dialog has checked its fields.
std::uint64_t form_checks(TestApp& app) {
    const auto& dialog = app.window_state().dialog;
    if (!dialog) return 0;
    // The branch is chosen by the type of the open dialog. The last one takes dialogs that keep no
    // count, and spells out its return type because a plain 0 would be an int, unlike the other
    // branches.
    return match(
        *dialog, [](const SettingsForm& form) { return form.problems.checks(); },
        [](const ProfileEditorState& editor) { return editor.issues.checks(); },
        [](const FolderEditorState& editor) { return editor.issues.checks(); },
        [](const KeygenDialog& keygen) { return keygen.form_checks(); },
        [](const auto&) -> std::uint64_t { return 0; });
}

// Drawing a dialog checks nothing while its fields stay as they were checked.
TEST(DialogErrors, AreFoundAgainOnlyWhenAFieldHasChanged) {
    const HomeWithProfiles home;
    TestApp app(home);
    for (const StaleError& stale : STALE_ERRORS) {
        SCOPED_TRACE(std::string(stale.dialog) + ": " + stale.error);
        stale.provoke(app);
        const std::uint64_t checks = form_checks(app);
        // Rules out the 0 that stands for no dialog or no count, with which the comparison below
        // would hold without proving anything.
        EXPECT_GE(checks, 1U);
        // Moving the pointer over different spots makes the window draw again while the fields
        // stay untouched.
        for (const ui::Point point : {ui::Point{10, 10}, ui::Point{450, 300}, ui::Point{200, 500}}) {
            app.move_pointer(point);
            app.settle();
        }
        EXPECT_EQ(form_checks(app), checks);
        stale.resolve(app);
        // The counter must rise again here; otherwise the steady number above could come from a
        // form that never checks after a change.
        EXPECT_GT(form_checks(app), checks);
        app.press(ui::Key::Escape);
    }
}

}  // namespace
}  // namespace brisvane::app
