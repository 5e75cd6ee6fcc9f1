// What a frame of the remote file browser costs against the number of entries.

#include "tools/remote_browser.hpp"

#include <string>

#include "frames.hpp"

namespace brisvane::app {
namespace {

void browser_frame(benchmark::State& state) {
    ssh::RemoteListing listing{.path = "/srv"};
    for (std::int64_t number = 0; number < state.range(0); ++number) {
        listing.entries.push_back(
            {"file " + std::to_string(100'000 + number), ssh::RemoteKind::File, 4096, 0644, 1'700'000'000});
    }
    RemoteBrowser browser;
    browser.receive(std::move(listing));
    ui::run_frames(state, [&](ui::Ui& ui) { browser.show(ui); });
}
BENCHMARK(browser_frame)->Arg(50)->Arg(ssh::MAX_LISTING_ENTRIES)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisvane::app
