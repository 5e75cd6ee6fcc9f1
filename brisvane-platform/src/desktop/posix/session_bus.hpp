#pragma once

// As much of D-Bus as notifications and pickers need. Calls block.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <dbus/dbus.h>

namespace brisvane::platform {

struct BusRelease {
    void operator()(DBusMessage* message) const;
    void operator()(DBusConnection* connection) const;
};

using BusMessage = std::unique_ptr<DBusMessage, BusRelease>;

/// Appends values to a message.
class BusWriter {
public:
    using Content = std::function<void(BusWriter&)>;

    explicit BusWriter(const BusMessage& message);

    /// The text must be valid UTF-8.
    BusWriter& text(const std::string& value);
    BusWriter& boolean(bool value);
    BusWriter& uint32(std::uint32_t value);
    BusWriter& int32(std::int32_t value);
    /// The bytes and a terminating zero, which is how paths travel.
    BusWriter& byte_string(const std::string& value);
    BusWriter& array(const char* element_signature, const Content& content = {});
    BusWriter& structure(const Content& content);
    /// An entry of an "a{sv}".
    BusWriter& option(const std::string& key, const char* signature, const Content& value);

private:
    BusWriter() = default;
    BusWriter& basic(int type, const void* value);
    BusWriter& container(int type, const char* signature, const Content& content);

    DBusMessageIter position_{};
};

/// Takes values from a message, which must outlive it. A value of another type reads as nothing.
class BusReader {
public:
    explicit BusReader(const BusMessage& message);

    /// A string or an object path.
    std::optional<std::string> text();
    std::optional<std::uint32_t> uint32();
    /// The content of an array, a structure, an entry or a variant.
    std::optional<BusReader> container();
    /// The value of an entry of the "a{sv}" that comes next.
    std::optional<BusReader> option(const std::string& key);

private:
    BusReader() = default;

    DBusMessageIter position_{};
};

/// A connection of its own to the user's session bus.
class SessionBus {
public:
    /// Nothing when the user has no bus; none is started.
    static std::optional<SessionBus> connect();

    /// The reply; null for an error, or when none comes in the usual time.
    BusMessage call(const BusMessage& message);
    void send(const BusMessage& message);
    /// Asks for the signals that match a rule.
    void subscribe(const std::string& rule);
    /// Waits for the next message; null once the bus is gone.
    BusMessage receive();

private:
    explicit SessionBus(DBusConnection* connection) : connection_(connection) {}

    std::unique_ptr<DBusConnection, BusRelease> connection_;
};

}  // namespace brisvane::platform
