/*
 * Repairs UTF-8 that arrives in arbitrary pieces, holding back an unfinished last character until
 * its other bytes come.
 */
#include "terminal/utf8_output.hpp"

#include <utility>

#include "brisvane/base/utf8.hpp"
#include "brisvane/platform/console.hpp"

namespace brisvane::cli {

Utf8Output::Utf8Output()
    : sink_([](std::string_view text) {
          return platform::write_standard_stream(platform::StandardStream::Output, text);
      }) {}

Utf8Output::Utf8Output(Sink sink) : sink_(std::move(sink)) {}

IoResult<void> Utf8Output::write(std::string_view chunk) {
    // `chunk` may come to view this string, so it has to live to the end of the call. After
    // "\xE2\x82" was held, "\xAC" joins it here and a whole "€" goes out.
    const std::string joined = pending_.empty() ? std::string() : pending_ + std::string(chunk);
    if (!joined.empty()) chunk = joined;

    const std::string_view whole = chunk.substr(0, chunk.size() - incomplete_utf8_tail(chunk));
    pending_ = chunk.substr(whole.size());
    return is_valid_utf8(whole) ? sink_(whole) : sink_(lossy_utf8(whole));
}

IoResult<void> Utf8Output::finish() {
    return sink_(lossy_utf8(std::exchange(pending_, {})));
}

}  // namespace brisvane::cli
