#pragma once

#include <memory>
#include <optional>

#include "brisvane/record/text_log.hpp"
#include "outbox.hpp"

namespace brisvane::session {

/// A session's text log and recording. Each is started and stopped with an event, and a failure stops only
/// the file that failed. The disk is used on the blocking pool, and each task here must run to its end.
class SessionLogs {
public:
    SessionLogs(std::string profile, std::string host, Outbox outbox)
        : profile_(std::move(profile)), host_(std::move(host)), outbox_(std::move(outbox)) {}

    /// These do nothing while such a file is being written.
    Task<> start_log(LogRequest request);
    Task<> start_recording(RecordingRequest request, term::GridSize size);

    /// Does nothing unless such a file is being written.
    Task<> stop(LogKind kind, std::optional<record::LogFileError> error = {});

    Task<> write_output(ByteView output);
    Task<> record_resize(term::GridSize size);

private:
    using File = std::shared_ptr<record::LogFile>;

    File& file_for(LogKind kind) { return kind == LogKind::TextLog ? log_ : recording_; }
    Task<> start(LogKind kind, FileRequest request, Bytes first_bytes);
    Task<> write(LogKind kind, Bytes bytes);

    std::string profile_;
    std::string host_;
    Outbox outbox_;
    File log_;
    /// Absent for a raw log.
    std::optional<record::TextLogWriter> log_filter_;
    File recording_;
};

}  // namespace brisvane::session
