#pragma once

#include "brisvane/config/forward.hpp"
#include "schema.hpp"

namespace brisvane::config {

template <>
inline constexpr std::array<std::string_view, 3> SPELLINGS<ForwardKind>{"local", "remote", "dynamic"};

template <>
inline constexpr Schema SCHEMA<Forward>{
    "Forward",
    field("kind", &Forward::kind).required(),
    field("bind_address", &Forward::bind_address, push_text_issues),
    field("bind_port", &Forward::bind_port).required(),
    field("target_host", &Forward::target_host, push_text_issues),
    field("target_port", &Forward::target_port, PORT_BOUNDS),
};

/// What a forward may listen on, and whether it takes a target, depends on its kind.
void check_record(IssueList& issues, const KeyPath& path, const Forward& forward);

}  // namespace brisvane::config
