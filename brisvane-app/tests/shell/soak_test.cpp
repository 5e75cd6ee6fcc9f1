// A long, rough use of the whole program. `make soak` runs it on Linux, under the sanitizers, which also
// report any memory that is not given back. The seed is GoogleTest's.

#include <array>
#include <filesystem>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "brisvane/testing/host.hpp"
#include "test_app.hpp"

namespace brisvane::app {
namespace {

using ui::Key;

constexpr int ROUNDS = 6;
constexpr std::size_t TABS = 20;
constexpr int GESTURES_PER_ROUND = 300;
constexpr std::size_t FILE_BYTES = 4 << 20;

/// Floods the terminal, and then takes no commands, whatever is typed.
constexpr const char* LOGIN = "seq 30000; exec cat >/dev/null";

/// A client of the forwards, on the host: `L:ADDRESS` is a local forward to the server and `D:ADDRESS` a
/// SOCKS proxy, through which it asks for the server at the first argument's port. Each connection reads the
/// server's greeting, however the server and the tabs fare meanwhile, and the whole run is bounded.
constexpr const char* FORWARD_CLIENT = R"(
import socket, struct, sys, time
deadline = time.monotonic() + 20
server_port, greeted = int(sys.argv[1]), 0
for attempt in range(3):
    for entry in sys.argv[2:]:
        kind, address = entry.split(":", 1)
        host, port = address.rsplit(":", 1)
        if time.monotonic() > deadline:
            break
        try:
            with socket.create_connection((host.strip("[]"), int(port)), timeout=2) as peer:
                if kind == "D":
                    peer.sendall(b"\x05\x01\x00")
                    peer.recv(2)
                    peer.sendall(b"\x05\x01\x00\x01" + socket.inet_aton("127.0.0.1") + struct.pack(">H", server_port))
                    peer.recv(10)
                greeted += peer.recv(64).startswith(b"SSH-")
        except OSError:
            pass
print(greeted)
)";

std::ptrdiff_t count_own(const char* kind) {
    return std::distance(std::filesystem::directory_iterator(Path("/proc/self") / kind), {});
}

class Soak : public ::testing::Test {
protected:
    Soak() {
        testing::write_file(server.home() / ".bash_profile", LOGIN);
        testing::write_file(home / "upload", std::string(FILE_BYTES, 'x'));
        profile.forwards = {{.target_host = testing::LOOPBACK, .target_port = server.port()},
                            {.kind = config::ForwardKind::Dynamic}};
        home.write(config::ProfileList{.folders = {"a/b", "c"}, .profiles = {profile}});
        app.emplace(home);
    }

    Workspace& workspace() { return app->state().workspace; }

    std::size_t pick(std::size_t count) { return random() % count; }

    void open_busy_tabs() {
        // The last round may have removed the host key.
        home.trust(server);
        const std::array upload{home / "upload"};
        for (std::size_t tab = 0; tab < TABS && !HasFailure(); ++tab) {
            app->open_tab(profile);
            app->wait_for_output("1");
            queue_uploads(std::get<SessionTab>(app->active_tab().content).screen, upload, ".");
        }
    }

    /// Sends connections through the forwards of every tab while the test goes on.
    std::jthread use_forwards() {
        std::vector<std::string> argv{"python3", "-c", FORWARD_CLIENT, std::to_string(server.port())};
        for (const TabId tab : workspace().all_tab_ids()) {
            const auto* session = workspace().content<SessionTab>(tab);
            if (session == nullptr) continue;
            for (const ssh::ForwardStatus& forward : session->screen.handle.forwards->copy()) {
                const char* kind = forward.spec.kind == ssh::ForwardKind::Dynamic ? "D" : "L";
                for (const ssh::ListenAddress& address : forward.live.listen_addresses)
                    if (!address.on_server) argv.push_back(fmt::format("{}:{}", kind, address.text));
            }
        }
        return std::jthread([argv = std::move(argv)] {
            fmt::print("greetings through the forwards: {}", testing::run_on_host(argv).out);
        });
    }

    void click_something() {
        std::vector<ui::Point> points;
        for (const ui::WidgetRecord& widget : app->window().widgets()) {
            // Quitting would end the run, and Japanese would hide which button does that.
            const bool ends_run = widget.label == "Quit" || widget.label == "Exit" ||
                                  widget.label == "Close window" || widget.label == "Language";
            if (widget.enabled && !widget.blocked && !widget.visible.empty() && !ends_run)
                points.push_back(widget.visible.center());
        }
        if (points.empty()) return;
        const ui::Point point = points[pick(points.size())];
        const std::size_t gesture = pick(10);
        if (gesture == 0) return app->drag(point, points[pick(points.size())]);
        app->click_at(point, gesture == 1 ? ui::PointerButton::Secondary : ui::PointerButton::Primary);
    }

    /// No letters, so that no host beyond this computer is ever named.
    void press_something() {
        constexpr std::array<std::pair<Key, ui::Modifiers>, 9> CHORDS{{
            {Key::Escape, ui::PLAIN},
            {Key::Tab, ui::PLAIN},
            {Key::Down, ui::PLAIN},
            {Key::PageUp, ui::SHIFT},
            {Key::Tab, ui::CTRL},
            {Key::PageDown, ui::CTRL_SHIFT},
            {Key::D, ui::CTRL_SHIFT},
            {Key::T, ui::CTRL_SHIFT},
            {Key::W, ui::CTRL_SHIFT},
        }};
        const auto [key, modifiers] = CHORDS[pick(CHORDS.size())];
        app->press(key, modifiers);
    }

    void act_at_random(int gestures) {
        for (int gesture = 0; gesture < gestures && app->running(); ++gesture) {
            if (pick(20) == 0) {
                const auto windows = app->desktop().windows();
                app->use_window(windows[pick(windows.size())]->id());
            }
            pick(4) == 0 ? press_something() : click_something();
        }
    }

    void close_everything() {
        for (const TabId tab : workspace().all_tab_ids()) workspace().close_tab(tab);
        workspace().first_window().dialog.reset();
        app->settle();
        app->press(Key::Escape);
    }

    testing::SshServer server{{.settings = {"MaxStartups 100", "PerSourcePenalties no"}}};
    TestHome home;
    config::StoredProfile profile = profile_of(server, "busy");
    std::optional<TestApp> app;
    std::mt19937 random{static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed())};
};

TEST_F(Soak, DISABLED_BusyTabsAFailingServerAndRandomInputLeaveNothingBehind) {
    const auto handles = count_own("fd");
    const auto threads = count_own("task");

    for (int round = 0; round < ROUNDS && !HasFailure(); ++round) {
        open_busy_tabs();
        std::optional<std::jthread> forwarding = use_forwards();
        act_at_random(GESTURES_PER_ROUND / 3);
        round % 2 == 0 ? server.kill() : server.pause();
        act_at_random(GESTURES_PER_ROUND / 3);
        round % 2 == 0 ? server.restart() : server.resume();
        act_at_random(GESTURES_PER_ROUND / 3);
        forwarding.reset();
        ASSERT_TRUE(app->running());
        close_everything();
        EXPECT_TRUE(app->wait_until([&] { return count_own("fd") <= handles; }))
            << count_own("fd") << " handles after round " << round << ", and " << handles << " at first";
    }
    EXPECT_TRUE(app->wait_until([&] { return count_own("task") <= threads; }))
        << count_own("task") << " threads, and " << threads << " at first";
}

}  // namespace
}  // namespace brisvane::app
