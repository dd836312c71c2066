// Keys for one application: X delivers keys to the window with the input focus, so the
// application's window is given the focus first, then real key presses go through XTest.
#include "platform/cf/Utf.h"
#include "platform/desktop/x11/X11ClientWindows.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/desktop/x11/X11Keyboard.h"

#include <X11/extensions/XTest.h>
#include <cerrno>
#include <csignal>

// Xlib's status macro would hide AXError::Success; nothing here reads Xlib statuses.
#undef Success

namespace platform::desktop {

namespace {

constexpr std::uint16_t shiftKey = 56;
constexpr std::uint16_t controlKey = 59;
constexpr std::uint16_t deleteKey = 51; // backspace

bool processExists(int pid) {
    return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

} // namespace

AXError X11Desktop::postKeyboardEvent(const ElementRef& target, std::uint16_t,
                                      std::uint16_t virtualKey, bool keyDown) {
    // The key, not the character, is what X can post; the character follows from the layout.
    if (!target.isSystemWide() && !target.isApplication()) {
        return AXError::IllegalArgument;
    }
    return connection_->call([&] {
        X11Keyboard* keys = keyboard();
        if (!connection_->display() || !keys) {
            return AXError::CannotComplete;
        }
        auto code = keys->keycode(virtualKey);
        if (!code) {
            return AXError::IllegalArgument;
        }
        if (!target.isSystemWide()) {
            if (AXError error = focusApplication(target.pid); error != AXError::Success) {
                return error;
            }
        }
        XTestFakeKeyEvent(connection_->display(), *code, keyDown ? True : False, CurrentTime);
        return connection_->sync() ? AXError::Success : AXError::CannotComplete;
    });
}

// On the loop's thread.
AXError X11Desktop::focusApplication(int pid) {
    if (!processExists(pid)) {
        return AXError::InvalidUIElement;
    }
    return focusProcess(*connection_, pid) ? AXError::Success : AXError::CannotComplete;
}

// On the loop's thread.
AXError X11Desktop::replaceFocusedText(int pid, const std::string& text) {
    X11Keyboard* keys = keyboard();
    XDisplay* display = connection_->display();
    if (!display || !keys) {
        return AXError::CannotComplete;
    }
    std::vector<X11Keyboard::Stroke> strokes;
    for (std::size_t at = 0; at < text.size();) {
        cf::Utf8Character next = cf::decodeUtf8(text, at);
        auto stroke = next.wellFormed ? keys->strokeFor(next.codePoint) : std::nullopt;
        if (!stroke) {
            return AXError::IllegalArgument; // not typable with this keyboard layout
        }
        strokes.push_back(*stroke);
        at += next.length;
    }
    auto control = keys->keycode(controlKey);
    auto shift = keys->keycode(shiftKey);
    auto letterA = keys->strokeFor(U'a');
    auto erase = keys->keycode(deleteKey);
    if (!control || !shift || !letterA || !erase) {
        return AXError::CannotComplete;
    }
    if (AXError error = focusApplication(pid); error != AXError::Success) {
        return error;
    }
    auto press = [display](std::uint8_t code, bool down) {
        XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    };
    auto tap = [&](std::uint8_t code) {
        press(code, true);
        press(code, false);
    };
    // Select all, then what is typed replaces the selection; nothing typed must erase it.
    press(*control, true);
    tap(letterA->keycode);
    press(*control, false);
    if (strokes.empty()) {
        tap(*erase);
    }
    for (const X11Keyboard::Stroke& stroke : strokes) {
        if (stroke.shift) {
            press(*shift, true);
        }
        tap(stroke.keycode);
        if (stroke.shift) {
            press(*shift, false);
        }
    }
    return connection_->sync() ? AXError::Success : AXError::CannotComplete;
}

} // namespace platform::desktop
