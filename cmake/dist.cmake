# The zip file that a Windows user unpacks.
set(archive ${PROJECT_BINARY_DIR}/brisvane-${PROJECT_VERSION}-windows.zip)
add_custom_target(dist
    COMMAND ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip
            brisvane-app.exe brisvane-cli.exe THIRD-PARTY-NOTICES.txt
    WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    COMMENT "Packing ${archive}"
    VERBATIM)
add_dependencies(dist programs)
