# Compiler and linker options. They are plain lists, because the precompiled headers must be built with the same.

set(BRISVANE_COMMON_OPTIONS
    -pthread -fstack-protector-strong -ffunction-sections -fdata-sections -gline-tables-only -fdebug-compilation-dir=.)
set(BRISVANE_LANGUAGE_OPTIONS -std=c++23)
set(BRISVANE_WARNINGS
    -Werror -Wall -Wextra -Wconversion -Wno-sign-conversion -Wformat=2 -Wimplicit-fallthrough
    -Wnon-virtual-dtor -Wold-style-cast -Wno-missing-field-initializers)
add_link_options(-pthread LINKER:--gc-sections)

# Test sources are many and run once, so compiling them quickly matters most.
set(BRISVANE_TEST_OPTIMISATION -O0)

if(BRISVANE_SANITIZERS)
    set(BRISVANE_PRODUCT_OPTIMISATION -O1)
    list(APPEND BRISVANE_COMMON_OPTIONS
        -fsanitize=${BRISVANE_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${BRISVANE_SANITIZERS})
else()
    set(BRISVANE_PRODUCT_OPTIMISATION -O2 -D_FORTIFY_SOURCE=2)
    list(APPEND BRISVANE_COMMON_OPTIONS -DNDEBUG)
endif()

if(WIN32)
    list(APPEND BRISVANE_COMMON_OPTIONS -D_WIN32_WINNT=0x0A00 -DWIN32_LEAN_AND_MEAN -DNOMINMAX -DUNICODE -D_UNICODE
        -D__once_proxy=brisvane_once_proxy)  # see windows/call_once.cpp
    # The stack is as large as on Linux, where the limits on nesting are fuzzed.
    add_link_options(LINKER:--dynamicbase,--high-entropy-va,--nxcompat,--no-insert-timestamp,--stack,8388608)
    # In C++23 this libstdc++ defines type_info::operator== both in its header and in its archive. The Linux build
    # still catches duplicates of our own.
    add_link_options(LINKER:--allow-multiple-definition)
else()
    list(APPEND BRISVANE_COMMON_OPTIONS -fPIE -fstack-clash-protection)
    add_link_options(-pie LINKER:-z,relro,-z,now,-z,noexecstack,--as-needed)
endif()

add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${BRISVANE_COMMON_OPTIONS}>" $<$<COMPILE_LANGUAGE:CXX>:${BRISVANE_LANGUAGE_OPTIONS}>)
