/*
 * Fills the whole buffer from the system's random source, asking again for the rest whenever a
 * call returns fewer bytes.
 */
#include "brisvane/platform/random.hpp"

#include <sys/random.h>

#include "posix/system.hpp"

namespace brisvane::platform {

IoResult<void> fill_random(MutableByteView buffer) {
    while (!buffer.empty()) {
        const auto count =
            BRISVANE_TRY(system_call([&] { return ::getrandom(buffer.data(), buffer.size(), 0); }));
        buffer = buffer.subspan(count);
    }
    return {};
}

}  // namespace brisvane::platform
