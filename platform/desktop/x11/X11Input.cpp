// Input on X: events posted through XTest, the pointer and modifier state from the server, key
// translation through the keyboard's keymap, and the input settings of XKB.
#include "platform/desktop/x11/X11ClientWindows.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/desktop/x11/X11Keyboard.h"
#include "platform/desktop/x11/X11Settings.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cmath>

namespace platform::desktop {

namespace {

// postOnLoop() compares event types with this and handles scrolling apart from mouse events: wheel
// clicks without pointer motion.
constexpr int scrollWheelEvent = 22;
constexpr int scrollDeltaAxis1 = 11; // vertical lines, positive up
constexpr int scrollDeltaAxis2 = 12; // horizontal lines, positive left

// Used when no settings manager tells: the common toolkits' own default.
constexpr double defaultDoubleClickInterval = 0.4;
constexpr std::string_view doubleClickSetting = "Net/DoubleClickTime"; // milliseconds

// The modifier keys that event flags stand for, with the platform key code of each left key.
struct ModifierKey {
    std::uint64_t flag;
    unsigned int xMask;
    std::uint16_t platformKey;
};
// flagsOf() reads this table from mask to flag and postOnLoop() from flag to key, so both
// directions agree. Caps Lock is absent: flagsOf() reports it separately and postOnLoop() does not
// press it.
constexpr ModifierKey modifierKeys[] = {
    {event_flag::Shift, ShiftMask, 56},
    {event_flag::Control, ControlMask, 59},
    {event_flag::Alternate, Mod1Mask, 58},
    {event_flag::Command, Mod4Mask, 55},
};

// The position is in root pixels; the mask holds both the modifiers and the pointer buttons that
// are down.
struct PointerState {
    int x = 0, y = 0;
    unsigned int mask = 0;
};

// Gives none when the connection is lost, and also when the server says that the pointer is not on
// the root window's screen.
std::optional<PointerState> queryPointer(X11Connection& connection) {
    XDisplay* display = connection.display();
    if (!display) {
        return std::nullopt;
    }
    Window root, child;
    int windowX, windowY;
    PointerState state;
    if (!XQueryPointer(display, connection.root(), &root, &child, &state.x, &state.y, &windowX,
                       &windowY, &state.mask)) {
        return std::nullopt;
    }
    return state;
}

// ShiftMask | LockMask becomes Shift | AlphaShift. Bits that the table does not name, such as held
// buttons, are dropped.
std::uint64_t flagsOf(unsigned int mask) {
    std::uint64_t flags = (mask & LockMask) ? event_flag::AlphaShift : 0;
    for (const ModifierKey& key : modifierKeys) {
        if (mask & key.xMask) {
            flags |= key.flag;
        }
    }
    return flags;
}

// The X button of a mouse event and whether it presses; none for moves and drags.
std::optional<std::pair<unsigned int, bool>> buttonOf(const Event& event) {
    using namespace event_type;
    switch (event.type()) {
    case LeftMouseDown:
    case LeftMouseUp:
        return std::pair{1u, event.type() == LeftMouseDown};
    case RightMouseDown:
    case RightMouseUp:
        // X numbers the right button 3, because its button 2 is the middle one.
        return std::pair{3u, event.type() == RightMouseDown};
    case OtherMouseDown:
    case OtherMouseUp: {
        // The platform's button 2 is the middle one; 3 and up follow X's scroll buttons 4 to 7.
        auto number = event.integerField(event_field::MouseEventButtonNumber);
        // Numbers 0 and 1 have event types of their own and are refused here. The bounds also keep
        // the cast below from seeing a negative or huge number.
        if (number < 2 || number > 31) {
            return std::nullopt;
        }
        // Number 3 becomes button 8, the first after the scroll buttons, and 31 becomes 36.
        unsigned int button = number == 2 ? 2u : static_cast<unsigned int>(number) + 5;
        return std::pair{button, event.type() == OtherMouseDown};
    }
    default:
        return std::nullopt;
    }
}

// X expresses one wheel step as a press and release of a button. The cap limits what a single
// event can queue to 100 clicks; zero times sends nothing.
void clickRepeatedly(XDisplay* display, unsigned int button, std::int64_t times) {
    for (std::int64_t i = 0; i < std::min<std::int64_t>(times, 100); ++i) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
}

} // namespace

Event X11Desktop::createKeyboardEvent(const EventSource* source, std::uint16_t virtualKey,
                                      bool keyDown) {
    // Location and flags are read in two separate hops when the caller is on another thread, so
    // they are not one snapshot of the server's state.
    return makeKeyboardEvent(source, virtualKey, keyDown, mouseLocation(), modifierFlags());
}

Event X11Desktop::createMouseEvent(const EventSource* source, int mouseType, Point position,
                                   int mouseButton) {
    return makeMouseEvent(source, mouseType, position, mouseButton, modifierFlags());
}

// The tap is ignored: whatever its value, the event enters at the server through XTest.
void X11Desktop::postEvent(int, const Event& event) {
    connection_->call([&] { postOnLoop(event); });
}

void X11Desktop::postOnLoop(const Event& event) {
    XDisplay* display = connection_->display();
    X11Keyboard* keys = keyboard();
    // Read before anything is sent: this mask is the baseline that decides which modifiers have to
    // be pressed.
    auto pointer = queryPointer(*connection_);
    if (!display || !keys || !pointer) {
        return;
    }
    auto press = [&](std::uint16_t platformKey, bool down) {
        // keycode() brings the keymap up to date first. A key that the keymap does not have is
        // skipped silently.
        if (auto code = keys->keycode(platformKey)) {
            XTestFakeKeyEvent(display, *code, down ? True : False, CurrentTime);
        }
    };
    // Flags become modifier keys held around the event; a flags-changed event leaves them so.
    std::vector<std::uint16_t> heldForEvent;
    for (const ModifierKey& modifier : modifierKeys) {
        // With Shift wanted and not held, key 56 goes down here and up again after the event. If
        // Shift was already down, it is neither pressed nor released, so a key the user is holding
        // stays as it was.
        bool wanted = event.flags() & modifier.flag;
        bool held = pointer->mask & modifier.xMask;
        if (wanted && !held) {
            press(modifier.platformKey, true);
            heldForEvent.push_back(modifier.platformKey);
        } else if (!wanted && held && event.type() == event_type::FlagsChanged) {
            // Only a flags-changed event lifts modifiers. For other events a held modifier stays
            // down even when their flags lack it.
            press(modifier.platformKey, false);
        }
    }
    if (event.isKeyboardEvent() && event.type() != event_type::FlagsChanged) {
        auto key =
            static_cast<std::uint16_t>(event.integerField(event_field::KeyboardEventKeycode));
        press(key, event.type() == event_type::KeyDown);
    } else if (event.isMouseEvent() || event.type() == scrollWheelEvent) {
        X11Layout current = layout();
        // Scrolling happens wherever the pointer already is. Without monitors there is no layout
        // to map the location with, so the pointer stays put.
        if (event.type() != scrollWheelEvent && !current.monitors.empty()) {
            Point target = current.toRootPixel(event.location());
            // Screen -1 means the one the pointer is on. The motion is sent before the button, so
            // that a click lands at the event's location.
            XTestFakeMotionEvent(display, -1, static_cast<int>(std::lround(target.x)),
                                 static_cast<int>(std::lround(target.y)), CurrentTime);
        }
        if (auto button = buttonOf(event)) {
            XTestFakeButtonEvent(display, button->first, button->second ? True : False,
                                 CurrentTime);
        }
        if (event.type() == scrollWheelEvent) {
            auto vertical = event.integerField(scrollDeltaAxis1);
            auto horizontal = event.integerField(scrollDeltaAxis2);
            // A vertical delta of 3 gives three clicks of button 4 and -2 gives two of button 5.
            // Zero picks button 5 but clicks it no times.
            clickRepeatedly(display, vertical > 0 ? 4 : 5, std::abs(vertical));
            clickRepeatedly(display, horizontal > 0 ? 6 : 7, std::abs(horizontal));
        }
    }
    if (event.type() != event_type::FlagsChanged) {
        // Released in the reverse of the order in which they were pressed.
        for (auto key = heldForEvent.rbegin(); key != heldForEvent.rend(); ++key) {
            press(*key, false);
        }
    }
    // Waits until the server has handled the input, so that a pointer or modifier query made after
    // this sees its effect.
    connection_->sync();
}

std::optional<KeyTranslation> X11Desktop::translateKey(std::uint16_t keyCode, int keyAction,
                                                       std::uint32_t modifierState,
                                                       std::uint32_t* deadKeyState) {
    // The caller waits for the work, so deadKeyState may point into its stack frame. A missing
    // keyboard gives no translation at all, unlike a key without text, which gives an empty one.
    return connection_->call([&]() -> std::optional<KeyTranslation> {
        X11Keyboard* keys = keyboard();
        if (!keys) {
            return std::nullopt;
        }
        return keys->translate(keyCode, keyAction, modifierState, deadKeyState);
    });
}

InputSettings X11Desktop::inputSettings() {
    return connection_->call([this] {
        InputSettings settings;
        // Set before the display is checked, so that a lost connection still yields a usable
        // interval.
        settings.doubleClickInterval = defaultDoubleClickInterval;
        XDisplay* display = connection_->display();
        if (!display) {
            return settings;
        }
        if (auto milliseconds = xsettingsInteger(*connection_, doubleClickSetting);
            milliseconds && *milliseconds > 0) {
            // A setting of 250 milliseconds becomes 0.25 seconds; zero or negative values leave
            // the default in place.
            settings.doubleClickInterval = *milliseconds / 1000.0;
        }
        XkbDescPtr description = XkbAllocKeyboard();
        if (description && XkbGetControls(display, XkbRepeatKeysMask, description) == Success &&
            description->ctrls) {
            // XKB gives both times in milliseconds, so a delay of 500 becomes 0.5 seconds.
            settings.keyRepeatDelay = description->ctrls->repeat_delay / 1000.0;
            settings.keyRepeatInterval = description->ctrls->repeat_interval / 1000.0;
        }
        if (description) {
            // Passing True frees the description itself along with its parts, and this runs
            // whether or not the controls could be read.
            XkbFreeKeyboard(description, XkbAllComponentsMask, True);
        }
        return settings;
    });
}

std::uint64_t X11Desktop::modifierFlags() {
    return connection_->call([this]() -> std::uint64_t {
        auto pointer = queryPointer(*connection_);
        return pointer ? flagsOf(pointer->mask) : 0;
    });
}

std::uint64_t X11Desktop::pressedMouseButtons() {
    return connection_->call([this]() -> std::uint64_t {
        auto pointer = queryPointer(*connection_);
        if (!pointer) {
            return 0;
        }
        std::uint64_t buttons = 0;
        // The result's bits run left, right, middle, whereas X counts the middle button as 2;
        // hence Button3Mask sets bit 1 and Button2Mask sets bit 2. Left and middle held together
        // give 1 | 4 = 5.
        buttons |= (pointer->mask & Button1Mask) ? 1u : 0u;
        buttons |= (pointer->mask & Button3Mask) ? 2u : 0u;
        buttons |= (pointer->mask & Button2Mask) ? 4u : 0u;
        return buttons;
    });
}

Point X11Desktop::mouseLocation() {
    return connection_->call([this] {
        auto pointer = queryPointer(*connection_);
        X11Layout current = layout();
        if (!pointer || current.monitors.empty()) {
            return Point{};
        }
        Point at = current.toDisplay(Point{double(pointer->x), double(pointer->y)});
        // The vertical axis is flipped against the height of the first monitor in display units.
        // With 2160 pixels at scale 2 the height is 1080, so a y of 100 becomes 980; a y beyond
        // that height comes out negative.
        double mainHeight = current.monitors.front().height / current.scale;
        return Point{at.x, mainHeight - at.y};
    });
}

void X11Desktop::postEventToPid(int pid, const Event& event) {
    // X has no per-process delivery: the event goes to the system when the process holds the
    // input focus, and is dropped otherwise (synthetic events sent to a window are ignored by
    // most toolkits, so sending them would only pretend).
    connection_->call([&] {
        // Focus is checked in the same hop that posts, which leaves little time for it to move
        // elsewhere in between.
        if (focusedProcess(*connection_) == pid) {
            postOnLoop(event);
        }
    });
}

} // namespace platform::desktop
