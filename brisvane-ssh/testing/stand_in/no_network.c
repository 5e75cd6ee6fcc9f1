// libssh's calls to the network and to the user's files, which the linker sends to the transport engine. With
// the stand-in in its place nothing may make them.

#include <stdint.h>
#include <stdlib.h>

int __wrap_ssh_socket_write(void* socket, const void* data, uint32_t size) {
    abort();
}

int __wrap_ssh_socket_connect(void* socket, const char* host, uint16_t port, const char* from) {
    abort();
}

int __wrap_ssh_handle_packets_termination(void* session, int timeout, void* done, void* user) {
    abort();
}

int __wrap_ssh_options_apply(void* session) {
    abort();
}

char* __wrap_ssh_known_hosts_get_algorithms_names(void* session) {
    abort();
}
