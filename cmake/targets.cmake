# The kinds of target that the project's folders declare. Sources are found by their place, never listed.

add_custom_target(programs)
add_custom_target(fuzzers)
add_custom_target(benchmarks)

# What every program and test links. Tests carry the manifest too, so that Windows treats them alike.
add_library(brisvane-runtime INTERFACE)
if(WIN32)
    add_library(brisvane-windows-runtime OBJECT cmake/windows/resources.rc cmake/windows/call_once.cpp)
    set_source_files_properties(cmake/windows/resources.rc PROPERTIES
        OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest;${PROJECT_SOURCE_DIR}/icon/icon.ico")
    target_link_libraries(brisvane-runtime INTERFACE $<TARGET_OBJECTS:brisvane-windows-runtime>)
    add_dependencies(brisvane-runtime brisvane-windows-runtime)
endif()

# The sources below a folder, less those in a `windows` or `posix` folder meant for the other system.
function(_brisvane_find_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/*.cpp)
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "/posix/")
    else()
        list(FILTER sources EXCLUDE REGEX "/windows/")
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Adds the project's own C++ sources to a target, compiled as `kind`: product or test.
function(_brisvane_compile target kind)
    string(TOUPPER ${kind} upper_kind)
    set(precompiled ${PROJECT_BINARY_DIR}/precompiled/${kind}.pch)
    target_sources(${target} PRIVATE ${ARGN})
    target_compile_options(${target} PRIVATE ${BRISVANE_${upper_kind}_OPTIMISATION})
    set_source_files_properties(${ARGN} PROPERTIES
        COMPILE_OPTIONS "${BRISVANE_WARNINGS};-include-pch;${precompiled}" OBJECT_DEPENDS ${precompiled})
    target_link_libraries(${target} PRIVATE fmt::fmt)
    add_dependencies(${target} precompiled-${kind})
endfunction()

# brisvane_library(<name> [PUBLIC <target>...] [PRIVATE <target>...] [WINDOWS <library>...] [POSIX <library>...]
#                  [DEFINITIONS <definition>...] [FOLDER <folder> | WITHOUT <folder>...])
#
# Makes the static library brisvane-<name>, known as brisvane::<name>, from include/ and src/. WINDOWS and POSIX are
# linked on that system only. A folder holds a second library if one call says WITHOUT x and another FOLDER x, for src/x/.
function(brisvane_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;TARGET" "PUBLIC;PRIVATE;WINDOWS;POSIX;DEFINITIONS;WITHOUT")
    set(target brisvane-${name})
    if(arg_TARGET)
        set(target ${arg_TARGET})
    endif()

    _brisvane_find_sources(sources src/${arg_FOLDER})
    list(REMOVE_ITEM sources src/main.cpp)
    foreach(folder IN LISTS arg_WITHOUT)
        list(FILTER sources EXCLUDE REGEX "^src/${folder}/")
    endforeach()
    if(NOT sources)
        # CMake wants a source even for a library that is all headers.
        set(sources ${CMAKE_CURRENT_BINARY_DIR}/empty.cpp)
        file(CONFIGURE OUTPUT ${sources} CONTENT "")
    endif()

    add_library(${target} STATIC)
    add_library(brisvane::${name} ALIAS ${target})
    _brisvane_compile(${target} product ${sources})
    target_include_directories(${target} PUBLIC include PRIVATE src)
    target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    if(WIN32)
        target_link_libraries(${target} PRIVATE ${arg_WINDOWS})
    else()
        target_link_libraries(${target} PRIVATE ${arg_POSIX})
    endif()
endfunction()

# brisvane_program(<name> DESCRIPTION <text> <arguments of brisvane_library>)
#
# Makes the program brisvane-<name> from src/main.cpp. All its other sources form the library brisvane-<name>-core,
# known as brisvane::<name>, which tests can link. On Windows it is a console program even if it opens windows, so that
# its usage text and start-up errors reach the console that started it, and it carries the project's version with the
# description, for Explorer to show.
function(brisvane_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "")
    set(target brisvane-${name})
    brisvane_library(${name} TARGET ${target}-core ${arg_UNPARSED_ARGUMENTS})
    target_include_directories(${target}-core PUBLIC src)
    target_compile_definitions(${target}-core PUBLIC BRISVANE_VERSION="${PROJECT_VERSION}")

    add_executable(${target})
    _brisvane_compile(${target} product src/main.cpp)
    target_link_libraries(${target} PRIVATE ${target}-core brisvane-runtime)
    add_dependencies(programs ${target})
    if(WIN32)
        brisvane_version_resource(${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc ${target}.exe VFT_APP
            "${arg_DESCRIPTION}")
        target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
    endif()
endfunction()

# brisvane_version_resource(<output> <file name> <file type> <description> [<file version> <its four numbers>])
#
# Writes the version resource of a Windows program or DLL, which names the project's product and version, and the
# file's own version if it has another.
function(brisvane_version_resource output file_name file_type description)
    cmake_path(GET file_name STEM internal_name)
    string(JOIN , version_numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} 0)
    set(file_version ${PROJECT_VERSION})
    set(file_version_numbers ${version_numbers})
    if(ARGC GREATER 4)
        set(file_version ${ARGV4})
        set(file_version_numbers ${ARGV5})
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/version.rc.in ${output} @ONLY)
endfunction()

# brisvane_tests(<name> [<target>...] [DISPLAY] [SHARDS <count>])
#
# Makes the GoogleTest program brisvane-<name>-tests from tests/. It sees the library's src/ and links the library,
# brisvane::testing and the targets given. ctest runs it as a few shards, since a process is slow to start under Wine.
# With DISPLAY, each shard gets an X display of its own.
function(brisvane_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "DISPLAY" "SHARDS" "")
    set(target brisvane-${name}-tests)
    _brisvane_find_sources(sources tests)
    if(NOT sources)
        return()
    endif()
    if(NOT arg_SHARDS)
        set(arg_SHARDS 2)
    endif()

    add_executable(${target})
    _brisvane_compile(${target} test ${sources})
    target_include_directories(${target} PRIVATE src tests)
    target_link_libraries(${target} PRIVATE brisvane::${name} ${arg_UNPARSED_ARGUMENTS}
        GTest::gmock brisvane::testing brisvane-runtime)

    set(launch ${PROJECT_SOURCE_DIR}/tests/rig/launch)
    if(arg_DISPLAY)
        list(APPEND launch --display)
    endif()
    math(EXPR last_shard "${arg_SHARDS} - 1")
    foreach(shard RANGE ${last_shard})
        add_test(NAME ${name}-${shard} COMMAND ${launch} $<TARGET_FILE:${target}> --gtest_brief=1)
        set_tests_properties(${name}-${shard} PROPERTIES
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${arg_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
endfunction()

# brisvane_fuzzer(<name> <target>...)
#
# Makes brisvane-fuzz-<name> from fuzz/<name>.cpp; it sees the calling folder's src/. With the `fuzz` preset it is a
# libFuzzer program. In the other Linux builds it is a test that replays fuzz/corpus/<name>/.
function(brisvane_fuzzer name)
    if(WIN32)
        return()
    endif()
    set(target brisvane-fuzz-${name})
    add_executable(${target})
    _brisvane_compile(${target} product ${PROJECT_SOURCE_DIR}/fuzz/${name}.cpp)
    target_include_directories(${target} PRIVATE src)
    target_link_libraries(${target} PRIVATE ${ARGN})
    add_dependencies(fuzzers ${target})

    if(BRISVANE_SANITIZERS MATCHES "fuzzer")
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
        target_link_libraries(${target} PRIVATE brisvane::replay)
        add_test(NAME fuzz-${name} COMMAND ${target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    endif()
endfunction()

# brisvane_benchmark(<name> <target>...)
#
# Makes brisvane-bench-<name> from bench/<name>.cpp, in the optimised Linux build only; it sees the calling folder's
# src/. Google Benchmark supplies `main` unless the source has its own.
function(brisvane_benchmark name)
    if(WIN32 OR BRISVANE_SANITIZERS)
        return()
    endif()
    set(target brisvane-bench-${name})
    add_executable(${target})
    _brisvane_compile(${target} product ${PROJECT_SOURCE_DIR}/bench/${name}.cpp)
    target_include_directories(${target} PRIVATE src)
    target_link_libraries(${target} PRIVATE ${ARGN} benchmark::benchmark_main)
    add_dependencies(benchmarks ${target})
endfunction()
