#pragma once

#include <memory>

#include "brisvane/base/path.hpp"
#include "brisvane/testing/peers.hpp"

namespace brisvane::ssh {

/// An address at which this program reaches the agent, for as long as the pointer lives.
std::shared_ptr<const Path> address_of(const testing::SshAgent& agent);

}  // namespace brisvane::ssh
