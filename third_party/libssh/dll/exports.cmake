# cmake -DNM=<nm> -DLIBRARY=<libssh's static library> -DSYMBOLS=<libssh's list of its interface> -DADDED=<names,...>
#       -DOUTPUT=<file> -P exports.cmake
#
# Writes the module definition of libssh.dll: those functions of libssh's interface that the library holds (its
# list names those of options that may be off too), and the additions.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${NM} --defined-only --extern-only --format=just-symbols ${LIBRARY}
    OUTPUT_VARIABLE defined COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" defined "${defined}")
file(STRINGS ${SYMBOLS} interface)
list(FILTER interface INCLUDE REGEX "^[A-Za-z_][A-Za-z0-9_]*$")
string(REPLACE "," ";" exported "${ADDED}")
foreach(name IN LISTS interface)
    if(name IN_LIST defined)
        list(APPEND exported ${name})
    endif()
endforeach()
list(JOIN exported "\n    " lines)
file(WRITE ${OUTPUT}.new "LIBRARY libssh.dll\nEXPORTS\n    ${lines}\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
