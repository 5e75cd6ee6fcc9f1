/*
 * Feeds arbitrary bytes to the ttyrec loader and checks what loads: the playback schedule must not
 * go backwards, the text log must come out the same whether it is filtered frame by frame or in
 * one go, and that text must be valid UTF-8 with tab and newline as its only controls. Input that
 * does not load is passed over.
 */
#include "brisvane/record/recording.hpp"

#include <algorithm>

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/base/wire.hpp"
#include "brisvane/record/text_log.hpp"

using namespace brisvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input({data, size});
    const auto recording = record::load_ttyrec(record::TtyrecReader([&](MutableByteView buffer) {
        // Once the input is used up this gives a read of 0 bytes.
        const ByteView bytes = input.bytes(std::min(buffer.size(), input.rest().size()));
        std::ranges::copy(bytes, buffer.begin());
        return IoResult<std::size_t>(bytes.size());
    }));
    if (!recording) return 0;
    if (!std::ranges::is_sorted(record::playback_schedule(*recording, std::chrono::seconds(1)))) {
        fatal("the schedule goes backwards");
    }

    record::TextLogWriter log(false);
    std::string text;
    for (std::size_t frame = 0; frame < recording->frames.size(); ++frame) {
        record::parse_resize_report(recording->frame_data(frame));
        text += log.filter(recording->frame_data(frame), {});
    }
    if (text != record::TextLogWriter(false).filter(recording->data, {}))
        fatal("the log depends on the cuts");
    const auto is_unwanted = [](char32_t c) { return is_control(c) && c != '\t' && c != '\n'; };
    if (!is_valid_utf8(text) || contains_character(text, is_unwanted)) fatal("the log is not plain text");
    return 0;
}
