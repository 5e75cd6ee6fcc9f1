/*
 * Fills a buffer with the system's random bytes, through `ProcessPrng` where it can be found, and
 * otherwise piece by piece through `BCryptGenRandom`.
 */
#include "brisvane/platform/random.hpp"

#include <windows.h>

#include <algorithm>

#include <bcrypt.h>

namespace brisvane::platform {
namespace {

using ProcessPrng = BOOL(WINAPI*)(BYTE*, SIZE_T);

// There is no import library for it, and Wine 8 lacks it.
ProcessPrng find_process_prng() {
    HMODULE library = ::LoadLibraryExW(L"bcryptprimitives.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library == nullptr) return nullptr;
    return reinterpret_cast<ProcessPrng>(reinterpret_cast<void*>(::GetProcAddress(library, "ProcessPrng")));
}

}  // namespace

IoResult<void> fill_random(MutableByteView buffer) {
    // Looked up once, on the first call; the library is never unloaded, so the pointer stays
    // valid.
    static const ProcessPrng process_prng = find_process_prng();
    if (process_prng != nullptr && process_prng(buffer.data(), buffer.size()) != 0) return {};

    while (!buffer.empty()) {
        // The size parameter is 32 bits wide, so 3221225472 bytes take two rounds, of 2147483647
        // and 1073741825.
        const auto count = static_cast<ULONG>(std::min<std::size_t>(buffer.size(), MAXLONG));
        if (::BCryptGenRandom(nullptr, buffer.data(), count, BCRYPT_USE_SYSTEM_PREFERRED_RNG) < 0) {
            return fail(IoError{IoErrorKind::Other, std::string(NO_RANDOM_BYTES_TEXT)});
        }
        buffer = buffer.subspan(count);
    }
    return {};
}

}  // namespace brisvane::platform
