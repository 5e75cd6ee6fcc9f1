// std::call_once hands its callable to a proxy function through two thread-local variables. MinGW-w64's
// libstdc++ has emulated ones, which clang's native thread-local storage cannot reach, so here are native
// ones and a proxy for them; compiler.cmake gives the proxy a name of its own. Emulating throughout is no way
// out: the emulation frees a thread's variables before their destructors run.

#include <mutex>

__thread void* std::__once_callable;
__thread void (*std::__once_call)();

extern "C" void __once_proxy() {  // NOLINT(readability-identifier-naming)
    std::__once_call();
}
