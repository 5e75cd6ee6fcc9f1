/*
 * Drives a libssh session without a socket. Bytes fed in go to the session's own data callback,
 * and a packet callback leaves the decoded message in the transport, from where the feed call
 * hands it out. Sending builds a message in the session's output buffer and then adjusts libssh's
 * state, so that its filter lets the answers through. What libssh writes reaches the caller's sink
 * by way of a thread-local pointer, which starting, feeding and sending set before they call
 * libssh. Failures there put the session into its error state, which the state query reports.
 */
#include "transport.h"

// clang-format off: libssh's private headers depend on this order.
#include "config.h"
#include "libssh/priv.h"
#include "libssh/buffer.h"
#include "libssh/crypto.h"
#include "libssh/pki.h"
#include "libssh/server.h"
#include "libssh/session.h"
#include "libssh/socket.h"
#include "libssh/ssh2.h"
// clang-format on

enum { LAST_MESSAGE = SSH2_MSG_CHANNEL_FAILURE };

// libssh keeps a pointer to callbacks, which in turn points to handlers and to the transport
// itself, so the struct must neither move nor go before the session.
struct brisvane_transport {
    ssh_session session;
    brisvane_sink* output;
    void* context;
    struct brisvane_message received;
    ssh_packet_callback handlers[LAST_MESSAGE];
    struct ssh_packet_callbacks_struct callbacks;
};

// The transport that this thread last called into: libssh's socket object has no room for a pointer to it.
static _Thread_local struct brisvane_transport* current;

// The linker (--wrap) sends libssh's few calls to the network and to the user's files here.

int __wrap_ssh_socket_write(ssh_socket socket, const void* data, uint32_t size) {
    current->output(current->context, data, size);
    return SSH_OK;
}

int __wrap_ssh_socket_connect(ssh_socket socket, const char* host, uint16_t port, const char* from) {
    return SSH_OK;
}

// Returns at once instead of polling, since packets arrive only through brisvane_transport_feed.
int __wrap_ssh_handle_packets_termination(ssh_session session, int timeout, ssh_termination_function done,
                                          void* user) {
    return SSH_AGAIN;
}

int __wrap_ssh_options_apply(ssh_session session) {
    return SSH_OK;
}

char* __wrap_ssh_known_hosts_get_algorithms_names(ssh_session session) {
    return NULL;
}

// Does the work of libssh's own handler for the success message, which does not run on a client
// because intercept consumes that message.
static void become_authenticated(ssh_session session) {
    session->session_state = SSH_SESSION_STATE_AUTHENTICATED;
    session->flags |= SSH_SESSION_FLAG_AUTHENTICATED;

    // The buffer that carried the secrets wipes itself after every packet, which bulk data should not pay
    // for.
    ssh_buffer plain = ssh_buffer_new();
    if (plain == NULL) return;
    ssh_buffer_free(session->out_buffer);
    session->out_buffer = plain;
}

// Runs after libssh's filter, which refuses a message that is out of place, and before libssh's own handlers.
static SSH_PACKET_CALLBACK(intercept) {
    // Authentication and channel messages (50 and up) and the service pair stop here, because the
    // caller handles them. KEXINIT is reported yet still passed on, as libssh needs it for the key
    // exchange.
    const bool for_caller = type >= SSH2_MSG_USERAUTH_REQUEST || type == SSH2_MSG_SERVICE_REQUEST ||
                            type == SSH2_MSG_SERVICE_ACCEPT;
    const bool of_interest = type == SSH2_MSG_DISCONNECT || type == SSH2_MSG_EXT_INFO ||
                             type == SSH2_MSG_KEXINIT || type == SSH2_MSG_NEWKEYS;
    if (for_caller || of_interest) {
        struct brisvane_transport* transport = user;
        transport->received =
            (struct brisvane_message){type, {ssh_buffer_get(packet), ssh_buffer_get_len(packet)}};
    }
    if (type == SSH2_MSG_USERAUTH_SUCCESS) become_authenticated(session);
    return for_caller ? SSH_PACKET_USED : SSH_PACKET_NOT_USED;
}

// Tells the filter which answers a message makes possible.
static void expect_answers_to(ssh_session session, uint8_t type) {
    if (type == SSH2_MSG_SERVICE_REQUEST) session->auth.service_state = SSH_AUTH_SERVICE_SENT;
    // In this state the filter passes success, failure and message 60, whatever the method.
    if (type == SSH2_MSG_USERAUTH_REQUEST) session->auth.state = SSH_AUTH_STATE_KBDINT_SENT;
    // A server sends these two. Its own success never comes through intercept, so the change of
    // state happens here.
    if (type == SSH2_MSG_USERAUTH_INFO_REQUEST) session->auth.state = SSH_AUTH_STATE_INFO;
    if (type == SSH2_MSG_USERAUTH_SUCCESS) become_authenticated(session);
}

