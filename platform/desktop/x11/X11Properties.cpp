/*
 * Reads window properties into standard containers. Both public functions go through read, which
 * makes the request and owns the buffer Xlib allocates, then check the item format before copying
 * the values out, so callers never hold Xlib memory.
 */
#include "platform/desktop/x11/X11Properties.h"

#include "platform/desktop/x11/X11Connection.h"

#include <memory>

namespace platform::desktop {

namespace {

// Property values larger than this are not ours to read (4 MB of 32-bit items).
constexpr long maximumItems = 1 << 20;

struct PropertyData {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    // Frees the buffer with XFree, as Xlib requires, on every way out.
    std::unique_ptr<unsigned char, int (*)(void*)> data{nullptr, XFree};
};

std::optional<PropertyData> read(X11Connection& connection, Window window, Atom property,
                                 Atom type) {
    XDisplay* display = connection.display();
    if (!display || property == None) {
        return std::nullopt;
    }
    PropertyData result;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, window, property, 0, maximumItems, False, type,
                                    &result.type, &result.format, &result.items, &remaining, &data);
    // Ownership is taken before the checks, so a rejected reply is freed too.
    result.data.reset(data);
    connection.takeError();
    // A property that does not exist is no error for Xlib: the status is Success and the type
    // None.
    if (status != Success || !data || result.type == None) {
        return std::nullopt;
    }
    return result;
}

} // namespace

std::optional<std::string> stringProperty(X11Connection& connection, Window window, Atom property,
                                          Atom type) {
    auto value = read(connection, window, property, type);
    if (!value || value->format != 8) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(value->data.get()), value->items);
}

std::vector<long> cardinalProperty(X11Connection& connection, Window window, Atom property) {
    auto value = read(connection, window, property, AnyPropertyType);
    if (!value || value->format != 32) {
        return {};
    }
    // Xlib stores 32-bit items as longs even where a long has 64 bits, so stepping through them as
    // 32-bit integers would read wrong values.
    const long* items = reinterpret_cast<const long*>(value->data.get());
    return std::vector<long>(items, items + value->items);
}

} // namespace platform::desktop
