/*
 * Checks a port forward: where it listens, and whether its target fits its kind. `check_record`
 * does the work, and `validate_forward` starts it under a given key prefix. Problems are appended
 * to the caller's list, so one pass can report several.
 */
#include "brisvane/base/address.hpp"
#include "brisvane/base/text.hpp"
#include "forward_schema.hpp"

namespace brisvane::config {
namespace {

bool can_listen_here(std::string_view address) {
    return address == "*" || equal_ignoring_ascii_case(address, "localhost") ||
           IpAddress::parse(without_brackets(address)).has_value();
}

// Whether the address is sound. A remote forward's is the server's to resolve, so it may be any name.
bool check_bind_address(IssueList& issues, const KeyPath& path, const Forward& forward) {
    // The count shows whether the field check added anything, in which case a second issue for the
    // same address is left out.
    const std::size_t issues_before = issues.size();
    check_fields(issues, path, forward, &Forward::bind_address);
    if (issues.size() > issues_before) return false;
    if (forward.kind == ForwardKind::Remote || can_listen_here(forward.bind_address)) return true;
    push_issue(issues, path / key_of(&Forward::bind_address), IssueKind::InvalidBindAddress);
    return false;
}

void check_target(IssueList& issues, const KeyPath& path, const Forward& forward) {
    if (forward.kind == ForwardKind::Dynamic) {
        // One half of a target is already too much for a dynamic forward, while the other kinds
        // need both halves.
        if (forward.target_host || forward.target_port)
            push_issue(issues, path, IssueKind::DynamicForwardTarget);
    } else if (forward.target_host && forward.target_port) {
        check_fields(issues, path, forward, &Forward::target_host, &Forward::target_port);
    } else {
        push_issue(issues, path, IssueKind::MissingForwardTarget);
    }
}

}  // namespace

void check_record(IssueList& issues, const KeyPath& path, const Forward& forward) {
    const bool address_is_sound = check_bind_address(issues, path, forward);
    check_target(issues, path, forward);
    if (address_is_sound && !classify_bind_address(forward.bind_address)) {
        push_issue(issues, path / key_of(&Forward::bind_address),
                   forward.kind == ForwardKind::Dynamic ? IssueKind::DynamicForwardNotLoopback
                                                        : IssueKind::NonLoopbackListener);
    }
}

void validate_forward(IssueList& issues, std::string_view prefix, const Forward& forward) {
    check_record(issues, KeyPath(prefix), forward);
}

}  // namespace brisvane::config
