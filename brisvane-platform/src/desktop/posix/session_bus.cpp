#include "desktop/posix/session_bus.hpp"

#include "brisvane/platform/environment.hpp"

namespace brisvane::platform {
namespace {

std::optional<std::string> session_bus_address() {
    if (auto address = environment_variable("DBUS_SESSION_BUS_ADDRESS")) return address;
    if (const auto folder = environment_variable("XDG_RUNTIME_DIR")) {
        const std::unique_ptr<char, decltype(&dbus_free)> path(
            dbus_address_escape_value((*folder + "/bus").c_str()), dbus_free);
        if (path) return std::string("unix:path=") + path.get();
    }
    return std::nullopt;
}

}  // namespace

void BusRelease::operator()(DBusMessage* message) const {
    dbus_message_unref(message);
}

void BusRelease::operator()(DBusConnection* connection) const {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}

BusWriter::BusWriter(const BusMessage& message) {
    dbus_message_iter_init_append(message.get(), &position_);
}

BusWriter& BusWriter::basic(int type, const void* value) {
    dbus_message_iter_append_basic(&position_, type, value);
    return *this;
}

BusWriter& BusWriter::container(int type, const char* signature, const Content& content) {
    BusWriter inner;
    dbus_message_iter_open_container(&position_, type, signature, &inner.position_);
    if (content) content(inner);
    dbus_message_iter_close_container(&position_, &inner.position_);
    return *this;
}

BusWriter& BusWriter::text(const std::string& value) {
    const char* characters = value.c_str();
    return basic(DBUS_TYPE_STRING, static_cast<const void*>(&characters));
}

BusWriter& BusWriter::boolean(bool value) {
    const dbus_bool_t wide = value ? TRUE : FALSE;
    return basic(DBUS_TYPE_BOOLEAN, &wide);
}

BusWriter& BusWriter::uint32(std::uint32_t value) {
    return basic(DBUS_TYPE_UINT32, &value);
}

BusWriter& BusWriter::int32(std::int32_t value) {
    return basic(DBUS_TYPE_INT32, &value);
}

BusWriter& BusWriter::byte_string(const std::string& value) {
    return array("y", [&](BusWriter& bytes) {
        for (const char byte : value + '\0') bytes.basic(DBUS_TYPE_BYTE, &byte);
    });
}

BusWriter& BusWriter::array(const char* element_signature, const Content& content) {
    return container(DBUS_TYPE_ARRAY, element_signature, content);
}

BusWriter& BusWriter::structure(const Content& content) {
    return container(DBUS_TYPE_STRUCT, nullptr, content);
}

BusWriter& BusWriter::option(const std::string& key, const char* signature, const Content& value) {
    return container(DBUS_TYPE_DICT_ENTRY, nullptr, [&](BusWriter& entry) {
        entry.text(key).container(DBUS_TYPE_VARIANT, signature, value);
    });
}

BusReader::BusReader(const BusMessage& message) {
    dbus_message_iter_init(message.get(), &position_);
}

std::optional<std::string> BusReader::text() {
    const int type = dbus_message_iter_get_arg_type(&position_);
    if (type != DBUS_TYPE_STRING && type != DBUS_TYPE_OBJECT_PATH) return std::nullopt;
    const char* value = nullptr;
    dbus_message_iter_get_basic(&position_, static_cast<void*>(&value));
    dbus_message_iter_next(&position_);
    return value;
}

std::optional<std::uint32_t> BusReader::uint32() {
    if (dbus_message_iter_get_arg_type(&position_) != DBUS_TYPE_UINT32) return std::nullopt;
    std::uint32_t value = 0;
    dbus_message_iter_get_basic(&position_, &value);
    dbus_message_iter_next(&position_);
    return value;
}

std::optional<BusReader> BusReader::container() {
    const int type = dbus_message_iter_get_arg_type(&position_);
    if (type == DBUS_TYPE_INVALID || !dbus_type_is_container(type)) return std::nullopt;
    BusReader inner;
    dbus_message_iter_recurse(&position_, &inner.position_);
    dbus_message_iter_next(&position_);
    return inner;
}

std::optional<BusReader> BusReader::option(const std::string& key) {
    std::optional<BusReader> entries = container();
    if (!entries) return std::nullopt;
    while (auto entry = entries->container()) {
        if (entry->text() == key) return entry->container();
    }
    return std::nullopt;
}

std::optional<SessionBus> SessionBus::connect() {
    const std::optional<std::string> address = session_bus_address();
    DBusConnection* connection = address ? dbus_connection_open_private(address->c_str(), nullptr) : nullptr;
    if (connection == nullptr) return std::nullopt;
    SessionBus bus(connection);
    if (!dbus_bus_register(connection, nullptr)) return std::nullopt;
    return bus;
}

BusMessage SessionBus::call(const BusMessage& message) {
    return BusMessage(dbus_connection_send_with_reply_and_block(connection_.get(), message.get(),
                                                                DBUS_TIMEOUT_USE_DEFAULT, nullptr));
}

void SessionBus::send(const BusMessage& message) {
    dbus_connection_send(connection_.get(), message.get(), nullptr);
    dbus_connection_flush(connection_.get());
}

void SessionBus::subscribe(const std::string& rule) {
    dbus_bus_add_match(connection_.get(), rule.c_str(), nullptr);
}

BusMessage SessionBus::receive() {
    for (;;) {
        if (BusMessage message{dbus_connection_pop_message(connection_.get())}) return message;
        if (!dbus_connection_read_write(connection_.get(), -1)) return nullptr;
    }
}

}  // namespace brisvane::platform