static bool greet(ssh_session session) {
    ssh_set_blocking(session, 0);
    if (session->server) return ssh_handle_key_exchange(session) == SSH_AGAIN;

    // Keeps ssh_connect from reading the user's configuration files.
    session->opts.config_processed = true;
    // ssh_connect demands a host, but this one is never looked up, as the wrapped connect does
    // nothing.
    if (ssh_options_set(session, SSH_OPTIONS_HOST, "peer") != SSH_OK || ssh_connect(session) != SSH_AGAIN)
        return false;
    // No socket reports the connection, so this call does, and libssh starts its greeting in
    // response, through current.
    session->socket_callbacks.connected(SSH_SOCKET_CONNECTED_OK, 0, session);
    return true;
}

struct brisvane_transport* brisvane_transport_start(ssh_session session, brisvane_sink* output,
                                                    void* context) {
    struct brisvane_transport* transport = calloc(1, sizeof *transport);
    if (transport == NULL) return NULL;
    transport->session = session;
    transport->output = output;
    transport->context = context;
    // Slot i serves message type i + 1, as start is 1: slot 0 is type 1 and slot 99 is type 100,
    // LAST_MESSAGE.
    for (size_t i = 0; i < LAST_MESSAGE; ++i) transport->handlers[i] = intercept;
    transport->callbacks = (struct ssh_packet_callbacks_struct){
        .start = 1, .n_callbacks = LAST_MESSAGE, .callbacks = transport->handlers, .user = transport};
    ssh_packet_set_callbacks(session, &transport->callbacks);
    ssh_buffer_set_secure(session->out_buffer);

    current = transport;
    // A failed greeting still gives a transport, whose state is BRISVANE_FAILED and which the
    // caller has to free.
    if (!greet(session)) session->session_state = SSH_SESSION_STATE_ERROR;
    return transport;
}

void brisvane_transport_free(struct brisvane_transport* transport) {
    ssh_free(transport->session);
    free(transport);
}

size_t brisvane_transport_feed(struct brisvane_transport* transport, uint8_t* data, size_t size,
                               struct brisvane_message* message) {
    current = transport;
    transport->received = (struct brisvane_message){0};
    const size_t used = transport->session->socket_callbacks.data(data, size, transport->session);
    *message = transport->received;
    if (used <= size) return used;
    transport->session->session_state = SSH_SESSION_STATE_ERROR;
    return 0;
}

static bool add(ssh_buffer buffer, struct brisvane_bytes bytes) {
    return bytes.size == 0 || ssh_buffer_add_data(buffer, bytes.data, (uint32_t)bytes.size) == SSH_OK;
}

void brisvane_transport_send(struct brisvane_transport* transport, uint8_t type, struct brisvane_bytes head,
                             struct brisvane_bytes tail) {
    current = transport;
    ssh_session session = transport->session;
    if (ssh_buffer_add_u8(session->out_buffer, type) == SSH_OK && add(session->out_buffer, head) &&
        add(session->out_buffer, tail) && ssh_packet_send(session) == SSH_OK) {
        expect_answers_to(session, type);
    } else {
        // A failed step can leave half a message in the buffer, so the session cannot go on.
        session->session_state = SSH_SESSION_STATE_ERROR;
    }
}

enum brisvane_transport_state brisvane_transport_state(const struct brisvane_transport* transport) {
    // Comes first, because the handshake can still count as finished after a later error.
    if (transport->session->session_state == SSH_SESSION_STATE_ERROR) return BRISVANE_FAILED;
    return transport->session->dh_handshake_state == DH_STATE_FINISHED ? BRISVANE_READY
                                                                       : BRISVANE_EXCHANGING_KEYS;
}

struct brisvane_keys brisvane_transport_keys(const struct brisvane_transport* transport) {
    const struct ssh_crypto_struct* crypto = transport->session->current_crypto;
    // An AEAD cipher authenticates by itself, so the MAC name from the negotiation is replaced by
    // an empty string.
    return (struct brisvane_keys){
        .key_exchange = crypto->kex_methods[SSH_KEX],
        .host_key_algorithm = crypto->kex_methods[SSH_HOSTKEYS],
        .cipher_to_server = crypto->kex_methods[SSH_CRYPT_C_S],
        .cipher_from_server = crypto->kex_methods[SSH_CRYPT_S_C],
        .mac_to_server = crypto->out_cipher->aead_encrypt != NULL ? "" : crypto->kex_methods[SSH_MAC_C_S],
        .mac_from_server = crypto->in_cipher->aead_encrypt != NULL ? "" : crypto->kex_methods[SSH_MAC_S_C],
        .strict = (transport->session->flags & SSH_SESSION_FLAG_KEX_STRICT) != 0,
        .session_id = {crypto->session_id, crypto->session_id_len},
    };
}

void brisvane_transport_host_key(const struct brisvane_transport* transport, brisvane_sink* sink,
                                 void* context) {
    ssh_string blob = NULL;
    if (ssh_pki_export_pubkey_blob(transport->session->current_crypto->server_pubkey, &blob) != SSH_OK)
        return;
    // The blob is freed right after, so the sink has to copy what it keeps.
    sink(context, ssh_string_data(blob), ssh_string_len(blob));
    ssh_string_free(blob);
}
