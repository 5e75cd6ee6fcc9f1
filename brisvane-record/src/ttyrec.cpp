#include "brisvane/record/ttyrec.hpp"

#include <algorithm>
#include <limits>

#include <fmt/core.h>

#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/wire.hpp"
#include "brisvane/platform/file.hpp"

namespace brisvane::record {
namespace {

using std::chrono::microseconds;
using std::chrono::seconds;

constexpr std::size_t HEADER_BYTES = 12;
constexpr std::size_t READ_AHEAD_BYTES = 8192;

constexpr std::string_view REPORT_START = "\x1B[8;";
constexpr std::size_t MAX_REPORT_DIGITS = 5;
constexpr std::size_t MAX_REPORT_BYTES = REPORT_START.size() + 2 * (MAX_REPORT_DIGITS + 1);
constexpr WindowSize MAX_REPORTED_SIZE{.columns = 1000, .rows = 500};

std::optional<std::uint16_t> parse_side(std::string_view digits, std::uint16_t most) {
    const auto side = parse_integer<std::uint16_t>(digits);
    return digits.size() <= MAX_REPORT_DIGITS && side > 0 && side <= most ? side : std::nullopt;
}

TtyrecReader::Source read_from(platform::File file) {
    return [file = std::move(file)](MutableByteView buffer) mutable { return file.read(buffer); };
}

}  // namespace

Bytes encode_ttyrec_output(ByteView output, std::chrono::system_clock::time_point time) {
    constexpr microseconds LATEST =
        seconds(std::numeric_limits<std::uint32_t>::max()) + microseconds(999'999);
    const auto since_1970 =
        std::clamp(duration_cast<microseconds>(time.time_since_epoch()), microseconds(0), LATEST);
    Bytes records;
    records.reserve(output.size() + HEADER_BYTES);
    while (!output.empty()) {
        const ByteView part = output.first(std::min<std::size_t>(output.size(), MAX_RECORD_BYTES));
        ByteWriter(records)
            .u32_le(static_cast<std::uint32_t>(since_1970 / seconds(1)))
            .u32_le(static_cast<std::uint32_t>((since_1970 % seconds(1)).count()))
            .u32_le(static_cast<std::uint32_t>(part.size()))
            .bytes(part);
        output = output.subspan(part.size());
    }
    return records;
}

Bytes encode_ttyrec_resize(WindowSize size, std::chrono::system_clock::time_point time) {
    return encode_ttyrec_output(bytes_of(fmt::format("{}{};{}t", REPORT_START, size.rows, size.columns)),
                                time);
}

std::optional<WindowSize> parse_resize_report(ByteView data) {
    const std::string_view text = chars_of(data);
    if (text.size() > MAX_REPORT_BYTES || !text.starts_with(REPORT_START) || !text.ends_with('t'))
        return std::nullopt;
    const auto numbers = split(text.substr(REPORT_START.size(), text.size() - REPORT_START.size() - 1), ';');
    if (numbers.size() != 2) return std::nullopt;
    const auto rows = parse_side(numbers[0], MAX_REPORTED_SIZE.rows);
    const auto columns = parse_side(numbers[1], MAX_REPORTED_SIZE.columns);
    if (!rows || !columns) return std::nullopt;
    return WindowSize{*columns, *rows};
}

std::string describe(const RecordingDamage& damage) {
    return match(
        damage.value,
        [](const RecordingDamage::ReadFailed& e) {
            return "could not read the recording: " + describe(e.error);
        },
        [](RecordingDamage::Truncated e) {
            return fmt::format("the recording ends in the middle of a record (at byte {})", e.offset);
        },
        [](RecordingDamage::RecordTooLarge e) {
            return fmt::format(
                "the record at byte {} claims {} bytes, more than a recording may hold per record", e.offset,
                e.length);
        });
}

IoResult<TtyrecReader> TtyrecReader::open(const Path& path) {
    return TtyrecReader(read_from(BRISVANE_TRY(platform::File::open_for_reading(path))));
}

IoResult<TtyrecReader> TtyrecReader::open_stream(const Path& path) {
    return TtyrecReader(read_from(BRISVANE_TRY(platform::File::open_stream(path))));
}

Result<std::optional<TtyrecRecord>, RecordingDamage> TtyrecReader::next() {
    ByteReader header(BRISVANE_TRY(peek(HEADER_BYTES)));
    if (header.finished()) return std::nullopt;
    const seconds whole_seconds(header.u32_le());
    const microseconds fraction(header.u32_le());
    const std::uint32_t length = header.u32_le();
    if (length > MAX_RECORD_BYTES)
        return fail(RecordingDamage{RecordingDamage::RecordTooLarge{offset_, length}});

    const ByteView record = BRISVANE_TRY(peek(HEADER_BYTES + length));
    if (!header.ok() || record.size() < HEADER_BYTES + length) {
        return fail(RecordingDamage{RecordingDamage::Truncated{offset_}});
    }
    taken_ += record.size();
    offset_ += record.size();
    return TtyrecRecord{whole_seconds + fraction, record.subspan(HEADER_BYTES)};
}

Result<ByteView, RecordingDamage> TtyrecReader::peek(std::size_t count) {
    if (buffer_.size() - taken_ < count) {
        buffer_.erase(buffer_.begin(),
                      buffer_.begin() + static_cast<std::ptrdiff_t>(std::exchange(taken_, 0)));
        // The buffer grows only as fast as the data comes, so that a length which the file does not
        // hold costs no memory.
        const std::size_t wanted = std::max(count, READ_AHEAD_BYTES);
        for (bool more = true; more && buffer_.size() < count;) {
            const std::size_t have = buffer_.size();
            const std::size_t room = std::min(wanted, std::max(2 * have, READ_AHEAD_BYTES)) - have;
            buffer_.resize(have + room);
            const auto read = source_(MutableByteView(buffer_).subspan(have));
            buffer_.resize(have + read.value_or(0));
            if (!read) return fail(RecordingDamage{RecordingDamage::ReadFailed{read.error()}});
            more = *read == room;
        }
    }
    return ByteView(buffer_).subspan(taken_, std::min(count, buffer_.size() - taken_));
}

}  // namespace brisvane::record
