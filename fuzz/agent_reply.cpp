// Whatever an agent answers, what is taken from it is safe to show and no larger than the reply.

#include "connection/agent_reply.hpp"

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"

namespace brisvane::ssh {
namespace {

bool is_safe_to_show(std::string_view text) {
    return is_valid_utf8(text) && !contains_character(text, is_control) &&
           !contains_character(text, is_direction_mark);
}

void fuzz(ByteView reply) {
    std::size_t taken = 0;
    for (const AgentKey& key : parse_agent_keys(reply).value_or(std::vector<AgentKey>())) {
        if (key.type.empty() || !is_safe_to_show(key.type) || !is_safe_to_show(key.comment))
            fatal("unsafe text");
        taken += key.blob.size();
    }
    if (const auto signature = parse_agent_signature(reply)) taken += signature->size();
    if (taken > reply.size()) fatal("more came out than went in");
}

}  // namespace
}  // namespace brisvane::ssh

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brisvane::ssh::fuzz({data, size});
    return 0;
}
