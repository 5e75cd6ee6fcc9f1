# Headers only: Debian's compiled library is built without the TOML 1.1 syntax.
include(FindPackageHandleStandardArgs)
find_path(tomlplusplus_INCLUDE_DIR toml++/toml.h)
find_package_handle_standard_args(tomlplusplus REQUIRED_VARS tomlplusplus_INCLUDE_DIR)

add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
target_include_directories(tomlplusplus::tomlplusplus INTERFACE ${tomlplusplus_INCLUDE_DIR})
target_compile_definitions(tomlplusplus::tomlplusplus INTERFACE TOML_ENABLE_UNRELEASED_FEATURES=1 TOML_EXCEPTIONS=0)
