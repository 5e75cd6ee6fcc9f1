/*
 * Writes a session's output to a text log, a ttyrec recording or both. A null file pointer means
 * that its kind is off: start sets it, stop clears it, and output and resizes are written only
 * where it is set. File work goes through run_blocking, and the user learns of starts, stops and
 * failures through events.
 */
#include "logs.hpp"

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/platform/user_folders.hpp"
#include "brisvane/record/ttyrec.hpp"

namespace brisvane::session {
namespace {

using record::LogFile;
using record::LogFileError;

Bytes resize_record(term::GridSize size) {
    return record::encode_ttyrec_resize({size.columns, size.rows}, std::chrono::system_clock::now());
}

record::LogResult<LogFile> create_file(const FileRequest& request, const record::FileNameValues& values,
                                       ByteView first_bytes) {
    LogFile file = BRISVANE_TRY(
        LogFile::create(platform::expand_home_path(request.directory), request.file_name, values));
    // The first bytes belong to creating the file, so a failure here is reported as a failed
    // start. std::get would throw if write failed with anything but a Write error.
    if (const auto written = file.write(first_bytes); !written) {
        return fail(LogFileError{
            LogFileError::Create{file.path(), std::get<LogFileError::Write>(written.error().value).error}});
    }
    return file;
}

}  // namespace

Task<> SessionLogs::start_log(LogRequest request) {
    if (log_) co_return;
    // Raw mode runs without a filter, so one left from an earlier log must go.
    log_filter_.reset();
    if (request.mode != LogMode::Raw) log_filter_.emplace(request.mode == LogMode::TextWithTimeStamps);
    co_await start(LogKind::TextLog, std::move(request.file), {});
}

Task<> SessionLogs::start_recording(RecordingRequest request, term::GridSize size) {
    // The recording opens with the grid's size, ahead of any output.
    if (!recording_) co_await start(LogKind::Recording, std::move(request), resize_record(size));
}

Task<> SessionLogs::start(LogKind kind, FileRequest request, Bytes first_bytes) {
    const record::FileNameValues values{profile_, host_, platform::local_time()};
    auto file = co_await run_blocking([=] { return create_file(request, values, first_bytes); });
    // The pointer stays null, so this kind remains off.
    if (!file) co_return co_await outbox_.send(event::LogStartFailed{kind, file.error()});
    file_for(kind) = std::make_shared<LogFile>(std::move(*file));
    co_await outbox_.send(event::LogStarted{kind, file_for(kind)->path()});
}

Task<> SessionLogs::stop(LogKind kind, std::optional<LogFileError> error) {
    // Cleared before the first wait, so that output arriving meanwhile is not written to a file
    // being finished, and a second stop finds nothing to do. The local pointer keeps the file
    // alive until its path has been sent.
    File file = std::exchange(file_for(kind), nullptr);
    if (!file) co_return;
    // After a failed write the file is not finished, and the error is passed on as the reason for
    // the stop.
    if (!error) {
        if (const auto finished = co_await run_blocking([file] { return file->finish(); }); !finished) {
            error = finished.error();
        }
    }
    co_await outbox_.send(event::LogStopped{kind, file->path(), std::move(error)});
}

Task<> SessionLogs::write_output(ByteView output) {
    if (log_) {
        // The log gets the filtered text, the recording below the output unchanged. Each job owns
        // its bytes.
        co_await write(LogKind::TextLog, log_filter_
                                             ? to_bytes(log_filter_->filter(output, platform::local_time()))
                                             : to_bytes(output));
    }
    if (recording_) {
        co_await write(LogKind::Recording,
                       record::encode_ttyrec_output(output, std::chrono::system_clock::now()));
    }
}

Task<> SessionLogs::record_resize(term::GridSize size) {
    if (recording_) co_await write(LogKind::Recording, resize_record(size));
}

Task<> SessionLogs::write(LogKind kind, Bytes bytes) {
    const auto written =
        co_await run_blocking([file = file_for(kind), data = std::move(bytes)] { return file->write(data); });
    // Ends only the kind that failed; the other goes on.
    if (!written) co_await stop(kind, written.error());
}

}  // namespace brisvane::session
