#pragma once

// What an SSH agent answers. A reply begins with its type, after the length that frames it.

#include <string>
#include <vector>

#include "brisvane/base/bytes.hpp"
#include "brisvane/base/result.hpp"
#include "brisvane/ssh/error.hpp"

namespace brisvane::ssh {

struct AgentKey {
    Bytes blob;
    /// The name at the start of the blob, and the comment: both safe to show.
    std::string type;
    std::string comment;
};

template <class T>
using AgentResult = Result<T, AgentProblem>;

AgentResult<std::vector<AgentKey>> parse_agent_keys(ByteView reply);

/// The signature in its wire form. One that uses SHA-1 is refused.
AgentResult<Bytes> parse_agent_signature(ByteView reply);

}  // namespace brisvane::ssh
