include(ImportLibrary)
import_library(libssh libssh HEADER libssh/libssh.h NAMES ssh DEFINITIONS LIBSSH_STATIC
    LINK OpenSSL::Crypto Threads::Threads "$<$<PLATFORM_ID:Windows>:ws2_32;iphlpapi>")

find_path(libssh_PRIVATE_INCLUDE_DIR libssh/priv.h PATH_SUFFIXES libssh-private REQUIRED)
add_library(libssh::private INTERFACE IMPORTED)
# Without the library, which comes with libssh::libssh, or inside libssh.dll on Windows. They include OpenSSL's.
target_include_directories(libssh::private INTERFACE ${libssh_PRIVATE_INCLUDE_DIR} ${libssh_INCLUDE_DIR})
target_link_libraries(libssh::private INTERFACE OpenSSL::Crypto)
