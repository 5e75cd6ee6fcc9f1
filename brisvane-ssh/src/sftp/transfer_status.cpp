/*
 * Gives the short phrase that tells why an entry was skipped, with a reason passed on to the
 * overload for whatever it holds.
 */
#include "brisvane/ssh/sftp/transfer_status.hpp"

namespace brisvane::ssh {

std::string describe(SkipCause cause) {
    switch (cause) {
        case SkipCause::SymbolicLink: return "a symbolic link (not followed)";
        case SkipCause::NotRegular: return "not a regular file or directory";
        case SkipCause::NameNotUnicode: return "the name is not Unicode";
        case SkipCause::NotReplaced: return "exists; not replaced";
        case SkipCause::CaseClash: return "another name in the folder differs only in case";
        case SkipCause::BecameFolder: return "now a directory, not a file";
    }
    std::unreachable();
}

std::string describe(const SkipReason& reason) {
    // An alternative without its own overload would convert back to a `SkipReason` and recurse
    // without end.
    return std::visit([](auto which) { return describe(which); }, reason);
}

}  // namespace brisvane::ssh
