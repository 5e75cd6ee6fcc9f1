#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>
#include <gtest/gtest.h>

#include "brisvane/platform/user_folders.hpp"

namespace brisvane::cli {
namespace {

/// The version resource of a program, read through the calls that Explorer makes.
class VersionResource {
public:
    explicit VersionResource(const Path& program) {
        DWORD unused = 0;
        data_.resize(::GetFileVersionInfoSizeW(program.c_str(), &unused));
        const auto size = static_cast<DWORD>(data_.size());
        if (!data_.empty() && ::GetFileVersionInfoW(program.c_str(), 0, size, data_.data()) == 0)
            data_.clear();
    }

    /// Such as "0.1.0.0", for the file and for the product.
    [[nodiscard]] std::pair<std::string, std::string> numbers() const {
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
        const auto* value = static_cast<const wchar_t*>(
            find(fmt::format(L"\\StringFileInfo\\{:04x}{:04x}\\{}", language[0], language[1], name)));
        return value == nullptr ? std::wstring() : value;
    }

private:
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

TEST(Windows, EachProgramTellsExplorerWhatItIsAndItsVersion) {
    const std::string version = BRISVANE_VERSION;
    const std::wstring wide_version(version.begin(), version.end());
    for (const auto& [program, description] : {
             std::pair<std::wstring, std::wstring>{L"brisvane-app", L"brisvane SSH and Telnet terminal"},
             {L"brisvane-cli", L"brisvane SSH and Telnet console client"},
         }) {
        const VersionResource resource(platform::program_dir().value() / (program + L".exe"));
        EXPECT_EQ(resource.numbers(), std::pair(version + ".0", version + ".0"));
        EXPECT_EQ(resource.text(L"FileDescription"), description);
        EXPECT_EQ(resource.text(L"ProductName"), L"brisvane");
        EXPECT_EQ(resource.text(L"ProductVersion"), wide_version);
        EXPECT_EQ(resource.text(L"FileVersion"), wide_version);
        EXPECT_EQ(resource.text(L"OriginalFilename"), program + L".exe");
    }
}

}  // namespace
}  // namespace brisvane::cli
