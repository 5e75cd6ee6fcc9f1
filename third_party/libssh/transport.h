#pragma once

// libssh as a bare SSH transport (RFC 4253) without I/O: bytes from the peer go in and messages come out,
// messages go in and bytes for the peer come out. libssh has no public way to do this; its own source stays
// unchanged.

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ssh_session_struct;
struct brisvane_transport;

struct brisvane_bytes {
    const uint8_t* data;
    size_t size;
};

struct brisvane_message {
    /// 0 when there is none.
    uint8_t type;
    /// What follows the type, valid until the transport is fed again.
    struct brisvane_bytes body;
};

enum brisvane_transport_state { BRISVANE_EXCHANGING_KEYS, BRISVANE_READY, BRISVANE_FAILED };

/// The outcome of the latest key exchange, valid until the next one ends.
struct brisvane_keys {
    const char* key_exchange;
    const char* host_key_algorithm;
    const char* cipher_to_server;
    const char* cipher_from_server;
    const char* mac_to_server;
    const char* mac_from_server;
    bool strict;
    struct brisvane_bytes session_id;
};

typedef void brisvane_sink(void* context, const uint8_t* data, size_t size);

/// Takes over a session whose algorithms are set, and greets the peer. Bytes for the peer go to `output`,
/// always from inside one of these calls. Null when memory runs out.
struct brisvane_transport* brisvane_transport_start(struct ssh_session_struct* session, brisvane_sink* output,
                                                    void* context);
void brisvane_transport_free(struct brisvane_transport* transport);

/// Takes at most one packet from the front of `data` and gives its size, or 0 if more is needed. Key exchange
/// is handled inside; its KEXINIT, NEWKEYS and EXT_INFO messages are reported for information.
size_t brisvane_transport_feed(struct brisvane_transport* transport, uint8_t* data, size_t size,
                               struct brisvane_message* message);

/// Sends `head` and `tail` as one message. Not to be called during a key exchange.
void brisvane_transport_send(struct brisvane_transport* transport, uint8_t type, struct brisvane_bytes head,
                             struct brisvane_bytes tail);

enum brisvane_transport_state brisvane_transport_state(const struct brisvane_transport* transport);

/// These two need a finished key exchange. The host key's blob goes to `sink`.
struct brisvane_keys brisvane_transport_keys(const struct brisvane_transport* transport);
void brisvane_transport_host_key(const struct brisvane_transport* transport, brisvane_sink* sink,
                                 void* context);

#ifdef __cplusplus
}
#endif
