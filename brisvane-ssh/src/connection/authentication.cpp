/*
 * Logs a user in over a transport by working through the configured methods. `run` repeats passes
 * of `try_methods`; a pass stops at the first method that brings full or partial success, and a
 * pass without either ends the login with the collected attempts as its error. The queues,
 * counters and flags of the class outlive a pass, so a later stage goes on with what earlier ones
 * left. Outcomes of a method travel as `Progress`, while a broken dialogue travels as `SshError`
 * and ends the login at once.
 */
#include "connection/authentication.hpp"

#include <deque>
#include <functional>
#include <set>
#include <utility>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/sanitize.hpp"
#include "brisvane/platform/agent_pipe.hpp"
#include "brisvane/platform/user_folders.hpp"
#include "connection/agent.hpp"
#include "connection/auth_dialogue.hpp"

namespace brisvane::ssh {

namespace {

constexpr unsigned MAX_PASSPHRASE_ATTEMPTS = 3;
constexpr unsigned MAX_PASSWORD_ATTEMPTS = 3;
// Holds for the whole login, not for one stage.
constexpr unsigned MAX_INTERACTIVE_ROUNDS = 16;
constexpr std::uint32_t MAX_PROMPTS = 100;
constexpr std::chrono::seconds AGENT_LIST_TIME_LIMIT{5};

// `None` hands over to the next method, `Partial` starts a new pass, and `Complete` ends the
// login.
enum class Progress : std::uint8_t { None, Partial, Complete };
using Step = Task<SshResult<Progress>>;

/// A key, wherever its private half is.
struct Identity {
    AuthMethod method;
    std::optional<std::string> detail;
    std::string type;
    Bytes blob;
    // Lets `try_identity` treat agent keys and file keys alike. The agent's version holds
    // references into one turn of the loop in `try_agent_keys`, so an identity must not outlive
    // that turn.
    std::function<Task<Result<Bytes, AuthSkipReason>>(std::string algorithm, Bytes data)> sign;
};

Task<Result<Bytes, AuthSkipReason>> sign_with_key(PrivateKey key, std::string algorithm, Bytes data) {
    // `[=]` gives the blocking work its own copies of the key, the algorithm and the data.
    // Whatever the failure was, it is reported as `CannotSign`.
    auto signature = co_await run_blocking([=] { return key.sign(algorithm, data); });
    if (!signature)
        co_return fail(
            AuthSkipReason{AuthSkipReason::UnusableKey{AuthSkipReason::UnusableKey::Why::CannotSign}});
    co_return std::move(*signature);
}

// The single reads are not checked one by one: `ok` at the end tells whether they all succeeded.
// Braced initializers are evaluated left to right, which keeps the reads in the order of the
// fields.
SshResult<InteractiveQuestions> parse_questions(ByteView body) {
    ByteReader reader(body);
    InteractiveQuestions questions{sanitize_remote_line(reader.string()),
                                   sanitize_remote_text(reader.string())};
    reader.string();  // the language
    const std::uint32_t count = reader.u32();
    // Has to come before the loop, which runs `count` times even if the body is too short. With
    // the check, a false count costs at most 100 turns before `ok` reports it.
    if (count > MAX_PROMPTS) return bad_message(MessageType::AuthContinue);
    while (questions.prompts.size() < count)
        questions.prompts.push_back({sanitize_remote_line(reader.string()), reader.u8() != 0});
    if (!reader.ok()) return bad_message(MessageType::AuthContinue);
    return questions;
}

class Authenticator {
public:
    Authenticator(Transport& transport, const SshConnectConfig& config, Prompter& prompter)
        : dialogue_(transport, config, prompter),
          config_(config),
          prompter_(prompter),
          agent_(config.agent_address ? config.agent_address : platform::agent_address()),
          key_files_(config.key_files.begin(), config.key_files.end()) {}

