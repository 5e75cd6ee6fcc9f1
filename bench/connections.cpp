// What a frame of the connections screen costs against the number of profiles.

#include <string>

#include "brisvane/base/async/runtime.hpp"
#include "frames.hpp"
#include "shell/app_shell.hpp"

namespace brisvane::app {
namespace {

// Times frames of the whole application on an offscreen desktop, filled with generated profiles.
// The state's argument sets how many there are. The search text is posted after a first draw and
// is still waiting when run_frames starts, so the untimed draw there takes it in.
constexpr std::size_t FOLDERS = 5;

config::ProfileList numbered_profiles(std::size_t count) {
    config::ProfileList list;
    for (std::size_t index = 0; index < count; ++index) {
        // Folders are dealt out in turn: index 7 gives "server 7" in "site 2", and 50 profiles put
        // ten in each folder.
        list.profiles.push_back({.name = "server " + std::to_string(index),
                                 .folder = "site " + std::to_string(index % FOLDERS),
                                 .host = "host.example.org"});
    }
    return list;
}

void connections_frame(benchmark::State& state, const char* search) {
    const auto desktop = ui::Desktop::open({.offscreen = true}).value();
    const auto runtime = Runtime::start().value();
    platform::NativeFileDialogs file_dialogs;
    platform::SystemNotifier notifier(notification_sender());
    // Nothing is saved, so the store's folder is never touched.
    const auto shell = create_app({*desktop, *runtime, file_dialogs, notifier},
                                  {.store = config::SettingsStore(Path("unused")),
                                   .profiles = numbered_profiles(state.range(0))})
                           .value();
    ui::draw_frame(*desktop, *shell);
    desktop->windows().front()->post(ui::TextEvent{search});
    ui::run_frames(state, *desktop, *shell);
}
BENCHMARK_CAPTURE(connections_frame, tree, "")->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);
// Every generated name contains this text, so the search has as many names to match as there are
// profiles.
BENCHMARK_CAPTURE(connections_frame, search, "server")->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisvane::app
