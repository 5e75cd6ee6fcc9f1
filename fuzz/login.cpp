// Whatever a server says while the user logs in, and however the user answers, the login asks the user no
// more often than its limits allow, shows only sanitised text, and ends.
//
// The input is a list of steps, each a byte and its arguments. By the byte's lowest bit: 0 is a message (its
// type as a byte, its length in 32 bits, its body), 1 the user's answer to what is being asked: the
// answer's length as a byte and the answer, or a cancel when the second bit is set.

#include <filesystem>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "brisvane/base/async/runtime.hpp"
#include "brisvane/base/async/strand.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/ssh/keys/key_file.hpp"
#include "brisvane/ssh/keys/keygen.hpp"
#include "connection/authentication.hpp"
#include "stand_in.hpp"

namespace brisvane::ssh {
namespace {

// The limits that the login keeps to.
constexpr unsigned MAX_PASSWORD_PROMPTS = 3;
constexpr unsigned MAX_INTERACTIVE_PROMPTS = 16;
constexpr unsigned MAX_BANNERS = 16;
constexpr std::size_t MAX_QUESTIONS = 100;

void check_shown(std::string_view text, bool lines, std::string_view what) {
    if (!stand_in::is_safe_to_show(text, lines)) fatal(std::string(what) + " is shown unsanitised");
}

/// The user's agent, holding one key, so that the login offers the key before it signs and meets the
/// server's answer to the offer. It is the user's own program and not the server, so it answers plainly.
class Agent {
public:
    Agent(const std::filesystem::path& address, PrivateKey key)
        : key_(std::move(key)), listener_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un local{};
        local.sun_family = AF_UNIX;
        const std::string path = address.string();
        if (listener_ < 0 || path.size() >= sizeof(local.sun_path)) fatal("cannot make the agent's socket");
        std::ranges::copy(path, std::begin(local.sun_path));
        if (bind(listener_, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0 ||
            listen(listener_, SOMAXCONN) != 0)
            fatal("cannot listen as the agent");
        std::thread([this] { serve(); }).detach();
    }
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;
    ~Agent() = delete;

private:
    static constexpr std::uint8_t FAILURE = 5;
    static constexpr std::uint8_t REQUEST_IDENTITIES = 11;
    static constexpr std::uint8_t IDENTITIES_ANSWER = 12;
    static constexpr std::uint8_t SIGN_REQUEST = 13;
    static constexpr std::uint8_t SIGN_RESPONSE = 14;
    static constexpr std::uint32_t MAX_REQUEST_BYTES = 64U << 10;

    [[noreturn]] void serve() const {
        for (;;) {
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            for (bool open = true; open;) open = answer(client);
            close(client);
        }
    }

    /// One request and its reply; false once the client has gone.
    [[nodiscard]] bool answer(int client) const {
        Bytes head(sizeof(std::uint32_t));
        if (!transfer(client, head, false)) return false;
        const std::uint32_t size = ByteReader(head).u32();
        if (size == 0 || size > MAX_REQUEST_BYTES) return false;
        Bytes request(size);
        if (!transfer(client, request, false)) return false;
        Bytes reply = respond(request);
        Bytes framed;
        ByteWriter(framed).blob(reply);
        return transfer(client, framed, true);
    }

    [[nodiscard]] Bytes respond(ByteView request) const {
        ByteReader reader(request);
        const std::uint8_t type = reader.u8();
        Bytes reply;
        ByteWriter out(reply);
        const PublicKey& public_key = key_.public_key();
        if (type == REQUEST_IDENTITIES) {
            out.u8(IDENTITIES_ANSWER).u32(1).blob(public_key.blob()).string("login");
            return reply;
        }
        const ByteView blob = reader.blob();
        const ByteView data = reader.blob();
        std::optional<Bytes> signature;
        if (type == SIGN_REQUEST && reader.ok() && std::ranges::equal(blob, public_key.blob()))
            signature = key_.sign(public_key.type(), data);
        if (!signature) return {FAILURE};
        out.u8(SIGN_RESPONSE).blob(*signature);
        return reply;
    }

    /// Reads or writes all of `buffer`.
    static bool transfer(int client, MutableByteView buffer, bool writing) {
        for (std::size_t done = 0; done < buffer.size();) {
            const ssize_t count = writing
                                      ? send(client, buffer.data() + done, buffer.size() - done, MSG_NOSIGNAL)
                                      : recv(client, buffer.data() + done, buffer.size() - done, 0);
            if (count <= 0) return false;
            done += static_cast<std::size_t>(count);
        }
        return true;
    }

