include_guard()
include(FindPackageHandleStandardArgs)

# For the find modules beside this file: finds a header and a library, and makes <package>::<library> of them.
macro(import_library package library)
    cmake_parse_arguments(import "" "HEADER" "NAMES;DEFINITIONS;LINK" ${ARGN})
    find_path(${library}_INCLUDE_DIR ${import_HEADER})
    find_library(${library}_LIBRARY NAMES ${import_NAMES} ${library} NAMES_PER_DIR)
    find_package_handle_standard_args(${package} REQUIRED_VARS ${library}_LIBRARY ${library}_INCLUDE_DIR)

    add_library(${package}::${library} UNKNOWN IMPORTED)
    set_target_properties(${package}::${library} PROPERTIES IMPORTED_LOCATION ${${library}_LIBRARY})
    target_include_directories(${package}::${library} INTERFACE ${${library}_INCLUDE_DIR})
    target_compile_definitions(${package}::${library} INTERFACE ${import_DEFINITIONS})
    target_link_libraries(${package}::${library} INTERFACE ${import_LINK})
endmacro()
