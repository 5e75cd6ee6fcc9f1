/*
 * Provides the built-in colour schemes, looks schemes up by name and checks the user's own. Lookup
 * tries the built-ins first and then the configured list, and the active scheme falls back to the
 * first built-in. The checks keep user names distinct from the built-ins and from each other, so
 * that a lookup has one answer.
 */
#include <unordered_set>

#include "brisvane/base/text.hpp"
#include "color_scheme_schema.hpp"

namespace brisvane::config {
namespace {

// Each cast keeps the low 8 bits of the shifted number: 0x4477cc gives 0x44, 0x77 and 0xcc.
constexpr Rgb rgb(std::uint32_t packed) {
    return {static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
            static_cast<std::uint8_t>(packed)};
}

ColorScheme make_scheme(std::string name, std::uint32_t foreground, std::uint32_t background,
                        const std::array<std::uint32_t, 16>& ansi) {
    ColorScheme scheme{std::move(name), rgb(foreground), rgb(background), rgb(foreground)};
    std::ranges::transform(ansi, scheme.ansi.begin(), rgb);
    return scheme;
}

// The pointer refers into the caller's list and is valid only until that list changes or goes
// away. The match is exact, letter case included.
const ColorScheme* find_named(std::span<const ColorScheme> schemes, std::string_view name) {
    const auto found = std::ranges::find(schemes, name, &ColorScheme::name);
    return found == schemes.end() ? nullptr : &*found;
}

}  // namespace

std::span<const ColorScheme> builtin_color_schemes() {
    // Built once and kept for the whole run, so pointers into it stay valid. The first entry is
    // the fallback of active_color_scheme, and names must be lower case because
    // check_color_schemes looks them up in that form.
    static const std::array schemes{
        make_scheme("default", 0xd8d8d8, 0x1c1c1c,
                    {0x1c1c1c, 0xcc4444, 0x55aa44, 0xccaa33, 0x4477cc, 0xaa55aa, 0x44aaaa, 0xc0c0c0,  //
                     0x666666, 0xff6666, 0x77dd66, 0xffdd55, 0x6699ff, 0xdd77dd, 0x66dddd, 0xffffff}),
        make_scheme("light", 0x1f1f1f, 0xfafafa,
                    {0x1f1f1f, 0xb3261e, 0x2e7d32, 0x8d6e00, 0x1d5fb8, 0x9c27b0, 0x00796b, 0x6f6f6f,  //
                     0x595959, 0xd32f2f, 0x388e3c, 0xa67c00, 0x1e88e5, 0xab47bc, 0x0097a7, 0x8c8c8c}),
    };
    return schemes;
}

const ColorScheme* find_color_scheme(const ColorConfig& colors, std::string_view name) {
    const ColorScheme* builtin = find_named(builtin_color_schemes(), name);
    return builtin != nullptr ? builtin : find_named(colors.schemes, name);
}

// Yields a scheme for any name, even an unknown one. The reference may point into `colors`, so it
// must not outlive it.
const ColorScheme& active_color_scheme(const ColorConfig& colors) {
    const ColorScheme* named = find_color_scheme(colors, colors.scheme);
    return named != nullptr ? *named : builtin_color_schemes().front();
}

void check_color_schemes(IssueList& issues, const KeyPath& path, const std::vector<ColorScheme>& schemes) {
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        check_record(issues, path[i], schemes[i]);
        std::string name = to_lower(schemes[i].name);
        // "Light" becomes "light" and is reported as built in. Of "Sea" and "sea", the second is
        // the duplicate, because insert fails for it.
        if (find_named(builtin_color_schemes(), name) != nullptr) {
            push_issue(issues, path[i] / key_of(&ColorScheme::name), IssueKind::BuiltInSchemeName);
        } else if (!names.insert(std::move(name)).second) {
            push_issue(issues, path[i] / key_of(&ColorScheme::name), IssueKind::DuplicateSchemeName);
        }
    }
}

void check_record(IssueList& issues, const KeyPath& path, const ColorConfig& colors) {
    check_fields(issues, path, colors, &ColorConfig::scheme);
    // An empty name has already been reported by the check before, so it is not called unknown as
    // well.
    if (!colors.scheme.empty() && find_color_scheme(colors, colors.scheme) == nullptr) {
        push_issue(issues, path / key_of(&ColorConfig::scheme), IssueKind::UnknownColorScheme);
    }
    check_fields(issues, path, colors, &ColorConfig::schemes);
}

}  // namespace brisvane::config
