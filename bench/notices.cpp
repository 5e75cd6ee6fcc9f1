// What a frame of the Help window costs against the length of the notices.

#include <string>

#include "frames.hpp"
#include "settings/help_window.hpp"

namespace brisvane::app {
namespace {

constexpr std::size_t LINE_BYTES = 64;

void notices_frame(benchmark::State& state, std::size_t lines) {
    std::string document;
    for (std::size_t line = 0; line < lines; ++line) document += std::string(LINE_BYTES - 1, 'x') + '\n';
    HelpPage page{HelpPage::Notices{NoticesFile{"notices.txt", TextLines(document)}}};
    ui::run_frames(state, [&](ui::Ui& ui) { help_window(ui, page); });
}
BENCHMARK_CAPTURE(notices_frame, short, 50)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(notices_frame, longest, MAX_NOTICES_BYTES / LINE_BYTES)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisvane::app
