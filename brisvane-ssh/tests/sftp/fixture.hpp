#pragma once

#include <gtest/gtest.h>

#include "brisvane/ssh/sftp/transfer.hpp"
#include "brisvane/testing/async.hpp"
#include "brisvane/testing/files.hpp"
#include "sftp/scripted_server.hpp"

namespace brisvane::ssh::sftp {

using Asked = ScriptedSftpServer::Asked;
using Lines = std::vector<std::string>;
using Tree = std::map<std::string, std::string>;

/// "ok", or the error's text.
template <class T>
std::string outcome_of(const SftpResult<T>& result) {
    return result ? "ok" : describe(result.error());
}

/// Bytes that differ wherever a chunk might be put in the wrong place.
std::string patterned(std::size_t size);

/// Everything below a folder by its relative path; a folder's content is "/".
Tree tree_of(const Path& folder);

/// The skipped entries as "name: reason", or else the error's text.
Lines problems_of(const SftpResult<TransferReport>& result);

/// Runs operations against the scripted server, each in a session of its own.
class ScriptedTest : public ::testing::Test {
protected:
    /// Afterwards the held requests are answered, and every handle must get closed.
    template <class Operation>
    auto in_session(Operation operation) {
        return testing::run_async([&]() -> decltype(operation(std::declval<SftpHandle>())) {
            auto [ours, theirs] = stream_pair();
            const TaskHandle<> serving = spawn(server.serve(std::move(theirs)));
            const SftpHandle sftp =
                BRISVANE_CO_TRY(co_await start_sftp_session(std::move(ours), time_limits));
            auto result = co_await operation(sftp);
            co_await wind_down(sftp);
            co_return result;
        });
    }

    SftpResult<TransferReport> download(const std::string& source, const Path& target);
    SftpResult<TransferReport> upload(const Path& source, const std::string& target);

    /// Has the script take over the requests of one type.
    void on(PacketType type, std::function<bool(const Asked&)> script);

    ScriptedSftpServer server;
    testing::TempDir local;
    SftpTimeLimits time_limits{.cleanup = testing::PATIENCE};
    TransferOptions options{.replace = {ReplaceMode::ReplaceAll}};
    CancelSignal cancel;
    /// As the last transfer left it.
    TransferStatus status;

private:
    Task<> wind_down(SftpHandle sftp);

    template <class Transfer>
    SftpResult<TransferReport> watch(Transfer transfer);
};

}  // namespace brisvane::ssh::sftp
