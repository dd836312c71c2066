/*
 * Finds one integer among the settings that a settings manager publishes for the screen. The
 * lookup goes from the owner of the screen's selection to a property on that window, and the bytes
 * of the property then go to a parser that needs no X connection. The parser walks the settings in
 * order with a cursor, since where a setting starts is known only once the ones before it have
 * been read.
 */
#include "platform/desktop/x11/X11Settings.h"

#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Properties.h"

#include <string>

namespace platform::desktop {

namespace {

// Reads the XSETTINGS wire format: a byte-order byte, a serial, the number of settings, then
// each setting's type, name, serial and value, every part padded to four bytes.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    bool skip(std::size_t count) {
        // Compared with what is left, not added to position_, so that a huge length from the data
        // cannot wrap around; position_ stays within the data, so the subtraction cannot either.
        if (count > data_.size() - position_) {
            return false;
        }
        position_ += count;
        return true;
    }
    // Counted from the start of the data: at position 13 it skips 3 bytes, at 16 none, thanks to
    // the outer modulo.
    bool padTo4() { return skip((4 - position_ % 4) % 4); }
    std::optional<std::uint32_t> card(std::size_t bytes) {
        if (bytes > data_.size() - position_) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            // The most significant byte comes first in both orders: the little-endian bytes 2C 01
            // are taken as 01, 2C and give 300.
            std::size_t index = bigEndian_ ? i : bytes - 1 - i;
            value = (value << 8) | data_[position_ + index];
        }
        position_ += bytes;
        return value;
    }
    std::optional<std::string_view> text(std::size_t length) {
        if (length > data_.size() - position_) {
            return std::nullopt;
        }
        std::string_view result(reinterpret_cast<const char*>(data_.data()) + position_, length);
        position_ += length;
        return result;
    }
    void setBigEndian(bool big) { bigEndian_ = big; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t position_ = 0;
    bool bigEndian_ = false;
};

enum SettingType : std::uint32_t { Integer = 0, String = 1, Colour = 2 };

} // namespace

std::optional<std::int32_t> parseXsettingsInteger(std::span<const std::uint8_t> data,
                                                  std::string_view name) {
    Reader reader(data);
    // A single byte reads the same in either order, so this can come before setBigEndian.
    auto order = reader.card(1);
    if (!order || *order > 1) {
        return std::nullopt;
    }
    reader.setBigEndian(*order == 1);
    if (!reader.skip(3) || !reader.card(4)) { // padding, serial
        return std::nullopt;
    }
    auto count = reader.card(4);
    if (!count) {
        return std::nullopt;
    }
    for (std::uint32_t i = 0; i < *count; ++i) {
        auto type = reader.card(1);
        if (!type || !reader.skip(1)) {
            return std::nullopt;
        }
        auto nameLength = reader.card(2);
        auto settingName = nameLength ? reader.text(*nameLength) : std::nullopt;
        if (!settingName || !reader.padTo4() || !reader.skip(4)) { // name, its serial
            return std::nullopt;
        }
        if (*type == Integer) {
            // Read for other names too, as the cursor has to pass the value to reach the next
            // setting.
            auto value = reader.card(4);
            if (!value) {
                return std::nullopt;
            }
            if (*settingName == name) {
                return static_cast<std::int32_t>(*value);
            }
        } else if (*type == String) {
            auto length = reader.card(4);
            if (!length || !reader.skip(*length) || !reader.padTo4()) {
                return std::nullopt;
            }
        } else if (*type == Colour) {
            if (!reader.skip(8)) {
                return std::nullopt;
            }
        } else {
            // The length of an unknown type is unknown, so nothing after it can be found.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::int32_t> xsettingsInteger(X11Connection& connection, std::string_view name) {
    XDisplay* display = connection.display();
    if (!display) {
        return std::nullopt;
    }
    std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
    Window manager = XGetSelectionOwner(display, connection.atom(selection.c_str()));
    if (manager == None) {
        return std::nullopt;
    }
    Atom settings = connection.atom("_XSETTINGS_SETTINGS");
    // The property's type is the same atom as its name.
    auto bytes = stringProperty(connection, manager, settings, settings);
    if (!bytes) {
        return std::nullopt;
    }
    return parseXsettingsInteger(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), name);
}

} // namespace platform::desktop
