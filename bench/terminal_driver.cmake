# brisvane-term-driver feeds the terminal engine the benchmark's inputs, to count its instructions or print all that
# it shows. The same source is built against an earlier engine too (see bench/terminal_reference.py), so that both are
# measured and compared through one driver.
if(NOT WIN32 AND NOT BRISVANE_SANITIZERS)
    add_executable(brisvane-term-driver)
    _brisvane_compile(brisvane-term-driver product ${CMAKE_CURRENT_LIST_DIR}/terminal_driver.cpp)
    target_link_libraries(brisvane-term-driver PRIVATE brisvane::term vterm)
    add_dependencies(benchmarks brisvane-term-driver)
endif()
