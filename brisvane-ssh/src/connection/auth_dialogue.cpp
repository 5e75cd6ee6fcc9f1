/*
 * Runs the client's side of SSH user authentication over the transport, one request and one reply
 * at a time. Every wait goes through `next_message`, which handles banners and extension info
 * itself and passes on the first message of another type. Two lists from the server are kept for
 * later choices: the methods named in its latest failure reply, which `allows` consults, and its
 * signature algorithms, which `signature_algorithm` consults. `begin` has to come first, because
 * it requests the service that the other requests belong to.
 */
#include "connection/auth_dialogue.hpp"

#include <algorithm>

#include "brisvane/base/sanitize.hpp"
#include "brisvane/base/text.hpp"

namespace brisvane::ssh {

namespace {

/// Further banners are dropped, so that a server cannot keep the user busy for ever.
constexpr unsigned MAX_BANNERS = 16;

bool has(const NameList& names, std::string_view name) {
    return std::ranges::count(names, name) > 0;
}

}  // namespace

Task<SshResult<AuthReply>> AuthDialogue::begin() {
    transport_.send(MessageType::ServiceRequest, fields("ssh-userauth"));
    const Message message = BRISVANE_CO_TRY(co_await next_message(config_.connect_time_limit));
    if (message.type != MessageType::ServiceAccept) co_return bad_message(message.type);
    // A "none" request is normally rejected, and the rejection names the methods that the server
    // allows. It gets a time limit of its own, separate from that of the service request.
    co_return co_await request("none", {}, config_.connect_time_limit);
}

Task<SshResult<AuthReply>> AuthDialogue::request(std::string_view method, SecretBytes arguments,
                                                 Duration limit) {
    transport_.send(MessageType::AuthRequest, request_head(method), arguments);
    return next_reply(limit);
}

Task<SshResult<AuthReply>> AuthDialogue::answer(const std::vector<Secret>& answers) {
    SecretBytes body = fields(answers.size());
    for (const Secret& answer : answers) ByteWriter(body).string(answer.expose());
    transport_.send(MessageType::AuthAnswers, body);
    return next_reply(HUMAN_TIME_LIMIT);
}

// Shared by `request` and `data_to_sign`, so that the signed bytes match the ones sent. A
// difference in user, service or method would make the server reject the signature.
SecretBytes AuthDialogue::request_head(std::string_view method) const {
    return fields(config_.user, "ssh-connection", method);
}

// The session id comes first and ties the signature to this one connection. `arguments` must be
// the same bytes that are later sent ahead of the signature.
Bytes AuthDialogue::data_to_sign(ByteView arguments) const {
    Bytes data;
    ByteWriter(data)
        .bytes(fields(transport_.session_id(), MessageType::AuthRequest))
        .bytes(request_head("publickey"))
        .bytes(arguments);
    return data;
}

bool AuthDialogue::allows(AuthMethod method) const {
    switch (method) {
        case AuthMethod::Agent:
        case AuthMethod::PublicKey: return has(allowed_methods_, "publickey");
        case AuthMethod::KeyboardInteractive: return has(allowed_methods_, "keyboard-interactive");
        case AuthMethod::Password: return has(allowed_methods_, "password");
    }
    std::unreachable();
}

Result<std::string, AuthSkipReason> AuthDialogue::signature_algorithm(std::string_view key_type) const {
    constexpr std::string_view RSA = "ssh-rsa";
    if (key_type.starts_with("ssh-dss"))
        return fail(AuthSkipReason{AuthSkipReason::UnusableKey{AuthSkipReason::UnusableKey::Why::Dsa}});
    if (!key_type.starts_with(RSA)) return std::string(key_type);

    // The stronger hash is tried first. With both listed, "ssh-rsa" becomes "rsa-sha2-512", and a
    // certificate type keeps whatever follows "ssh-rsa".
    for (const char* name : {"rsa-sha2-512", "rsa-sha2-256"}) {
        // The rest of the type's name marks a certificate.
        if (has(signature_algorithms_, name)) return name + std::string(key_type.substr(RSA.size()));
    }
    // A server that lists no algorithms is from before SHA-2.
    if (signature_algorithms_.empty() || has(signature_algorithms_, RSA))
        return fail(AuthSkipReason{AuthSkipReason::RsaSha1Only{}});
    return fail(AuthSkipReason{AuthSkipReason::NotAllowedByServer{}});
}

Task<SshResult<Message>> AuthDialogue::next_message(Duration limit) {
    // The deadline is a fixed instant, so extension info does not prolong the wait. Only a banner
    // that is shown moves it.
    for (Instant deadline = Clock::now() + limit;;) {
        auto received = co_await with_deadline(deadline, transport_.receive());
        if (!received) co_return fail(SshError{SshError::ConnectTimedOut{config_.host, config_.port}});
        const Message message = BRISVANE_CO_TRY(std::move(*received));
        if (message.type == MessageType::ExtensionInfo) {
            note_extensions(message.body);
        } else if (message.type != MessageType::AuthBanner) {
            // Blank banners are tested first and so do not use up the allowance. `banners_` is a
            // member and counts over the whole dialogue: the 16th banner is still shown, while the
            // 17th is dropped and leaves the deadline alone.
            co_return message;
        } else if (std::string text = sanitize_remote_text(ByteReader(message.body).string());
                   !trim(text).empty() && banners_++ < MAX_BANNERS) {
            co_await prompter_.show_banner(std::move(text));
            // The banner may ask the user to do something elsewhere before the server answers.
            deadline = Clock::now() + HUMAN_TIME_LIMIT;
        }
    }
}

Task<SshResult<AuthReply>> AuthDialogue::next_reply(Duration limit) {
    const Message message = BRISVANE_CO_TRY(co_await next_message(limit));
    if (message.type == MessageType::AuthSuccess) co_return AuthReply{AuthReply::Kind::Accepted};
    if (message.type == MessageType::AuthContinue)
        co_return AuthReply{AuthReply::Kind::Continue, to_bytes(message.body)};

    ByteReader reader(message.body);
    allowed_methods_ = parse_name_list(reader.string());
    const bool partial = reader.u8() != 0;
    if (message.type != MessageType::AuthFailure || !reader.ok()) co_return bad_message(message.type);
    // `Partial` means that the method succeeded but the server wants another one as well, which
    // must come from the list just stored.
    co_return AuthReply{partial ? AuthReply::Kind::Partial : AuthReply::Kind::Rejected};
}

void AuthDialogue::note_extensions(ByteView body) {
    ByteReader reader(body);
    for (std::uint32_t left = reader.u32(); left > 0 && reader.ok(); --left) {
        const std::string_view name = reader.string();
        // The value is read even for an unknown extension, because the next name starts right
        // after it.
        const std::string_view value = reader.string();
        if (name == "server-sig-algs") signature_algorithms_ = parse_name_list(value);
    }
}

}  // namespace brisvane::ssh
