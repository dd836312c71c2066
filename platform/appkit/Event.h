#pragma once

#include <cstdint>
#include <optional>

namespace platform::appkit {

// Input-event state of the window system.
class Event {
public:
    // The platform's device-independent modifier flag bits.
    enum ModifierFlag : std::uint64_t {
        CapsLock = 0x10000,
        Shift = 0x20000,
        Control = 0x40000,
        Option = 0x80000,
        Command = 0x100000,
        NumericPad = 0x200000,
        Help = 0x400000,
        Function = 0x800000,
    };

    // The modifier keys held now, from the X server; nothing when no X display is reachable.
    static std::optional<std::uint64_t> modifierFlags();

    // The flags for an X key-and-button state word (Alt is Option, Super is Command).
    static std::uint64_t modifierFlagsFromXState(unsigned state);
};

} // namespace platform::appkit
