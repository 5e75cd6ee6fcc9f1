// What a frame of the dialogs that check or measure what they show costs: Settings and the profile editor
// once a Save has found a problem, against each before any Save, and the forwards dialog against the number
// of forwards.

#include <string>

#include "brisvane/base/async/runtime.hpp"
#include "frames.hpp"
#include "launcher/profile_editor.hpp"
#include "settings/background_cache.hpp"
#include "settings/settings_window.hpp"
#include "tools/forwards_window.hpp"

namespace brisvane::app {
namespace {

void settings_frame(benchmark::State& state, bool refused) {
    const auto desktop = ui::Desktop::open({.offscreen = true}).value();
    const auto runtime = Runtime::start().value();
    BackgroundCache cache(runtime->next_strand(), desktop->repainter());
    platform::NativeFileDialogs file_dialogs;
    const platform::FontFamilyLists fonts;
    const SettingsServices services{{file_dialogs, cache}, fonts};

    SettingsForm form = new_settings_form({}, std::nullopt);
    if (refused) {
        form.config.logging.file_name = "{unclosed";
        if (submit_settings(form)) fatal("the Save finds nothing");
    }
    form.page = SettingsPage::Terminal;
    ui::run_frames(state, *desktop, [&](ui::Ui& ui) { settings_window(ui, form, services); });
}
BENCHMARK_CAPTURE(settings_frame, unsaved, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(settings_frame, refused, true)->Unit(benchmark::kMicrosecond);

/// A profile with a forward, in a list of a hundred, refused for a name that another profile has.
void profile_editor_frame(benchmark::State& state, bool refused) {
    const auto desktop = ui::Desktop::open({.offscreen = true}).value();
    const auto runtime = Runtime::start().value();
    BackgroundCache cache(runtime->next_strand(), desktop->repainter());
    platform::NativeFileDialogs file_dialogs;
    const BackgroundServices services{file_dialogs, cache};

    config::ProfileList list;
    for (int index = 0; index < 100; ++index)
        list.profiles.push_back({.name = "server " + std::to_string(index), .host = "example.org"});
    config::StoredProfile profile{.name = refused ? "server 99" : "new", .host = "example.org"};
    profile.forwards.push_back({.bind_port = 8080, .target_host = "localhost", .target_port = 80});
    ProfileEditorState editor = new_profile_editor(std::nullopt, profile, list, {});
    if (refused) {
        const config::IssueList found{{config::IssueKind::DuplicateProfileName, "name"}};
        editor.issues.check({edited_profile(editor), 0}, [&](const CheckedProfile&) { return found; });
    }
    ui::run_frames(state, *desktop, [&](ui::Ui& ui) { profile_editor(ui, editor, list, 0, services); });
    if (editor.issues.checks() > 1) fatal("the unchanged profile is checked again");
}
BENCHMARK_CAPTURE(profile_editor_frame, unsaved, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(profile_editor_frame, refused, true)->Unit(benchmark::kMicrosecond);

/// Each forward listens and has had a connection fail, so that every column has words to measure.
std::vector<ssh::ForwardStatus> forwards(std::int64_t count) {
    std::vector<ssh::ForwardStatus> list;
    for (std::int64_t index = 0; index < count; ++index) {
        const auto port = static_cast<std::uint16_t>(10'000 + index);
        ssh::ForwardStatus& forward = list.emplace_back();
        forward.id = static_cast<std::uint64_t>(index);
        forward.spec = {.bind_port = port, .target_host = "database.example.org", .target_port = 5432};
        forward.live.listen_addresses = {{"127.0.0.1:" + std::to_string(port)},
                                         {"[::1]:" + std::to_string(port)}};
        forward.live.last_error = ssh::ForwardConnectionError{
            ssh::ForwardConnectionError::ServerDidNotAnswer{"database.example.org", 5432}};
        forward.live.total_connections = 3;
    }
    return list;
}

void forwards_frame(benchmark::State& state) {
    const std::vector<ssh::ForwardStatus> list = forwards(state.range(0));
    ForwardsWindow window;
    ui::run_frames(state, [&](ui::Ui& ui) { window.show(ui, list); });
}
BENCHMARK(forwards_frame)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisvane::app
