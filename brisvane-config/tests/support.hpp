/*
 * Helpers shared by the config tests: they build small inputs and reduce a ConfigResult to a text
 * or a bool that an expectation can compare. `expect_readings` ties them together, running a
 * reader over versioned texts and comparing each `outcome`.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "brisvane/config/error.hpp"
#include "brisvane/config/profile_list.hpp"

namespace brisvane::config {

using Texts = std::vector<std::string>;

inline std::string versioned(std::string_view text) {
    return "format_version = 1\n" + std::string(text);
}

/// The text of the error after the file's name "f", or "ok".
template <class T>
std::string outcome(const ConfigResult<T>& result) {
    if (result) return "ok";
    const std::string text = describe(result.error());
    // Cuts just the three characters of "f: ", the file name that `expect_readings` passes;
    // messages with other paths stay whole.
    return text.starts_with("f: ") ? text.substr(3) : text;
}

// The caller names Variant and T is deduced. A success gives false, so `error()` is not touched
// then.
template <class Variant, class T>
bool fails_with(const ConfigResult<T>& result) {
    return !result && std::holds_alternative<Variant>(result.error().value);
}

inline Texts texts_of(const IssueList& issues) {
    Texts texts;
    for (const Issue& issue : issues) texts.push_back(describe(issue));
    return texts;
}

inline StoredProfile profile_in(std::optional<std::string> folder, std::string name,
                                std::string host = "host") {
    return {.name = std::move(name), .folder = std::move(folder), .host = std::move(host)};
}

/// A text of a file, and the `outcome` of reading it.
struct Reading {
    std::string text;
    std::string outcome;
};

template <class Reader>
void expect_readings(Reader read, const std::vector<Reading>& readings) {
    // The text is printed on failure, since the cases share one line of code.
    for (const Reading& each : readings)
        EXPECT_EQ(outcome(read("f", versioned(each.text))), each.outcome) << each.text;
}

}  // namespace brisvane::config
