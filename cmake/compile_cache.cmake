# ccache and the precompiled headers, set up so that every clone on a machine shares one set of object files.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_MAXSIZE=15G CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_ctime,include_file_mtime ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Makes ${PROJECT_BINARY_DIR}/precompiled/<kind>.pch. CMake's own precompiled headers record the clone's path, which
# would make every object file differ between clones; this one is built from a header in the user's cache folder.
function(_brisvane_precompile kind)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;OPTIONS;LIBRARIES")
    list(TRANSFORM arg_HEADERS REPLACE ".+" "#include <\\0>\n")
    string(CONCAT text ${arg_HEADERS})
    string(SHA1 digest "${text}")
    set(header ${BRISVANE_USER_CACHE}/precompiled/${digest}.hpp)
    file(CONFIGURE OUTPUT ${header} CONTENT "${text}")

    separate_arguments(options UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
    if(CMAKE_CXX_COMPILER_TARGET)
        list(APPEND options --target=${CMAKE_CXX_COMPILER_TARGET})
    endif()
    foreach(library IN LISTS arg_LIBRARIES)
        get_target_property(folders ${library} INTERFACE_INCLUDE_DIRECTORIES)
        get_target_property(definitions ${library} INTERFACE_COMPILE_DEFINITIONS)
        get_target_property(library_options ${library} INTERFACE_COMPILE_OPTIONS)
        list(REMOVE_ITEM folders ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
        list(TRANSFORM folders PREPEND -isystem)
        list(TRANSFORM definitions PREPEND -D)
        list(APPEND options ${folders} ${definitions} ${library_options})
    endforeach()
    list(FILTER options EXCLUDE REGEX "-NOTFOUND$")

    set(output precompiled/${kind}.pch)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/precompiled)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} ${CMAKE_CXX_COMPILER} ${options} ${BRISVANE_COMMON_OPTIONS}
            ${BRISVANE_LANGUAGE_OPTIONS} ${arg_OPTIONS} -fpch-instantiate-templates -Xclang -fno-pch-timestamp
            -MD -MF ${output}.d -x c++-header -c ${header} -o ${output}
        DEPFILE ${output}.d
        COMMENT "Precompiling the headers of ${kind} sources"
        VERBATIM)
    add_custom_target(precompiled-${kind} DEPENDS ${output})
endfunction()

set(common_headers
    algorithm array atomic bitset charconv chrono concepts condition_variable coroutine cstddef cstdint cstring deque
    expected filesystem functional limits list map memory mutex numeric optional ranges set span string string_view
    thread tuple unordered_map unordered_set utility variant vector fmt/format.h)
_brisvane_precompile(product HEADERS ${common_headers} OPTIONS ${BRISVANE_PRODUCT_OPTIMISATION} LIBRARIES fmt::fmt)
_brisvane_precompile(test HEADERS ${common_headers} gtest/gtest.h OPTIONS ${BRISVANE_TEST_OPTIMISATION}
    LIBRARIES fmt::fmt GTest::gtest)
