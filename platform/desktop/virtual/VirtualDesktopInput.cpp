// The input side of the virtual desktop: synthetic events, the pointer and modifier keys, and the
// keyboard layout.
#include "platform/desktop/virtual/VirtualDesktop.h"

#include <map>

namespace platform::desktop {

namespace {

// Modifier keys by key code, and the flag each one holds down.
const std::map<std::uint16_t, std::uint64_t> modifierKeys{
    {56, event_flag::Shift},   {60, event_flag::Shift},     {59, event_flag::Control},
    {62, event_flag::Control}, {58, event_flag::Alternate}, {61, event_flag::Alternate},
    {55, event_flag::Command}, {54, event_flag::Command}};
// Kept out of modifierKeys because this key toggles its flag on a press, whereas the keys in that
// map hold theirs only while down.
constexpr std::uint16_t capsLockKey = 57;
// Limits what a FlagsChanged event can store in modifierFlags_; other bits in the event's flags
// are dropped.
constexpr std::uint64_t modifierMask = event_flag::AlphaShift | event_flag::Shift |
                                       event_flag::Control | event_flag::Alternate |
                                       event_flag::Command;

// The pressed-buttons bit a mouse event sets or clears, and whether it presses.
struct ButtonChange {
    int bit;
    bool down;
};

// Left and right buttons have event types of their own and map to bits 0 and 1. The other buttons
// share one pair of types, so their bit comes from the event's button number. Nothing is returned
// for an event that changes no button, such as a plain move.
std::optional<ButtonChange> buttonChange(const Event& event) {
    using namespace event_type;
    switch (event.type()) {
    case LeftMouseDown:
        return ButtonChange{0, true};
    case LeftMouseUp:
        return ButtonChange{0, false};
    case RightMouseDown:
        return ButtonChange{1, true};
    case RightMouseUp:
        return ButtonChange{1, false};
    case OtherMouseDown:
    case OtherMouseUp: {
        auto button = event.integerField(event_field::MouseEventButtonNumber);
        // Numbers 0 and 1 would collide with the left and right bits, and the upper bound keeps
        // the later shift small. Button 3 going down, for example, sets bit 3, which adds 8 to the
        // mask.
        if (button < 2 || button > 31) {
            return std::nullopt;
        }
        return ButtonChange{static_cast<int>(button), event.type() == OtherMouseDown};
    }
    default:
        return std::nullopt;
    }
}

} // namespace

// The event starts from the tracked pointer and modifier state, read together under the lock.
// Creating it changes nothing; only postEvent updates that state.
Event VirtualDesktop::createKeyboardEvent(const EventSource* source, std::uint16_t virtualKey,
                                          bool keyDown) {
    std::lock_guard lock(mutex_);
    return makeKeyboardEvent(source, virtualKey, keyDown, pointer_, modifierFlags_);
}

Event VirtualDesktop::createMouseEvent(const EventSource* source, int mouseType, Point position,
                                       int mouseButton) {
    std::lock_guard lock(mutex_);
    return makeMouseEvent(source, mouseType, position, mouseButton, modifierFlags_);
}

// Takes no lock itself: the caller must hold mutex_, as postEvent does.
void VirtualDesktop::applyToInputState(const Event& event) {
    if (event.isMouseEvent()) {
        // Every mouse event moves the pointer, whether or not it also changes a button.
        pointer_ = event.location();
        if (auto change = buttonChange(event)) {
            std::uint64_t bit = std::uint64_t{1} << change->bit;
            pressedButtons_ = change->down ? (pressedButtons_ | bit) : (pressedButtons_ & ~bit);
        }
        return;
    }
    if (event.type() == event_type::FlagsChanged) {
        // The event carries the complete modifier state, so it replaces the tracked flags instead
        // of being merged into them.
        modifierFlags_ = event.flags() & modifierMask;
        return;
    }
    if (event.type() != event_type::KeyDown && event.type() != event_type::KeyUp) {
        return;
    }
    bool down = event.type() == event_type::KeyDown;
    auto key = static_cast<std::uint16_t>(event.integerField(event_field::KeyboardEventKeycode));
    // Only the press toggles. The release falls through to the map lookup, finds no entry for this
    // key and leaves the flag alone.
    if (key == capsLockKey && down) {
        modifierFlags_ ^= event_flag::AlphaShift;
    } else if (auto modifier = modifierKeys.find(key); modifier != modifierKeys.end()) {
        modifierFlags_ =
            down ? (modifierFlags_ | modifier->second) : (modifierFlags_ & ~modifier->second);
    }
}

// Recording the event and applying it happen under one lock, so no reader sees the event's effect
// on the input state without its record, or the reverse.
void VirtualDesktop::postEvent(int tap, const Event& event) {
    std::lock_guard lock(mutex_);
    postedEvents_.push_back(PostedEvent{event, tap, std::nullopt, std::nullopt});
    applyToInputState(event);
}

void VirtualDesktop::postEventToPid(int pid, const Event& event) {
    // Delivered to the process only: the system's pointer and modifier keys stay as they are.
    std::lock_guard lock(mutex_);
    postedEvents_.push_back(PostedEvent{event, std::nullopt, pid, std::nullopt});
}

std::optional<KeyTranslation> VirtualDesktop::translateKey(std::uint16_t keyCode, int keyAction,
                                                           std::uint32_t modifierState,
                                                           std::uint32_t* deadKeyState) {
    std::lock_guard lock(mutex_);
    if (!scene_.keyboardLayout) {
        return std::nullopt;
    }
    return scene_.keyboardLayout->translate(keyCode, keyAction, modifierState, deadKeyState);
}

InputSettings VirtualDesktop::inputSettings() {
    std::lock_guard lock(mutex_);
    return scene_.input;
}

std::uint64_t VirtualDesktop::modifierFlags() {
    std::lock_guard lock(mutex_);
    return modifierFlags_;
}

std::uint64_t VirtualDesktop::pressedMouseButtons() {
    std::lock_guard lock(mutex_);
    return pressedButtons_;
}

Point VirtualDesktop::mouseLocation() {
    std::lock_guard lock(mutex_);
    // Turns the pointer's y, measured from the top, into one measured from the bottom of the first
    // display. With a height of 1080, a pointer y of 100 is reported as 980. Without displays the
    // height counts as 0 and y is just negated.
    double mainHeight =
        scene_.displays.empty() ? 0 : scene_.displays.front().display.bounds.size.height;
    return Point{pointer_.x, mainHeight - pointer_.y};
}

} // namespace platform::desktop
