// A `ScriptedServer` for the end-to-end tests. Its arguments are NAME=VALUE settings of the script. It prints
// its port and its known_hosts line. For each line of its input it prints its log and an empty line; it ends
// with its input.

#include <iostream>
#include <map>

#include "brisvane/base/text.hpp"
#include "brisvane/platform/environment.hpp"
#include "brisvane/ssh/testing/scripted_server.hpp"

namespace {

using brisvane::ssh::ServerScript;

// There is no word for `Never`, which is what a script starts with. An unknown word leaves the
// script unchanged.
bool set_silence(ServerScript& script, const std::string& value) {
    const std::map<std::string, ServerScript::Silence> moments{
        {"from-the-start", ServerScript::Silence::FromTheStart},
        {"after-handshake", ServerScript::Silence::AfterHandshake},
        {"after-login", ServerScript::Silence::AfterLogin}};
    if (!moments.contains(value)) return false;
    script.silence = moments.at(value);
    return true;
}

/// "round=NAME|INSTRUCTION" begins a round; "secret=TEXT|ANSWER" and "question=TEXT|ANSWER" add to it.
bool add_to_rounds(ServerScript& script, const std::string& name, const std::string& value) {
    // The bar separates exactly two parts, so neither text can contain one: "a|b|c" is refused.
    const auto parts = brisvane::split(value, '|');
    if (parts.size() != 2) return false;
    if (name == "round") {
        script.rounds.push_back({std::string(parts[0]), std::string(parts[1]), {}});
        return true;
    }
    // Questions go to the latest round, so the order of the arguments matters and a question
    // before the first round is refused.
    if (script.rounds.empty() || (name != "secret" && name != "question")) return false;
    script.rounds.back().questions.push_back(
        {std::string(parts[0]), std::string(parts[1]), name == "question"});
    return true;
}

bool apply_setting(ServerScript& script, const std::string& setting) {
    // Only the first equals sign separates, so "banner=a=b" sets the banner to "a=b".
    const std::size_t equals = setting.find('=');
    if (equals == std::string::npos) return false;
    const std::string name = setting.substr(0, equals);
    const std::string value = setting.substr(equals + 1);

    // The pointers lead into `script`, so the assignment below changes the script itself.
    const std::map<std::string, std::string*> texts{{"key_exchanges", &script.key_exchanges},
                                                    {"ciphers", &script.ciphers},
                                                    {"banner", &script.banner},
                                                    {"refused_request", &script.refused_request},
                                                    {"unanswered_request", &script.unanswered_request},
                                                    {"early_output", &script.early_output}};
    if (texts.contains(name)) {
        *texts.at(name) = value;
    } else if (name == "password") {
        script.password = value;
    } else if (name == "early_noise") {
        const auto count = brisvane::parse_integer<unsigned>(value);
        if (!count) return false;
        script.early_noise = *count;
    } else {
        // A name that nothing above knows ends up in `add_to_rounds`, which refuses it.
        return name == "silence" ? set_silence(script, value) : add_to_rounds(script, name, value);
    }
    return true;
}

}  // namespace

// Settings are applied in the order given, and the first bad one ends the program with 2 before a
// server is started.
int main(int argc, char** argv) {
    const auto settings = brisvane::platform::command_line_arguments(argc, argv).value();
    ServerScript script;
    for (const std::string& setting : settings) {
        if (apply_setting(script, setting)) continue;
        std::cerr << "not a setting: " << setting << '\n';
        return 2;
    }
    const brisvane::ssh::ScriptedServer server(std::move(script));
    // Flushed at once, because a test that reads this through a pipe waits for the port before it
    // connects.
    std::cout << server.port() << '\n' << server.known_hosts() << std::flush;
    // Each answer is the whole log from the start, not just what is new. Log lines end with a line
    // feed, so the extra one makes the empty line that tells the reader where the answer stops.
    for (std::string line; std::getline(std::cin, line);) std::cout << server.log() << '\n' << std::flush;
}
