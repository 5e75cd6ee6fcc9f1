/*
 * Plays the desktop's services on a private D-Bus daemon, and checks what notifications and file
 * dialogs send and what they make of the answers. A test first owns a service's name, then starts
 * the code under test, and then serves its calls in the order in which they arrive. File dialogs
 * also wait for a signal with the user's choice, so they run on a second thread. Without a portal,
 * a script in the temporary folder stands in for `zenity`.
 */
#include <csignal>
#include <cstdlib>
#include <future>

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "brisvane/platform/environment.hpp"
#include "brisvane/platform/file_dialogs.hpp"
#include "brisvane/platform/notifier.hpp"
#include "brisvane/platform/system_fonts.hpp"
#include "brisvane/testing/files.hpp"
#include "brisvane/testing/wait.hpp"
#include "desktop/posix/session_bus.hpp"

namespace brisvane::platform {
namespace {

constexpr const char* PORTAL = "org.freedesktop.portal.Desktop";

/// A real bus that can start no services, on which the test plays the desktop's.
class DesktopServices : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string address = "unix:path=" + (folder / "bus").string();
        testing::write_file(folder / "bus.conf",
                            "<busconfig><listen>" + address + R"(</listen><policy context="default">
            <allow own="*"/><allow send_destination="*"/><allow receive_sender="*"/></policy></busconfig>)");
        std::string program = "dbus-daemon";
        std::string option = "--config-file=" + (folder / "bus.conf").string();
        char* argv[] = {program.data(), option.data(), nullptr};
        ASSERT_EQ(::posix_spawnp(&daemon, argv[0], nullptr, nullptr, argv, environ), 0);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        // The daemon needs a moment before it listens, so connecting is repeated until it works.
        ASSERT_TRUE(testing::wait_until([&] { return (bus = SessionBus::connect()).has_value(); }));
    }

    void TearDown() override {
        ::setenv("PATH", search_path.c_str(), 1);
        // Zero means that no daemon was started; `kill` with 0 would signal the test's own process
        // group.
        if (daemon == 0) return;
        ::kill(daemon, SIGTERM);
        ::waitpid(daemon, nullptr, 0);
    }

    // Must come before the code under test looks for the service, as this bus cannot start one by
    // itself.
    void own(const char* name) {
        const BusMessage request(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                              DBUS_INTERFACE_DBUS, "RequestName"));
        BusWriter(request).text(name).uint32(0);
        ASSERT_TRUE(bus->call(request));
    }

    /// Answers the next call of `method`, and returns that call.
    BusMessage serve(const char* method, const BusWriter::Content& answer) {
        // Messages with another member, such as the bus's own `NameAcquired`, are dropped
        // unanswered. Calls must therefore be served in the order they are made.
        BusMessage call = bus->receive();
        while (!dbus_message_has_member(call.get(), method)) call = bus->receive();
        const BusMessage reply(dbus_message_new_method_return(call.get()));
        BusWriter writer(reply);
        answer(writer);
        bus->send(reply);
        return call;
    }

    // `pick` blocks until this thread has answered, so it needs a thread of its own. The request
    // is copied because the caller's temporary may be gone before the task runs.
    static std::future<std::vector<Path>> start_picking(const PickRequest& request) {
        return std::async(std::launch::async, [request] { return NativeFileDialogs().pick(request); });
    }

    // Emits the signal from the object path `request`, which ties it to one dialog. An `outcome`
    // of 0 carries a choice, and 1 a cancellation.
    void respond(const char* request, std::uint32_t outcome, const std::vector<std::string>& uris) {
        const BusMessage signal(
            dbus_message_new_signal(request, "org.freedesktop.portal.Request", "Response"));
        const auto each_uri = [&](BusWriter& list) {
            for (const std::string& uri : uris) list.text(uri);
        };
        BusWriter(signal).uint32(outcome).array("{sv}", [&](BusWriter& results) {
            results.option("uris", "as", [&](BusWriter& value) { value.array("s", each_uri); });
        });
        bus->send(signal);
    }

    const testing::TempDir folder;
    // Read when the fixture is constructed, before a test can change `PATH`, so that `TearDown`
    // can put it back for later tests.
    const std::string search_path = environment_variable("PATH").value_or("");
    pid_t daemon = 0;
    std::optional<SessionBus> bus;
};

