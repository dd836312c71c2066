#include "platform/desktop/x11/ColorScheme.h"

#include <cctype>
#include <cstdlib>
#include <gio/gio.h>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace platform::desktop {

namespace {

template <typename T>
struct GObjectDeleter {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

struct VariantDeleter {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantDeleter>;

// The session bus's address, without the autolaunch GLib would otherwise try (which starts a
// bus of its own when there is none).
std::optional<std::string> sessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return std::string(address);
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::string socket = std::string(runtime) + "/bus";
        struct stat status {};
        if (stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
            return "unix:path=" + socket;
        }
    }
    return std::nullopt;
}

// The portal answers a variant holding the value, older portals one more variant around it.
VariantPtr unwrap(GVariant* reply) {
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    while (value && g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(value);
        g_variant_unref(value);
        value = inner;
    }
    return VariantPtr(value);
}

} // namespace

std::optional<ColorScheme> portalColorScheme() {
    auto address = sessionBusAddress();
    if (!address) {
        return std::nullopt;
    }
    GObjectPtr<GDBusConnection> bus(g_dbus_connection_new_for_address_sync(
        address->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr));
    if (!bus) {
        return std::nullopt;
    }
    // A portal that is installed but not running yet is started by the bus; it answers in well
    // under the time allowed here, and a hung one must not hold the caller for long.
    constexpr int timeoutMs = 3000;
    GVariant* reply = g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
        "org.freedesktop.portal.Settings", "Read",
        g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, nullptr);
    g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
    if (!reply) {
        return std::nullopt;
    }
    VariantPtr value = unwrap(reply);
    g_variant_unref(reply);
    if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32)) {
        return std::nullopt;
    }
    switch (g_variant_get_uint32(value.get())) {
    case 1:
        return ColorScheme::Dark;
    case 2:
        return ColorScheme::Light;
    default:
        return std::nullopt; // no preference
    }
}

std::optional<ColorScheme> interfaceSettingsColorScheme() {
    constexpr const char* schemaId = "org.gnome.desktop.interface";
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
    // GSettings aborts on a schema or key that is not installed, so both are asked first.
    if (!schema) {
        return std::nullopt;
    }
    bool hasScheme = g_settings_schema_has_key(schema, "color-scheme");
    bool hasTheme = g_settings_schema_has_key(schema, "gtk-theme");
    g_settings_schema_unref(schema);
    GObjectPtr<GSettings> settings(g_settings_new(schemaId));
    auto text = [&](const char* key) {
        char* value = g_settings_get_string(settings.get(), key);
        std::string result = value ? value : "";
        g_free(value);
        return result;
    };
    if (hasScheme) {
        auto scheme = text("color-scheme");
        if (scheme == "prefer-dark") {
            return ColorScheme::Dark;
        }
        if (scheme == "prefer-light") {
            return ColorScheme::Light;
        }
    }
    if (hasTheme) {
        auto theme = text("gtk-theme");
        for (auto& c : theme) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (theme.ends_with("-dark") || theme.ends_with(":dark")) {
            return ColorScheme::Dark;
        }
    }
    return std::nullopt;
}

ColorScheme desktopColorScheme() {
    if (auto scheme = portalColorScheme()) {
        return *scheme;
    }
    return interfaceSettingsColorScheme().value_or(ColorScheme::Light);
}

} // namespace platform::desktop
