/*
 * Decides whether a connection may go on with the server's host key. The key is looked up in the
 * known hosts files, and an unknown host is the one case that leads to a question: a revoked or
 * changed key fails without asking. An accepted key is then saved.
 */
#include "connection/host_key_check.hpp"

#include "brisvane/base/async/blocking.hpp"

namespace brisvane::ssh {

Task<SshResult<void>> check_host_key(const SshConnectConfig& config, const KnownHostsFiles& files,
                                     const PublicKey& key, Prompter& prompter) {
    const std::string& host = config.host;
    const std::uint16_t port = config.port;
    const PresentedHostKey presented{host, port, std::string(key.type()), key.fingerprint()};

    // The lambda copies its captures, `files` and `key` included, so the blocking work does not
    // depend on the caller's references.
    auto lookup = co_await run_blocking([=] { return lookup_known_host(files, host, port, key); });
    if (!lookup) co_return fail(SshError{lookup.error()});
    switch (lookup->status) {
        case HostKeyLookup::Status::Known: co_return {};
        case HostKeyLookup::Status::Revoked: co_return fail(SshError{SshError::HostKeyRevoked{presented}});
        case HostKeyLookup::Status::Changed:
            co_return fail(SshError{SshError::HostKeyChanged{presented, std::move(lookup->stored)}});
        case HostKeyLookup::Status::Unknown: break;
    }

    if (!co_await prompter.confirm_unknown_host_key(presented))
        co_return fail(SshError{SshError::HostKeyRejected{presented}});
    auto saved = co_await run_blocking([=] { return save_known_host(files.own, host, port, key); });
    if (saved) co_return {};
    // The user has trusted the key, and a file that is busy elsewhere makes it no less trustworthy.
    if (const auto* lock = std::get_if<KnownHostsError::CannotLock>(&saved.error().value);
        lock && lock->step == KnownHostsError::CannotLock::Step::Lock) {
        co_await prompter.warn_host_key_not_saved(presented, std::move(saved).error());
        co_return {};
    }
    // Other failures to save fail the check, although the user has accepted the key.
    co_return fail(SshError{std::move(saved).error()});
}

}  // namespace brisvane::ssh