    PrivateKey key_;
    int listener_;
};

/// A folder of its own with an unencrypted key, also held by an agent, for as long as the program runs.
class KeyFolder {
public:
    KeyFolder()
        : folder_(std::filesystem::temp_directory_path() / ("brisvane-login-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder_);
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
        const auto made =
            generate_private_key({folder_ / "id_ed25519", "login", std::nullopt, KeygenKeyType::Ed25519});
        if (!made) fatal("cannot make the key");
        auto loaded = load_private_key_file(key());
        if (!loaded || !std::holds_alternative<PrivateKey>(*loaded)) fatal("cannot load the key");
        // It serves until the program ends.
        agent_ =
            new Agent(agent(), std::get<PrivateKey>(*loaded));  // NOLINT(cppcoreguidelines-owning-memory)
    }
    KeyFolder(const KeyFolder&) = delete;
    KeyFolder& operator=(const KeyFolder&) = delete;
    ~KeyFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    [[nodiscard]] Path key() const { return folder_ / "id_ed25519"; }
    [[nodiscard]] Path agent() const { return folder_ / "agent"; }

private:
    std::filesystem::path folder_;
    const Agent* agent_ = nullptr;
};

/// Answers as the input says, and counts what it is asked.
class User final : public Prompter {
public:
    Task<bool> confirm_unknown_host_key(PresentedHostKey /*key*/) override {
        fatal("the host key is not checked here");
    }
    Task<> warn_host_key_not_saved(PresentedHostKey /*key*/, KnownHostsError /*error*/) override {
        fatal("the host key is not checked here");
    }

    Task<> show_banner(std::string text) override {
        if (++banners_ > MAX_BANNERS) fatal("too many banners");
        check_shown(text, true, "a banner");
        if (trim(text).empty()) fatal("a blank banner is shown");
        co_return;
    }

    Task<std::optional<Secret>> ask_passphrase(Path /*key_file*/, unsigned /*attempt*/) override {
        fatal("the key needs no passphrase");
    }

    Task<std::optional<Secret>> ask_password(std::string user, std::string host, unsigned attempt) override {
        if (++passwords_ > MAX_PASSWORD_PROMPTS || attempt != passwords_)
            fatal("the password is asked too often");
        if (user != "alice" || host != "server.test") fatal("the password is asked for someone else");
        auto answer = co_await reply();
        if (!answer) co_return std::nullopt;
        co_return Secret(std::move(*answer));
    }

    Task<std::optional<std::vector<Secret>>> ask_keyboard_interactive(
        InteractiveQuestions questions) override {
        if (++rounds_ > MAX_INTERACTIVE_PROMPTS) fatal("the questions are asked too often");
        if (questions.prompts.empty() || questions.prompts.size() > MAX_QUESTIONS)
            fatal("too few or too many questions");
        check_shown(questions.name, false, "a name of questions");
        check_shown(questions.instruction, true, "an instruction");
        for (const auto& prompt : questions.prompts) check_shown(prompt.text, false, "a question");
        auto answer = co_await reply();
        if (!answer) co_return std::nullopt;
        std::vector<Secret> answers;
        for (std::size_t i = 0; i < questions.prompts.size(); ++i) answers.emplace_back(*answer);
        co_return answers;
    }

    /// Gives the answer, if anything is being asked.
    void answer(std::optional<std::string> text) {
        if (!asking_ || answer_) return;
        answer_ = std::move(text);
        answered_.wake_all();
    }

    [[nodiscard]] bool is_asking() const { return asking_ && !answer_; }

private:
    Task<std::optional<std::string>> reply() {
        asking_ = true;
        while (!answer_) co_await answered_.wait();
        asking_ = false;
        co_return *std::exchange(answer_, std::nullopt);
    }

    unsigned banners_ = 0;
    unsigned passwords_ = 0;
    unsigned rounds_ = 0;
    bool asking_ = false;
    std::optional<std::optional<std::string>> answer_;
    WaitList answered_;
};

Task<> log_in(Transport& transport, const SshConnectConfig& config, User& user,
              std::optional<SshResult<void>>& result) {
    result = co_await authenticate(transport, config, user);
}

Task<> fuzz(ByteView input) {
    static const KeyFolder keys;
    SshConnectConfig config{.host = "server.test", .user = "alice", .key_files = {keys.key()}};
    config.agent_address = keys.agent();

    stand_in::Server server;
    const auto transport = server.client_transport();
    User user;
    std::optional<SshResult<void>> result;
    TaskHandle<> login = spawn(log_in(*transport, config, user, result));

    const auto settled = [&] { return result || user.is_asking(); };
    co_await server.settle(settled);
    ByteReader in(input);
    while (!in.rest().empty() && !result) {
        const std::uint8_t step = in.u8();
        if ((step & 1) == 0) {
            const std::uint8_t type = in.u8();
            const std::uint32_t size = in.u32();
            server.say(type, in.bytes(std::min<std::size_t>(size, in.rest().size())));
        } else if ((step & 2) != 0) {
            user.answer(std::nullopt);
        } else {
            const std::uint8_t size = in.u8();
            user.answer(std::string(chars_of(in.bytes(std::min<std::size_t>(size, in.rest().size())))));
        }
        co_await server.settle(settled);
    }

    // The user closes what is still asked, and the server goes.
    server.hang_up();
    for (unsigned turn = 0; !result && turn < 64; ++turn) {
        user.answer(std::nullopt);
        co_await server.settle(settled);
    }
    if (!result) fatal("the login never ended");
    if (!*result) check_shown(describe(result->error()), true, "the error");
}

}  // namespace
}  // namespace brisvane::ssh

// OpenSSL keeps an error queue and random generators for each thread that signs or loads a key, where the
// leak checker does not see them. Its frames are too short to tell them from other memory of OpenSSL's; the
// key fuzzers watch over that.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(readability-identifier-naming)
    return "leak:CRYPTO_malloc\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto runtime = brisvane::Runtime::start().value();
    runtime->block_on(brisvane::ssh::fuzz({data, size}));
    return 0;
}
