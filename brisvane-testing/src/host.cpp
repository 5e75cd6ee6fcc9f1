#include "brisvane/testing/host.hpp"

#include <fmt/format.h>

#include "brisvane/base/path.hpp"
#include "give_up.hpp"
#include "rig_connection.hpp"

namespace brisvane::testing {

namespace fs = std::filesystem;

constexpr bool IS_ON_HOST = fs::path::preferred_separator == '/';

std::string host_path(const fs::path& local) {
    const auto absolute = path_to_utf8(fs::absolute(local)).value();
    return IS_ON_HOST ? absolute : RigConnection().call({"host_path", absolute}).at(0);
}

fs::path local_path(std::string_view host) {
    const std::string name(host);
    return path_from_utf8(IS_ON_HOST ? name : RigConnection().call({"local_path", name}).at(0));
}

HostRun run_on_host(const std::vector<std::string>& argv, std::string_view input) {
    std::vector<std::string> request{"run", std::string(input)};
    request.insert(request.end(), argv.begin(), argv.end());
    auto reply = RigConnection().call(request);
    return {
        .exit_code = std::stoi(reply.at(0)), .out = std::move(reply.at(1)), .err = std::move(reply.at(2))};
}

std::string output_on_host(const std::vector<std::string>& argv, std::string_view input) {
    auto run = run_on_host(argv, input);
    if (run.exit_code != 0) {
        give_up(
            fmt::format("{} ended with {}:\n{}{}", fmt::join(argv, " "), run.exit_code, run.out, run.err));
    }
    return std::move(run.out);
}

}  // namespace brisvane::testing
