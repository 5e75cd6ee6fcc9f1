# clang and lld on the headers and libraries of Debian's MinGW-w64 GCC, in its variant with POSIX threads.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(mingw_gcc /usr/lib/gcc/${mingw_triple}/12-posix)

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET ${mingw_triple})
set(CMAKE_CXX_COMPILER_TARGET ${mingw_triple})
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

set(CMAKE_CXX_FLAGS_INIT "-nostdinc++ -isystem ${mingw_gcc}/include/c++ -isystem ${mingw_gcc}/include/c++/${mingw_triple}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${mingw_gcc} -static -pthread -fstack-protector-strong")
# A DLL too links its runtime in, so that it needs no DLL beyond Windows' own. A build folder made before there was
# one holds an empty entry, which would hide this.
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${CMAKE_EXE_LINKER_FLAGS_INIT})
if(DEFINED CACHE{CMAKE_SHARED_LINKER_FLAGS} AND "$CACHE{CMAKE_SHARED_LINKER_FLAGS}" STREQUAL "")
    unset(CMAKE_SHARED_LINKER_FLAGS CACHE)
endif()

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/${mingw_triple}/lib/pkgconfig)
set(ZLIB_USE_STATIC_LIBS ON)
