/*
 * Checks the version details that Windows shows for the two programs and the libssh DLL, against
 * the version macros of the build. VersionResource loads a file's resource once and answers from
 * that copy. The files are looked for in the program folder, so they have to be there when the
 * test runs.
 */
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>
#include <gtest/gtest.h>
#include <libssh/libssh_version.h>

#include "brisvane/platform/user_folders.hpp"

namespace brisvane::cli {
namespace {

/// The version resource of a program or DLL, read through the calls that Explorer makes.
class VersionResource {
public:
    // A file without a readable resource leaves the data empty, and the lookups then give empty
    // results instead of failing.
    explicit VersionResource(const Path& program) {
        DWORD unused = 0;
        data_.resize(::GetFileVersionInfoSizeW(program.c_str(), &unused));
        const auto size = static_cast<DWORD>(data_.size());
        if (!data_.empty() && ::GetFileVersionInfoW(program.c_str(), 0, size, data_.data()) == 0)
            data_.clear();
    }

    /// Such as "0.1.0.0", for the file and for the product.
    [[nodiscard]] std::pair<std::string, std::string> numbers() const {
        // The path "\\" names the fixed block at the root of the resource, which holds the numbers
        // in binary form.
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(find(L"\\"));
        if (fixed == nullptr || fixed->dwSignature != VS_FFI_SIGNATURE) return {};
        const auto spell = [](DWORD high, DWORD low) {
            return fmt::format("{}.{}.{}.{}", HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low));
        };
        return {spell(fixed->dwFileVersionMS, fixed->dwFileVersionLS),
                spell(fixed->dwProductVersionMS, fixed->dwProductVersionLS)};
    }

    /// A text in the first language that the resource names.
    [[nodiscard]] std::wstring text(std::wstring_view name) const {
        const auto* language = static_cast<const WORD*>(find(L"\\VarFileInfo\\Translation"));
        if (language == nullptr) return {};
        // The texts sit under a key made of language and code page, four hex digits each: 0x0409
        // and 0x04B0 give "040904b0".
        const auto* value = static_cast<const wchar_t*>(
            find(fmt::format(L"\\StringFileInfo\\{:04x}{:04x}\\{}", language[0], language[1], name)));
        return value == nullptr ? std::wstring() : value;
    }

private:
    // The result points into data_, so it holds no longer than this object. A missing entry and
    // one of length zero both give null.
    [[nodiscard]] const void* find(const std::wstring& path) const {
        void* found = nullptr;
        UINT length = 0;
        if (data_.empty() || ::VerQueryValueW(data_.data(), path.c_str(), &found, &length) == 0 ||
            length == 0)
            return nullptr;
        return found;
    }

    std::vector<std::byte> data_;
};

TEST(Windows, EachProgramAndLibsshTellExplorerWhatTheyAreAndTheirVersion) {
    const std::string version = BRISVANE_VERSION;
    const std::string libssh =
        fmt::format("{}.{}.{}", LIBSSH_VERSION_MAJOR, LIBSSH_VERSION_MINOR, LIBSSH_VERSION_MICRO);
    // Widens byte by byte, which is right for ASCII only, so the expected texts have to stay
    // within it.
    const auto wide = [](const std::string& text) { return std::wstring(text.begin(), text.end()); };
    struct File {
        std::string name, description, version;
    };
    for (const auto& file : {
             File{"brisvane-app.exe", "brisvane SSH and Telnet terminal", version},
             File{"brisvane-cli.exe", "brisvane SSH and Telnet console client", version},
             File{"libssh.dll", "libssh, with brisvane's additions", libssh},
         }) {
        SCOPED_TRACE(file.name);
        const VersionResource resource(platform::program_dir().value() / wide(file.name));
        // The DLL has libssh's number as its file version but brisvane's as its product version.
        // The resource has four parts, hence the added ".0".
        EXPECT_EQ(resource.numbers(), std::pair(file.version + ".0", version + ".0"));
        EXPECT_EQ(resource.text(L"FileDescription"), wide(file.description));
        EXPECT_EQ(resource.text(L"FileVersion"), wide(file.version));
        EXPECT_EQ(resource.text(L"ProductName"), L"brisvane");
        EXPECT_EQ(resource.text(L"ProductVersion"), wide(version));
        EXPECT_EQ(resource.text(L"OriginalFilename"), wide(file.name));
    }
}

}  // namespace
}  // namespace brisvane::cli
