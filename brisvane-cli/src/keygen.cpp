/*
 * Creates a key pair from the command line options and prints where it was saved. run_keygen
 * parses the options, lets generate check the comment and the path, ask for the passphrase and
 * make the key, and then reports the result. Every step hands back its error as text, so
 * BRISVANE_TRY can pass it straight up to run_keygen, which prints it and chooses the exit status.
 */
#include "keygen.hpp"

#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "argument_error.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/platform/file_system.hpp"
#include "brisvane/platform/paths.hpp"
#include "brisvane/platform/user_folders.hpp"
#include "brisvane/ssh/keys/keygen_form.hpp"
#include "messages.hpp"
#include "terminal/prompt.hpp"

namespace brisvane::cli {
namespace {

using ssh::KeygenKeyType;

template <class T>
using Outcome = Result<T, std::string>;

constexpr const char* CANCELLED = "cancelled; nothing was written";

// Turns a typed error into its text, so that calls with different error types can be used in
// functions that return an Outcome.
template <class T, class Error>
Outcome<T> described(Result<T, Error> result) {
    return map_error(std::move(result), [](const Error& error) { return describe(error); });
}

// Without a size, ecdsa means 384 and rsa 3072. The messages can read the size because its absence
// has already returned a key type.
Outcome<KeygenKeyType> key_type_of(const std::string& name, const std::optional<std::string>& bits) {
    if (name == "ecdsa") {
        if (!bits || bits == "384") return KeygenKeyType::EcdsaP384;
        if (bits == "256") return KeygenKeyType::EcdsaP256;
        if (bits == "521") return KeygenKeyType::EcdsaP521;
        return fail(fmt::format("invalid size '{}' for ecdsa: expected 384, 256 or 521", *bits));
    }
    if (name == "rsa") {
        if (!bits || bits == "3072") return KeygenKeyType::Rsa3072;
        if (bits == "4096") return KeygenKeyType::Rsa4096;
        return fail(fmt::format("invalid size '{}' for rsa: expected 3072 or 4096", *bits));
    }
    if (name != "ed25519")
        return fail(fmt::format("unknown key type '{}': expected ecdsa, ed25519 or rsa", name));
    if (bits) return fail(fmt::format("invalid size '{}': {} keys have a fixed size", *bits, name));
    return KeygenKeyType::Ed25519;
}

std::string_view display_name(KeygenKeyType type) {
    switch (type) {
        case KeygenKeyType::Ed25519: return "Ed25519";
        case KeygenKeyType::EcdsaP256: return "ECDSA P-256";
        case KeygenKeyType::EcdsaP384: return "ECDSA P-384";
        case KeygenKeyType::EcdsaP521: return "ECDSA P-521";
        case KeygenKeyType::Rsa3072: return "RSA 3072";
        case KeygenKeyType::Rsa4096: return "RSA 4096";
    }
    // Reaching this is undefined behaviour, so a new key type needs a case above.
    std::unreachable();
}

Outcome<Path> wanted_key_file(const KeygenOptions& options) {
    if (!options.file) {
        if (auto usual = ssh::default_key_path(options.type)) return std::move(*usual);
        return fail("the home directory is not known; give the file with -f");
    }
    const Path given = path_from_utf8(*options.file);
    // These are returned as given; a path that starts with the home folder is not expanded here.
    if (platform::is_absolute_path(given) || platform::starts_with_home(given)) return given;
    // Windows would mend a name such as "key." or "nul" while making it absolute, and so hide it from the
    // checks.
    const auto current = platform::absolute_path(".");
    // Only the current folder is normalized, and the given name is joined to it unaltered for
    // check_key_path to judge. With "/home/me/." as the folder, "key" gives "/home/me/key". If the
    // current folder is not known, the path stays relative.
    return current ? (*current / "").lexically_normal() / given : given;
}

template <class Answer>
Outcome<Answer> required(IoResult<std::optional<Answer>> answer) {
    // There are three outcomes: the terminal failed, the user gave no answer and so cancelled, or
    // there is an answer, which may be empty.
    if (!answer) {
        return fail(
            fmt::format("cannot ask for the passphrase on the terminal: {}; use --no-passphrase to save the "
                        "key unencrypted",
                        describe(answer.error())));
    }
    if (!*answer) return fail(CANCELLED);
    return std::move(**answer);
}

/// Nothing when the user confirms that there is to be none.
Outcome<std::optional<Secret>> ask_keygen_passphrase() {
    const Secret first =
        BRISVANE_TRY(required(read_console_prompt("Passphrase (empty for none): ", Echo::Off)));
    const Secret again = BRISVANE_TRY(required(read_console_prompt("Same passphrase again: ", Echo::Off)));
    // One non-empty entry is enough to compare the two, so a passphrase typed only once does not
    // end up as "no passphrase".
    if (!first.empty() || !again.empty())
        return BRISVANE_TRY(described(ssh::check_passphrase_repeat(first, again)));

    const std::string answer =
        BRISVANE_TRY(required(read_console_line("Save the private key without a passphrase? Anyone who can "
                                                "read the file can use the key. [yes/no]: ")));
    // Only "y" and "yes" in lower case agree, with surrounding space ignored. Anything else, an
    // empty line included, cancels before a key is made.
    if (trim(answer) != "y" && trim(answer) != "yes") return fail(CANCELLED);
    return std::nullopt;
}

// The comment and the path are checked before the passphrase is asked for, so nobody types one for
// a request that is bound to fail. The key is generated last.
Outcome<ssh::KeygenOutcome> generate(const KeygenOptions& options) {
    BRISVANE_TRY(described(ssh::check_key_comment(options.comment)));
    const Path wanted = BRISVANE_TRY(wanted_key_file(options));
    const Path file = BRISVANE_TRY(described(ssh::check_key_path(wanted)));
    if (ssh::is_outside_user_profile(file)) {
        print_message(
            "warning: the file is outside your user profile; the private key takes the folder's permissions, "
            "which may let other users of this computer read it");
    }

    ssh::KeygenRequest request{
        .private_key_path = file, .comment = options.comment, .key_type = options.type};
    // With --no-passphrase the request keeps no passphrase and no confirmation is asked for.
    if (options.ask_passphrase) request.passphrase = BRISVANE_TRY(ask_keygen_passphrase());
    print_output(fmt::format("Generating {} key...\n", display_name(options.type)));
    return described(ssh::generate_private_key(request));
}

}  // namespace

Result<KeygenOptions, std::string> parse_keygen_args(Arguments arguments) {
    KeygenOptions options;
    // Together with a missing size this gives P-384, the same as the default in KeygenOptions.
    std::string type = "ecdsa";
    // Kept as text until the loop ends, because -b may come before the -t that decides which sizes
    // are valid.
    std::optional<std::string> bits;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string& argument = *next++;
        // Takes the argument after the current option and moves the loop past it. The value may
        // itself begin with "-", so "-C -x" sets the comment "-x". When an option is repeated, the
        // last value stands.
        const auto value = [&]() -> Parsed<std::string> {
            if (next == arguments.end()) return refuse(DestinationError::MissingValue{argument});
            return *next++;
        };
        if (argument == "--no-passphrase") {
            options.ask_passphrase = false;
        } else if (argument == "-t") {
            type = BRISVANE_TRY(described(value()));
        } else if (argument == "-b") {
            bits = BRISVANE_TRY(described(value()));
        } else if (argument == "-C") {
            options.comment = BRISVANE_TRY(described(value()));
        } else if (argument == "-f") {
            options.file = BRISVANE_TRY(described(value()));
        } else if (argument.starts_with('-')) {
            return fail(describe(DestinationError{DestinationError::UnknownOption{argument}}));
        } else {
            return fail(describe(DestinationError{DestinationError::UnexpectedArgument{argument}}));
        }
    }
    options.type = BRISVANE_TRY(key_type_of(type, bits));
    return options;
}

// Bad options end with the usage status; a failure or a cancelled prompt in generate ends with the
// general failure status.
ExitStatus run_keygen(Arguments arguments) {
    const auto options = parse_keygen_args(arguments);
    if (!options) return print_usage_error(options.error());
    const auto key = generate(*options);
    if (!key) return print_local_failure(key.error());

    print_output(fmt::format("Private key: {} ({})\nPublic key:  {}\nFingerprint: {}\n{}\n",
                             display_path(key->private_key_file),
                             key->encrypted ? "encrypted with the passphrase" : "NOT encrypted",
                             display_path(key->public_key_file), key->fingerprint, key->public_key_line));
    return STATUS_SUCCESS;
}

}  // namespace brisvane::cli
