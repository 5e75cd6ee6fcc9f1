# The zip file that a Windows user unpacks. Its programs are stripped of their debugging data, which is most
# of their size; the full ones stay in the build folder.
find_program(STRIP_PROGRAM NAMES llvm-strip-19 llvm-strip REQUIRED)
set(archive ${PROJECT_BINARY_DIR}/brisvane-${PROJECT_VERSION}-windows.zip)
set(packed ${PROJECT_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${packed})
add_custom_target(dist
    COMMAND ${STRIP_PROGRAM} --strip-all -o brisvane-app.exe $<TARGET_FILE:brisvane-app>
    COMMAND ${STRIP_PROGRAM} --strip-all -o brisvane-cli.exe $<TARGET_FILE:brisvane-cli>
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/THIRD-PARTY-NOTICES.txt .
    COMMAND ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip
            brisvane-app.exe brisvane-cli.exe THIRD-PARTY-NOTICES.txt
    WORKING_DIRECTORY ${packed}
    COMMENT "Packing ${archive}"
    VERBATIM)
add_dependencies(dist programs)
