# Given to an earlier tree of the project as CMAKE_PROJECT_INCLUDE: once its folders have declared their targets, the
# driver of the benchmark is added, built against that tree's engine.
set(BRISVANE_TERMINAL_DRIVER ${CMAKE_CURRENT_LIST_DIR}/terminal_driver.cmake)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${BRISVANE_TERMINAL_DRIVER})
