#include <string_view>

#include "brisvane/base/encoding.hpp"
#include "desktop/posix/pickers.hpp"
#include "desktop/posix/session_bus.hpp"

namespace brisvane::platform {
namespace {

constexpr const char* PORTAL = "org.freedesktop.portal.Desktop";
constexpr const char* REQUEST = "org.freedesktop.portal.Request";
constexpr std::uint32_t GLOB_PATTERN = 0;
constexpr std::uint32_t CHOSEN = 0;

void write_filter(BusWriter& writer, const FileFilter& filter) {
    writer.text(filter.name).array("(us)", [&](BusWriter& patterns) {
        for (const std::string& extension : filter.extensions) {
            patterns.structure(
                [&](BusWriter& pattern) { pattern.uint32(GLOB_PATTERN).text("*." + extension); });
        }
    });
}

void write_options(BusWriter& options, const PickRequest& request) {
    const auto yes = [](BusWriter& value) { value.boolean(true); };
    if (request.kind == PickKind::OpenFiles) options.option("multiple", "b", yes);
    if (request.kind == PickKind::Folder) options.option("directory", "b", yes);
    if (!request.file_name.empty()) {
        options.option("current_name", "s", [&](BusWriter& value) { value.text(request.file_name); });
    }
    if (const auto& start = request.start) {
        options.option("current_folder", "ay", [&](BusWriter& value) { value.byte_string(start->native()); });
    }
    if (const auto& filter = request.filter) {
        const auto only_filter = [&](BusWriter& fields) { write_filter(fields, *filter); };
        options.option("filters", "a(sa(us))", [&](BusWriter& value) {
            value.array("(sa(us))", [&](BusWriter& filters) { filters.structure(only_filter); });
        });
    }
}

BusMessage chooser_call(const PickRequest& request) {
    BusMessage message(dbus_message_new_method_call(
        PORTAL, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.FileChooser",
        request.kind == PickKind::SaveFile ? "SaveFile" : "OpenFile"));
    const std::string no_owner;
    BusWriter(message).text(no_owner).text(request.title).array("{sv}", [&](BusWriter& options) {
        write_options(options, request);
    });
    return message;
}

std::optional<Path> path_from_uri(std::string_view uri) {
    constexpr std::string_view SCHEME = "file://";
    if (!uri.starts_with(SCHEME)) return std::nullopt;
    std::string path;
    for (std::size_t at = SCHEME.size(); at < uri.size(); ++at) {
        const auto byte = uri[at] == '%' ? hex_decode(uri.substr(at + 1, 2)) : std::nullopt;
        if (byte && !byte->empty()) {
            path += static_cast<char>(byte->front());
            at += 2;
        } else {
            path += uri[at];
        }
    }
    return path.starts_with('/') ? std::optional<Path>(path) : std::nullopt;
}

std::vector<Path> paths_of(const BusMessage& response) {
    BusReader arguments(response);
    if (arguments.uint32() != CHOSEN) return {};
    std::optional<BusReader> uris = arguments.option("uris");
    if (uris) uris = uris->container();
    if (!uris) return {};
    std::vector<Path> paths;
    while (const auto uri = uris->text()) {
        if (auto path = path_from_uri(*uri)) paths.push_back(std::move(*path));
    }
    return paths;
}

bool has_left_the_bus(const BusMessage& signal, const char* connection) {
    if (!dbus_message_is_signal(signal.get(), DBUS_INTERFACE_DBUS, "NameOwnerChanged")) return false;
    BusReader name_and_old_owner(signal);
    return name_and_old_owner.text() == PORTAL && name_and_old_owner.text() == connection;
}

}  // namespace

std::optional<std::vector<Path>> pick_with_portal(const PickRequest& request) {
    std::optional<SessionBus> bus = SessionBus::connect();
    if (!bus) return std::nullopt;
    bus->subscribe(std::string("type='signal',member='Response',interface='") + REQUEST + "'");
    bus->subscribe(std::string("type='signal',member='NameOwnerChanged',arg0='") + PORTAL + "'");
    const BusMessage reply = bus->call(chooser_call(request));
    const std::optional<std::string> handle = reply ? BusReader(reply).text() : std::nullopt;
    if (!handle) return std::nullopt;

    const char* portal = dbus_message_get_sender(reply.get());
    while (const BusMessage signal = bus->receive()) {
        if (has_left_the_bus(signal, portal)) break;
        if (dbus_message_is_signal(signal.get(), REQUEST, "Response") &&
            dbus_message_has_sender(signal.get(), portal) &&
            dbus_message_has_path(signal.get(), handle->c_str())) {
            return paths_of(signal);
        }
    }
    return std::vector<Path>();
}

}  // namespace brisvane::platform