    Task<SshResult<void>> run() {
        const AuthReply first = BRISVANE_CO_TRY(co_await dialogue_.begin());
        // Any first reply but `Accepted` counts as `Partial`, so that the first pass runs: a
        // refusal here is the normal answer and brings the list of allowed methods.
        Progress progress = first.kind == AuthReply::Kind::Accepted ? Progress::Complete : Progress::Partial;
        while (progress == Progress::Partial) progress = BRISVANE_CO_TRY(co_await try_methods());
        if (progress == Progress::Complete) co_return {};
        co_return fail(SshError{SshError::AuthenticationFailed{std::move(attempts_)}});
    }

private:
    // Runs one pass. Suppose Password is configured before PublicKey and the server first allows
    // only keys: Password is recorded as not allowed, and a key brings `Partial`. The next pass
    // drops that record, and Password gets its turn if the server now allows it.
    Step try_methods() {
        // What the server did not allow at the last stage it may want now.
        std::erase_if(attempts_,
                      [&](const AuthAttempt& attempt) { return !started_.contains(attempt.method); });
        for (const AuthMethod method : config_.auth_methods) {
            if (!dialogue_.allows(method)) {
                // A method that was started earlier keeps the records of what happened then, and
                // gets no second one for not being allowed now.
                if (!started_.contains(method))
                    record(method, {}, AuthSkipReason{AuthSkipReason::NotAllowedByServer{}});
                continue;
            }
            const Progress progress = BRISVANE_CO_TRY(co_await try_method(method));
            // Partial success ends the pass too, so the next stage begins again with the first
            // configured method and the server's new list.
            if (progress != Progress::None) co_return progress;
        }
        co_return Progress::None;
    }

    Step try_method(AuthMethod method) {
        // True once per login, not per stage. The agent's keys are therefore fetched once, and the
        // password method runs in one stage only.
        const bool first_time = started_.insert(method).second;
        switch (method) {
            case AuthMethod::Agent:
                if (first_time) co_await fetch_agent_keys();
                co_return co_await try_agent_keys();
            case AuthMethod::PublicKey: co_return co_await try_key_files();
            case AuthMethod::KeyboardInteractive: co_return co_await try_keyboard_interactive();
            case AuthMethod::Password: co_return first_time ? co_await try_password() : Progress::None;
        }
        // Each case above returns. A method added to the enum needs a case here, since reaching
        // this line is undefined behaviour.
        std::unreachable();
    }

    Task<> fetch_agent_keys() {
        if (!agent_) {
            // The queue of keys stays empty on this path and on a failed listing, so
            // `try_agent_keys` then returns `None` without touching `agent_`.
            record(AuthMethod::Agent, {}, AuthSkipReason{AuthSkipReason::NoAgent{}});
            co_return;
        }
        // The shorter limit wins: a connect limit of 3 seconds gives 3 seconds, one of 30 gives 5.
        const auto keys = co_await list_agent_keys(
            *agent_, std::min<Duration>(AGENT_LIST_TIME_LIMIT, config_.connect_time_limit));
        if (keys) {
            agent_keys_.assign(keys->begin(), keys->end());
        } else {
            record(AuthMethod::Agent, {}, keys.error());
        }
    }

    Step try_agent_keys() {
        // The server's list is looked at again before each key, because a refusal can change it.
        // Keys that are left stay queued for a later stage.
        while (!agent_keys_.empty() && dialogue_.allows(AuthMethod::Agent)) {
            const AgentKey key = std::move(agent_keys_.front());
            // The key leaves the queue before it is tried, so a stage that follows a partial
            // success does not offer it again.
            agent_keys_.pop_front();
            // Captures `key` by reference, which holds because `try_identity` is awaited within
            // this turn of the loop.
            const auto sign = [&](std::string algorithm, Bytes data) {
                return sign_with_agent(*agent_, key.blob, std::move(algorithm), std::move(data),
                                       HUMAN_TIME_LIMIT);
            };
            const Identity identity{AuthMethod::Agent,
                                    key.comment.empty() ? std::nullopt : std::optional(key.comment), key.type,
                                    key.blob, sign};
            const Progress progress = BRISVANE_CO_TRY(co_await try_identity(identity));
            if (progress != Progress::None) co_return progress;
        }
        co_return Progress::None;
    }

