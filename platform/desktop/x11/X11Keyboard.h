#pragma once

#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/x11/X11Connection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

namespace platform::desktop {

// The server's keyboard as xkbcommon sees it: the platform's key codes, which name key positions
// of a US keyboard, mapped to the X key codes at those positions; and the translation of a key
// into text with the session's layout, dead keys composed through the locale's compose table.
// Reloaded when the server announces a new keymap. On the connection's thread.
class X11Keyboard {
public:
    static std::unique_ptr<X11Keyboard> create(X11Connection& connection);
    ~X11Keyboard();

    // A key that types a character in the current layout, and whether Shift must be held.
    struct Stroke {
        std::uint8_t keycode;
        bool shift;
    };

    // The X key code at the position of a platform key code; none for codes without a position.
    std::optional<std::uint8_t> keycode(std::uint16_t platformKey);
    // None when no key of the current layout types it on its first two levels.
    std::optional<Stroke> strokeFor(char32_t character);
    KeyTranslation translate(std::uint16_t platformKey, int keyAction, std::uint32_t modifierState,
                             std::uint32_t* deadKeyState);
    void handleEvent(const XEvent& event);

private:
    X11Keyboard(X11Connection& connection, xkb_context* context, int eventBase);
    bool reloadIfChanged();
    std::u16string composeWith(xkb_compose_state* state, xkb_keysym_t keysym);
    xkb_mod_mask_t modifierBit(const char* name) const;

    X11Connection& connection_;
    xkb_context* context_;
    xkb_keymap* keymap_ = nullptr;
    xkb_compose_table* compose_ = nullptr;
    int deviceId_ = -1;
    int eventBase_;
    bool changed_ = true;
};

} // namespace platform::desktop
