/*
 * Takes the requests one by one, decodes each through run_blocking, and locks the terminal
 * separately for the question before and the storing after.
 */
#include "inline_images.hpp"

#include "brisvane/base/async/blocking.hpp"

namespace brisvane::session {

Task<> decode_images(SessionShared& terminal, std::vector<term::ImageRequest> requests) {
    for (term::ImageRequest& request : requests) {
        // Asked again for each picture, as the terminal can change while earlier ones are decoded.
        if (!terminal.lock()->wants_image(request.id)) continue;
        auto decoded =
            co_await run_blocking([file = std::move(request)] { return term::decode_inline_image(file); });
        terminal.lock()->store_inline_image(std::move(decoded));
    }
}

}  // namespace brisvane::session
