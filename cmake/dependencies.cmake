# Finds the libraries of third_party/dependencies.toml. Their targets:
#
#   fmt::fmt  utf8proc::utf8proc  Boost::headers  Threads::Threads  tomlplusplus::tomlplusplus
#   PNG::PNG  JPEG::JPEG  GIF::GIF  WebP::webp  WebP::webpdemux  ZLIB::ZLIB
#   OpenSSL::Crypto  libssh::libssh  libssh::private (its internal headers and config.h)
#   OPENSSL_CRYPTO_DLL (Windows only), which is copied beside the programs
#   SDL3::SDL3  imgui::imgui  Freetype::Freetype  Fontconfig::Fontconfig and PkgConfig::DBUS (Linux only)
#   GTest::gtest  GTest::gmock  benchmark::benchmark (Linux only)
#
# The fonts, for brisvane_embed: UI_FONT, UI_BOLD_FONT, MONOSPACE_FONT and JAPANESE_FONT.

if(DEFINED ENV{XDG_CACHE_HOME})
    set(BRISVANE_USER_CACHE $ENV{XDG_CACHE_HOME}/brisvane)
else()
    set(BRISVANE_USER_CACHE $ENV{HOME}/.cache/brisvane)
endif()

# A changed recipe gets a new prefix, so what earlier runs found under the old ones no longer holds.
function(_brisvane_forget_found_paths)
    get_property(entries DIRECTORY PROPERTY CACHE_VARIABLES)
    foreach(entry IN LISTS entries)
        string(FIND "${${entry}}" "${BRISVANE_USER_CACHE}/" position)
        if(position EQUAL 0)
            unset(${entry} CACHE)
        endif()
    endforeach()
endfunction()

if(BRISVANE_BUILD_DEPENDENCIES)
    string(TOLOWER ${CMAKE_SYSTEM_NAME} system)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/dependencies ${system}
        OUTPUT_VARIABLE prefixes OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" prefixes "${prefixes}")
    list(PREPEND CMAKE_PREFIX_PATH ${prefixes})
    list(PREPEND CMAKE_FIND_ROOT_PATH ${prefixes})
    _brisvane_forget_found_paths()

    file(GLOB recipes third_party/dependencies.toml third_party/*/CMakeLists.txt tools/provision/*.py)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipes})
endif()

list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/modules)
# On Windows OpenSSL is a DLL, which the programs share with libssh.dll.
if(NOT WIN32)
    set(OPENSSL_USE_STATIC_LIBS ON)
endif()
set(Boost_NO_BOOST_CMAKE ON)

find_package(Threads REQUIRED)
find_package(fmt 9.1 REQUIRED CONFIG)
find_package(utf8proc REQUIRED)
find_package(Boost 1.81 REQUIRED)
find_package(tomlplusplus REQUIRED)
find_package(PNG 1.6 REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF 5 REQUIRED)
find_package(WebP REQUIRED)
find_package(OpenSSL 3.5 REQUIRED COMPONENTS Crypto)
if(WIN32)
    find_file(OPENSSL_CRYPTO_DLL libcrypto-3-x64.dll PATH_SUFFIXES bin REQUIRED)
    file(COPY ${OPENSSL_CRYPTO_DLL} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endif()
find_package(libssh REQUIRED)
find_package(Freetype 2.12 REQUIRED)
target_link_libraries(Freetype::Freetype INTERFACE ZLIB::ZLIB)
find_package(SDL3 3.2 REQUIRED CONFIG)
set_target_properties(SDL3::Headers PROPERTIES SYSTEM ON)
find_package(imgui REQUIRED CONFIG)
find_package(GTest 1.12 REQUIRED CONFIG)
if(NOT WIN32)
    find_package(Fontconfig REQUIRED)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
    find_package(benchmark REQUIRED CONFIG)
endif()

find_file(UI_FONT ui.otf PATH_SUFFIXES fonts REQUIRED)
find_file(UI_BOLD_FONT ui-bold.otf PATH_SUFFIXES fonts REQUIRED)
find_file(MONOSPACE_FONT monospace.ttf PATH_SUFFIXES fonts REQUIRED)
find_file(JAPANESE_FONT japanese.otf PATH_SUFFIXES fonts REQUIRED)