    Step try_key_files() {
        // Looks at the configuration and not at the queue, which is also empty once all files have
        // been tried. The exchange keeps later stages from recording the same thing again.
        if (config_.key_files.empty() && !std::exchange(no_key_file_told_, true)) {
            std::vector<std::string> sought;
            for (const Path& path : config_.key_files_sought) sought.push_back(display_path(path));
            record(AuthMethod::PublicKey, {}, AuthSkipReason{AuthSkipReason::NoKeyFile{std::move(sought)}});
        }
        while (!key_files_.empty() && dialogue_.allows(AuthMethod::PublicKey)) {
            const Path path = std::move(key_files_.front());
            key_files_.pop_front();
            const auto key = co_await load_key(path);
            if (!key) {
                record(AuthMethod::PublicKey, display_path(path), key.error());
                // A file that cannot be used costs only itself, and the next one follows.
                continue;
            }
            const PublicKey& public_key = key->public_key();
            // The bound copy of the private key makes this callback independent of `key`; the
            // algorithm and the data are supplied at the call.
            const Identity identity{AuthMethod::PublicKey, display_path(path), std::string(public_key.type()),
                                    to_bytes(public_key.blob()), std::bind_front(sign_with_key, *key)};
            const Progress progress = BRISVANE_CO_TRY(co_await try_identity(identity));
            if (progress != Progress::None) co_return progress;
        }
        co_return Progress::None;
    }

    // Gives an unencrypted key at once and asks for a passphrase otherwise. The error is an
    // attempt's outcome, so the caller can record a cancelled prompt and an unusable file in the
    // same way.
    Task<Result<PrivateKey, AuthAttempt::Outcome>> load_key(const Path& path) {
        const auto loaded =
            co_await run_blocking([path] { return load_private_key_file(platform::expand_home_path(path)); });
        if (!loaded) co_return fail(AuthSkipReason{loaded.error()});
        if (const auto* plain = std::get_if<PrivateKey>(&*loaded)) co_return *plain;

        for (unsigned attempt = 1;; ++attempt) {
            auto passphrase = co_await prompter_.ask_passphrase(path, attempt);
            if (!passphrase) co_return fail(AuthAttempt::Cancelled{});
            // The passphrase moves into the blocking work, so no copy stays in this loop while the
            // next one is asked for.
            auto key = co_await run_blocking(
                [encrypted = std::get<EncryptedKey>(*loaded), secret = std::move(*passphrase)] {
                    return decrypt_private_key(encrypted, secret);
                });
            if (key) co_return std::move(*key);
            const bool wrong = std::holds_alternative<KeyFileError::WrongPassphrase>(key.error().value);
            // Only a wrong passphrase is worth another question. The third wrong one ends the loop
            // with that error, and any other error ends it at the first attempt.
            if (!wrong || attempt == MAX_PASSPHRASE_ATTEMPTS) co_return fail(AuthSkipReason{key.error()});
        }
    }

    Step try_identity(const Identity& identity) {
        const auto algorithm = dialogue_.signature_algorithm(identity.type);
        if (!algorithm) co_return record(identity.method, identity.detail, algorithm.error());

        // An agent may trouble the user for a signature, so it is asked only for a key that the server would
        // take.
        if (identity.method == AuthMethod::Agent) {
            // The flag `false` marks a request without a signature. `Continue` says that the
            // server would take the key; other replies are final for this key and go to
            // `conclude`.
            const AuthReply reply = BRISVANE_CO_TRY(co_await dialogue_.request(
                "publickey", fields(false, *algorithm, identity.blob), config_.connect_time_limit));
            if (reply.kind != AuthReply::Kind::Continue)
                co_return conclude(reply, identity.method, identity.detail);
        }

        // The signature covers these arguments as they stand here, so it must be made before it is
        // appended to the same bytes.
        SecretBytes arguments = fields(true, *algorithm, identity.blob);
        const auto signature = co_await identity.sign(*algorithm, dialogue_.data_to_sign(arguments));
        // A failed signature counts against this key alone: it is recorded, and the caller goes on
        // to the next.
        if (!signature) co_return record(identity.method, identity.detail, signature.error());
        ByteWriter(arguments).blob(*signature);
        const AuthReply reply =
            BRISVANE_CO_TRY(co_await dialogue_.request("publickey", std::move(arguments), HUMAN_TIME_LIMIT));
        co_return conclude(reply, identity.method, identity.detail);
    }

    Step try_keyboard_interactive() {
        if (interactive_failed_) co_return Progress::None;
        const Progress progress = BRISVANE_CO_TRY(co_await answer_questions());
        // After a failure the method is not tried again at later stages. After a partial success
        // it may be, within the rounds that are left.
        interactive_failed_ = progress == Progress::None;
        co_return progress;
    }

