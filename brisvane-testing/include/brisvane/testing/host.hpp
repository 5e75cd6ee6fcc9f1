#pragma once

// The host is the Linux system that runs the tests. A Windows test program reaches it from inside Wine.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane::testing {

/// How the host's programs, the peers among them, name a file of this program.
std::string host_path(const std::filesystem::path& local);

/// How this program names the file that the host calls `host`, an absolute path.
std::filesystem::path local_path(std::string_view host);

struct HostRun {
    int exit_code = 0;
    std::string out;
    std::string err;
};

/// Runs a program of the host to its end, with `input` as its standard input. Name files with `host_path`.
/// The OpenSSH tools are those of the rig's own OpenSSH. Any thread may call this.
HostRun run_on_host(const std::vector<std::string>& argv, std::string_view input = {});

/// The standard output of `run_on_host`; an exit code other than 0 ends the test as failed.
std::string output_on_host(const std::vector<std::string>& argv, std::string_view input = {});

}  // namespace brisvane::testing
