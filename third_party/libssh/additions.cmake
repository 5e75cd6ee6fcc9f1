# brisvane's additions to libssh: what it has no public function for, built against its private headers, and its
# calls to the network and to the user's files, which the linker leads to transport.c instead. The project's build
# and the one in dll/ include this file.

# The functions that they add, which libssh.dll offers.
set(BRISVANE_LIBSSH_ADDED_FUNCTIONS
    brisvane_transport_start brisvane_transport_free brisvane_transport_feed brisvane_transport_send
    brisvane_transport_state brisvane_transport_keys brisvane_transport_host_key brisvane_bcrypt_pbkdf)

# brisvane_libssh_additions(<target> <scope>): adds the additions to a target, and the linker's options to its link
# (PRIVATE) or to that of what links it (INTERFACE).
function(brisvane_libssh_additions target scope)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/transport.c
        ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/bcrypt_pbkdf.c)
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    foreach(function
            ssh_socket_connect ssh_socket_write ssh_handle_packets_termination
            ssh_options_apply ssh_known_hosts_get_algorithms_names)
        target_link_options(${target} ${scope} LINKER:--wrap=${function})
    endforeach()
endfunction()
