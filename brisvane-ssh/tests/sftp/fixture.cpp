/*
 * Gives the transfer tests their data, their comparable results and a scripted server to run
 * against. A transfer passes through a shared wrapper that opens a session, runs it and keeps its
 * last progress. Each session then winds down by answering held requests and waiting for handles
 * to close. The script, options and cancel signal belong to the fixture, so a test sets them
 * before starting the transfer.
 */
#include "sftp/fixture.hpp"

#include <random>

namespace brisvane::ssh::sftp {

std::string patterned(std::size_t size) {
    // Seeding with the size makes the bytes repeatable, so a test can build the expected content
    // again from the size alone.
    std::minstd_rand generator(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() >> 8);
    return bytes;
}

Tree tree_of(const Path& folder) {
    Tree tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string name = display_path(entry.path().lexically_relative(folder));
        // Windows separators become "/", so one expected tree serves all platforms.
        std::ranges::replace(name, '\\', '/');
        tree[name] = entry.is_directory() ? "/" : testing::read_file(entry.path());
    }
    return tree;
}

Lines problems_of(const SftpResult<TransferReport>& result) {
    if (!result) return {describe(result.error())};
    Lines lines;
    for (const SkippedEntry& entry : result->problems)
        lines.push_back(entry.name + ": " + describe(entry.reason));
    return lines;
}

template <class Transfer>
SftpResult<TransferReport> ScriptedTest::watch(Transfer transfer) {
    Watch<TransferStatus> progress;
    // The watcher must be taken before `progress` is moved into the transfer; it is what still
    // reads the final status afterwards.
    const Watcher<TransferStatus> watcher = progress.watch();
    auto result = in_session([&](SftpHandle sftp) { return transfer(std::move(sftp), std::move(progress)); });
    status = watcher.get();
    // A fresh signal keeps one cancelled transfer from cancelling the next.
    cancel = {};
    return result;
}

SftpResult<TransferReport> ScriptedTest::download(const std::string& source, const Path& target) {
    return watch([&](SftpHandle sftp, Watch<TransferStatus> progress) {
        return download_tree(std::move(sftp), source, target, options, std::move(progress), cancel);
    });
}

SftpResult<TransferReport> ScriptedTest::upload(const Path& source, const std::string& target) {
    return watch([&](SftpHandle sftp, Watch<TransferStatus> progress) {
        return upload_tree(std::move(sftp), source, target, options, std::move(progress), cancel);
    });
}

void ScriptedTest::on(PacketType type, std::function<bool(const Asked&)> script) {
    // There is one script at a time, so a second call replaces the first. Requests of other types
    // give false without reaching the script.
    server.script = [type, script = std::move(script)](const Asked& asked) {
        return asked.type == type && script(asked);
    };
}

Task<> ScriptedTest::wind_down(SftpHandle sftp) {
    // The server has seen every earlier request once it answers this one.
    const auto script = server.script;
    // The request sent below serves as a marker: it is taken out of the log again, and held
    // requests are released before it is answered. Other requests still go to the test's script.
    server.script = [&](const Asked& asked) {
        if (asked.type != PacketType::RealPath) return script && script(asked);
        server.log.pop_back();
        return server.release() && server.answer(asked);
    };
    std::ignore = co_await sftp_realpath_step(sftp, ".");
    // The lambda refers to locals of this coroutine, so it must be removed before they go.
    // Whatever was held meanwhile is released once more.
    server.script = nullptr;
    server.release();
    co_await sftp.settled();
    EXPECT_TRUE(co_await testing::eventually([&] {
        return server.open_handles == 0 || !server.is_serving();
    })) << "a handle stays open";
    // Restored so that the next session in the same test meets the same script.
    server.script = script;
}

}  // namespace brisvane::ssh::sftp
