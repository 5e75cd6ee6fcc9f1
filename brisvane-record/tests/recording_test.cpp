#include "brisvane/record/recording.hpp"

#include <gtest/gtest.h>

#include "brisvane/base/encoding.hpp"
#include "brisvane/testing/files.hpp"

namespace brisvane::record {
namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;
using Time = std::chrono::system_clock::time_point;

std::string record(microseconds time, std::string_view data) {
    return std::string(chars_of(encode_ttyrec_output(bytes_of(data), Time(time))));
}

Result<TtyrecRecording, RecordingError> load(std::string_view content) {
    const testing::TempDir folder;
    testing::write_file(folder / "r", content);
    return load_ttyrec(folder / "r");
}

TEST(Ttyrec, WritesTheFormatThatOtherPlayersRead) {
    EXPECT_EQ(hex_encode(bytes_of(record(258s + 3us, "hi"))), "0201000003000000020000006869");
    EXPECT_EQ(record(1s, ""), "");
    EXPECT_EQ(chars_of(encode_ttyrec_resize({120, 40}, {})).substr(12), "\x1B[8;40;120t");
}

TEST(Ttyrec, RecognisesOnlyAWholeSaneSizeReport) {
    EXPECT_EQ(parse_resize_report(bytes_of("\x1B[8;00500;1000t")), (WindowSize{1000, 500}));
    for (const std::string_view sizes :
         {"501;80t", "24;1001t", "0;80t", "24t", "24;80;1t", "+24;80t", "000024;80t", "24;80tx", ""}) {
        EXPECT_EQ(parse_resize_report(bytes_of("\x1B[8;" + std::string(sizes))), std::nullopt) << sizes;
    }
}

TEST(Recording, TimesNeverGoBackAndPausesCanBeShortened) {
    const auto recording = load(record(100s, "a") + record(101s, std::string(MAX_RECORD_BYTES + 1, 'b')) +
                                record(50s, "c") + record(161s, "d"))
                               .value();
    EXPECT_FALSE(recording.damage);
    EXPECT_EQ(recording.frame_data(1).size(), MAX_RECORD_BYTES);
    EXPECT_EQ(chars_of(recording.frame_data(3)), "c");
    EXPECT_EQ(playback_schedule(recording, std::nullopt), (std::vector<microseconds>{0s, 1s, 1s, 1s, 61s}));
    EXPECT_EQ(playback_schedule(recording, 5s), (std::vector<microseconds>{0s, 1s, 1s, 1s, 6s}));
}

TEST(Recording, LoadsUpToTheDamage) {
    const std::string good = record(1s, "ok");
    const std::pair<std::string, std::string> cases[] = {
        {good.substr(0, 5), "the recording ends in the middle of a record (at byte 14)"},
        {good.substr(0, 13), "the recording ends in the middle of a record (at byte 14)"},
        {good.substr(0, 8) + std::string("\1\0\0\1", 4),
         "the record at byte 14 claims 16777217 bytes, more than a recording may hold per record"},
    };
    for (const auto& [damaged, text] : cases) {
        const auto recording = load(good + damaged).value();
        EXPECT_EQ(recording.frames.size(), 1U);
        EXPECT_EQ(describe(recording.damage.value()), text);
        EXPECT_TRUE(std::holds_alternative<RecordingDamage>(load(damaged).error().value));
    }
    EXPECT_EQ(describe(load("").error()), "the file holds no recording");
    EXPECT_TRUE(describe(load_ttyrec(Path("missing")).error()).starts_with("could not read the recording: "));
}

TEST(Recording, ALengthThatTheFileDoesNotHoldCostsNoMemory) {
    const std::string file = record(1s, "ok") + std::string("\0\0\0\0\0\0\0\0\0\0\0\1xy", 14);
    std::size_t largest_read = 0;
    TtyrecReader reader([&, rest = std::string_view(file)](MutableByteView buffer) mutable {
        largest_read = std::max(largest_read, buffer.size());
        const std::size_t size = std::min(buffer.size(), rest.size());
        std::ranges::copy(rest.substr(0, size), buffer.begin());
        rest.remove_prefix(size);
        return IoResult<std::size_t>(size);
    });
    const auto recording = load_ttyrec(std::move(reader)).value();
    EXPECT_EQ(chars_of(recording.data), "ok");
    EXPECT_EQ(describe(recording.damage.value()),
              "the recording ends in the middle of a record (at byte 14)");
    EXPECT_LE(largest_read, 8192U);
}

TEST(Recording, AnEndlessOneIsRefused) {
    const auto zeros = [](MutableByteView buffer) -> IoResult<std::size_t> {
        std::ranges::fill(buffer, 0);
        return buffer.size();
    };
    EXPECT_EQ(describe(load_ttyrec(TtyrecReader(zeros)).error()),
              "the recording has more than 4000000 records");
}

}  // namespace
}  // namespace brisvane::record