// Both rounds send the same body. The byte `\xFF` is not valid UTF-8 and becomes U+FFFD in each,
// but only `body-markup` turns `<b>` into `&lt;b&gt;`. The title keeps its brackets either way.
TEST_F(DesktopServices, ANotificationIsEscapedOnlyForAServiceThatReadsMarkup) {
    own("org.freedesktop.Notifications");
    for (const auto& [capability, body] :
         {std::pair{"body-markup", "&lt;b&gt;a&amp;b 😀\uFFFD"}, {"body", "<b>a&b 😀\uFFFD"}}) {
        // This has to return without waiting for replies, since the same thread gives them in the
        // lines below.
        SystemNotifier({"app.brisvane.test", "brisvane"}).notify_desktop("完了 <1>", "<b>a&b 😀\xFF");
        serve("GetCapabilities",
              [&](BusWriter& reply) { reply.array("s", [&](BusWriter& list) { list.text(capability); }); });
        const BusMessage call = serve("Notify", [](BusWriter& reply) { reply.uint32(1); });

        EXPECT_STREQ(dbus_message_get_signature(call.get()), "susssasa{sv}i");
        // The reader moves on with each value, so the checks must keep the order of the signature.
        BusReader arguments(call);
        EXPECT_EQ(arguments.text(), "brisvane");
        EXPECT_EQ(arguments.uint32(), 0U);
        EXPECT_EQ(arguments.text(), "");
        EXPECT_EQ(arguments.text(), "完了 <1>");
        EXPECT_EQ(arguments.text(), body);
    }
}

TEST_F(DesktopServices, ThePortalsAnswerToThisRequestBecomesPaths) {
    own(PORTAL);
    const auto handle = [](BusWriter& reply) { reply.text("/request/1"); };
    auto picked = start_picking({.kind = PickKind::SaveFile,
                                 .title = "Export",
                                 .filter = FileFilter{"TOML", {"toml"}},
                                 .file_name = "export.toml",
                                 .start = folder.path()});
    const BusMessage call = serve("SaveFile", handle);
    // An answer for another request comes first and must be passed over.
    respond("/request/2", 0, {"file:///another"});
    // `%20` is a space, `%E6%97%A5` the three bytes of `日`, and `%25` a percent sign. The name has
    // no extension, so the filter's `.toml` is added.
    respond("/request/1", 0, {"file:///nowhere/a%20%E6%97%A5%25"});
    EXPECT_EQ(picked.get(), std::vector<Path>{"/nowhere/a 日%.toml"});
    BusReader arguments(call);
    EXPECT_EQ(arguments.text(), "");
    EXPECT_EQ(arguments.text(), "Export");
    // Looks through a copy, leaving `arguments` before the options for the next lookup.
    EXPECT_TRUE(BusReader(arguments).option("current_folder"));
    EXPECT_EQ(arguments.option("current_name").value().text(), "export.toml");

    picked = start_picking({});
    serve("OpenFile", handle);
    // The address is sent along to show that a cancelled dialog ignores it.
    respond("/request/1", 1, {"file:///cancelled"});
    EXPECT_TRUE(picked.get().empty());

    picked = start_picking({});
    serve("OpenFile", handle);
    // Closing the connection takes the portal off the bus while the dialog still waits for its
    // signal; it must give up instead of hanging.
    bus.reset();
    EXPECT_TRUE(picked.get().empty());
}

TEST_F(DesktopServices, WithoutAPortalZenityIsAsked) {
    ::setenv("PATH", folder.path().c_str(), 1);
    // `PATH` now names only the temporary folder, which has no `zenity` yet, so the first attempt
    // finds no dialog at all.
    NativeFileDialogs dialogs;
    EXPECT_TRUE(dialogs.pick({}).empty());
    EXPECT_TRUE(dialogs.take_unavailable());
    // Taking the flag also clears it, so one failure is told once.
    EXPECT_FALSE(dialogs.take_unavailable());

    const Path program = folder / "zenity";
    // The script records its arguments, each followed by `;`, and prints two paths joined by `//`.
    // Splitting `/a|b///two` at the first `//` leaves the slash that begins the second path. The
    // newline within a name stays, and only the final one is removed.
    testing::write_file(
        program, "#!/bin/sh\nprintf '%s;' \"$@\" > \"$0.arguments\"\nprintf '/a|b///two\\nlines\\n'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    // A start that is no folder is passed over.
    EXPECT_EQ(dialogs.pick({.kind = PickKind::OpenFiles, .title = "$(up) load", .start = program}),
              (std::vector<Path>{"/a|b", "/two\nlines"}));
    EXPECT_FALSE(dialogs.take_unavailable());
    // `$(up)` arrives unexpanded, which shows that no shell reads the title.
    EXPECT_EQ(testing::read_file(folder / "zenity.arguments"),
              "--file-selection;--title=$(up) load;--multiple;--separator=//;");
}

TEST(SystemFonts, ThereIsADefaultTerminalFont) {
    EXPECT_TRUE(default_terminal_font());
}

}  // namespace
}  // namespace brisvane::platform
