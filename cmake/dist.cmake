# The zip file that a Windows user unpacks. Its programs and DLLs are stripped of their debugging data and symbols,
# which are most of their size; the full ones stay in the build folder. Beside them are the source of libssh.dll's
# additions and the build that makes it again, with the template of its version resource, so that users can replace
# it.
find_program(STRIP_PROGRAM NAMES llvm-strip-19 llvm-strip REQUIRED)
set(archive ${PROJECT_BINARY_DIR}/brisvane-${PROJECT_VERSION}-windows.zip)
set(packed ${PROJECT_BINARY_DIR}/dist)
cmake_path(GET OPENSSL_CRYPTO_DLL FILENAME crypto)
file(MAKE_DIRECTORY ${packed})
add_custom_target(dist
    COMMAND ${STRIP_PROGRAM} --strip-all -o brisvane-app.exe $<TARGET_FILE:brisvane-app>
    COMMAND ${STRIP_PROGRAM} --strip-all -o brisvane-cli.exe $<TARGET_FILE:brisvane-cli>
    COMMAND ${STRIP_PROGRAM} --strip-all -o libssh.dll $<TARGET_FILE:libssh>
    COMMAND ${STRIP_PROGRAM} --strip-all -o ${crypto} ${OPENSSL_CRYPTO_DLL}
    COMMAND ${CMAKE_COMMAND} -E rm -rf libssh-additions
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/third_party/libssh libssh-additions
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_PROPERTY:libssh,VERSION_TEMPLATE> libssh-additions/dll/version.rc.in
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/THIRD-PARTY-NOTICES.txt .
    COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip
            brisvane-app.exe brisvane-cli.exe libssh.dll ${crypto} libssh-additions THIRD-PARTY-NOTICES.txt
    WORKING_DIRECTORY ${packed}
    COMMENT "Packing ${archive}"
    VERBATIM)
add_dependencies(dist programs)
