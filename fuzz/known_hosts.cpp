// Every line that is parsed lies where its number says, and its key survives being saved.

#include "brisvane/base/text.hpp"
#include "known_hosts/parse.hpp"

namespace brisvane::ssh {

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content = chars_of({data, size});
    const auto raw_lines = split(content, '\n');
    const KnownHostsSearch search(raw_lines.front());
    for (const KnownHostsLine& line : parse_known_hosts(content)) {
        if (raw_lines.at(line.number - 1) != line.text) fatal("a line has the wrong number");
        std::ignore = search.matches({.host_field = std::string(line.host_field), .marker = line.marker});
        if (const auto key = line.key()) {
            const std::string saved = "host " + key->to_text();
            if (parse_known_hosts(saved).at(0).key() != key) fatal("a saved key reads back differently");
        }
    }
    return 0;
}

}  // namespace brisvane::ssh
