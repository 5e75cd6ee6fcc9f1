// Sees every message that the client's transport takes, by way of the linker (--wrap).

#include <stddef.h>
#include <stdint.h>
#include <transport.h>

void brisvane_seed_message(uint8_t type, const uint8_t* body, size_t size);

// With --wrap the linker binds this name to the real function and sends calls of
// brisvane_transport_feed to the wrapper below.
size_t __real_brisvane_transport_feed(struct brisvane_transport* transport, uint8_t* data, size_t size,
                                      struct brisvane_message* message);

size_t __wrap_brisvane_transport_feed(struct brisvane_transport* transport, uint8_t* data, size_t size,
                                      struct brisvane_message* message) {
    const size_t used = __real_brisvane_transport_feed(transport, data, size, message);
    // The message is looked at only after the real call; a type of 0 is not passed on.
    if (message->type != 0) brisvane_seed_message(message->type, message->body.data, message->body.size);
    return used;
}
