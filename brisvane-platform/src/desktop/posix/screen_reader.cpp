#include "brisvane/platform/screen_reader.hpp"

namespace brisvane::platform {

std::unique_ptr<ScreenReaderBridge> open_screen_reader_bridge(void* /*native_window*/,
                                                              AccessibleWindow& /*window*/) {
    return nullptr;
}

}  // namespace brisvane::platform