    Step answer_questions() {
        constexpr AuthMethod METHOD = AuthMethod::KeyboardInteractive;
        AuthReply reply = BRISVANE_CO_TRY(
            co_await dialogue_.request("keyboard-interactive", fields("", ""), HUMAN_TIME_LIMIT));
        while (reply.kind != AuthReply::Kind::Accepted) {
            // Replies other than `Accepted` count, over all stages together. Sixteen pass, and the
            // seventeenth ends the method as `TooManyRounds`.
            if (++interactive_rounds_ > MAX_INTERACTIVE_ROUNDS)
                co_return record(METHOD, {}, AuthSkipReason{AuthSkipReason::TooManyRounds{}});
            if (reply.kind != AuthReply::Kind::Continue) break;

            InteractiveQuestions questions = BRISVANE_CO_TRY(parse_questions(reply.body));
            // Taken now because `questions` is moved into the prompter below.
            const std::size_t count = questions.prompts.size();
            // Starts as an empty list rather than as no value, so a message without prompts is
            // answered with zero answers and without troubling the user.
            std::optional<std::vector<Secret>> answers(std::in_place);
            if (count > 0) answers = co_await prompter_.ask_keyboard_interactive(std::move(questions));
            if (!answers) co_return record(METHOD, {}, AuthAttempt::Cancelled{});
            if (answers->size() != count) {
                co_return fail(SshError{SshError::Internal{
                    "the keyboard-interactive answer count does not match the questions"}});
            }
            // The answers are destroyed before the wait for the server, which can be long.
            // `answer` must therefore be done with its reference when it returns the task.
            auto next = dialogue_.answer(*answers);
            answers.reset();
            reply = BRISVANE_CO_TRY(co_await std::move(next));
        }
        co_return conclude(reply, METHOD, {});
    }

    Step try_password() {
        constexpr AuthMethod METHOD = AuthMethod::Password;
        // The list is checked before each attempt, so the user is not asked again once the server
        // has stopped allowing passwords.
        for (unsigned attempt = 1; attempt <= MAX_PASSWORD_ATTEMPTS && dialogue_.allows(METHOD); ++attempt) {
            auto password = co_await prompter_.ask_password(config_.user, config_.host, attempt);
            if (!password) co_return record(METHOD, {}, AuthAttempt::Cancelled{});
            // `fields` has put the password into the request's own `SecretBytes` before the reset,
            // so the prompt's copy need not last through the wait.
            auto next = dialogue_.request("password", fields(false, password->expose()), HUMAN_TIME_LIMIT);
            password.reset();
            const AuthReply reply = BRISVANE_CO_TRY(co_await std::move(next));
            const Progress progress = conclude(reply, METHOD, {});
            if (progress != Progress::None) co_return progress;
        }
        co_return Progress::None;
    }

    // `Continue` counts as a rejection here, so a caller that can go on with such a reply must
    // handle it first.
    Progress conclude(const AuthReply& reply, AuthMethod method, std::optional<std::string> detail) {
        if (reply.kind == AuthReply::Kind::Accepted) return Progress::Complete;
        if (reply.kind == AuthReply::Kind::Partial) return Progress::Partial;
        return record(method, std::move(detail), AuthAttempt::Rejected{});
    }

    // Gives `None` so that a caller can note an outcome and give up on the method or key in one
    // `co_return`.
    Progress record(AuthMethod method, std::optional<std::string> detail, AuthAttempt::Outcome outcome) {
        attempts_.push_back({method, std::move(detail), std::move(outcome)});
        return Progress::None;
    }

    AuthDialogue dialogue_;
    const SshConnectConfig& config_;
    Prompter& prompter_;
    std::optional<Path> agent_;

    // Every stage uses up a key, the password or a round, so a server cannot ask for stages without end.
    std::deque<AgentKey> agent_keys_;
    // Starts as a copy of the configured files, which itself stays unchanged.
    std::deque<Path> key_files_;
    unsigned interactive_rounds_ = 0;
    bool interactive_failed_ = false;
    bool no_key_file_told_ = false;
    // Methods tried at any stage; nothing is taken out again.
    std::set<AuthMethod> started_;

    std::vector<AuthAttempt> attempts_;
};

}  // namespace

Task<SshResult<void>> authenticate(Transport& transport, const SshConnectConfig& config, Prompter& prompter) {
    // Lives in this coroutine's frame, so it outlasts the tasks of `run` that point into it.
    Authenticator authenticator(transport, config, prompter);
    co_return co_await authenticator.run();
}

}  // namespace brisvane::ssh
