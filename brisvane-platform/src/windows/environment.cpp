/*
 * Asks Windows for environment variables, the command line, the interface language and the
 * program's path through its wide-character calls; text that cannot be converted counts as absent
 * or, for arguments, as an error.
 */
#include "brisvane/platform/environment.hpp"

#include <windows.h>

#include <shellapi.h>

#include "brisvane/base/scope_exit.hpp"
#include "input_checks.hpp"
#include "windows/system.hpp"

namespace brisvane::platform {

std::optional<std::string> environment_variable(std::string_view name) {
    const std::wstring wide_name = to_wide(name);
    const auto value = read_wide_text(
        [&](wchar_t* text, DWORD size) { return ::GetEnvironmentVariableW(wide_name.c_str(), text, size); });
    return value ? from_wide(*value) : std::nullopt;
}

// The narrow argv may have lost characters to the process's code page, so the wide command line is
// split anew.
IoResult<std::vector<std::string>> command_line_arguments(int /*argc*/, const char* const* /*argv*/) {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    const ScopeExit free_words([&] { ::LocalFree(static_cast<void*>(words)); });

    std::vector<std::string> arguments;
    // Word 0 is the program's name.
    for (int i = 1; i < count; ++i) {
        auto argument = from_wide(words[i]);
        if (!argument) return fail(argument_not_unicode());
        arguments.push_back(std::move(*argument));
    }
    return arguments;
}

std::optional<std::string> system_ui_language() {
    ULONG count = 0;
    ULONG size = 0;
    if (::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) == 0) return std::nullopt;
    std::wstring names(size, L'\0');
    if (::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size) == 0 || count == 0) {
        return std::nullopt;
    }
    // The names are separated by NULs, so "en-GB", NUL, "en-US" gives "en-GB", the user's first
    // choice.
    return from_wide(names.substr(0, names.find(L'\0')));
}

std::optional<Path> program_path() {
    constexpr DWORD LONGEST_PATH = 32768;
    std::wstring path(LONGEST_PATH, L'\0');
    // The call returns the length written, or 0 on failure, which leaves the path empty.
    path.resize(::GetModuleFileNameW(nullptr, path.data(), LONGEST_PATH));
    if (path.empty()) return std::nullopt;
    return Path(path);
}

bool is_windows() {
    return true;
}

}  // namespace brisvane::platform
