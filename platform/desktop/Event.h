#pragma once

#include "platform/desktop/Geometry.h"

#include <cstdint>
#include <map>
#include <optional>

namespace platform::desktop {

// The platform's event type, field, flag and tap codes that the desktop itself interprets; every
// other code passes through untouched.
namespace event_type {
constexpr int LeftMouseDown = 1;
constexpr int LeftMouseUp = 2;
constexpr int RightMouseDown = 3;
constexpr int RightMouseUp = 4;
constexpr int MouseMoved = 5;
constexpr int LeftMouseDragged = 6;
constexpr int RightMouseDragged = 7;
constexpr int KeyDown = 10;
constexpr int KeyUp = 11;
constexpr int FlagsChanged = 12;
constexpr int OtherMouseDown = 25;
constexpr int OtherMouseUp = 26;
constexpr int OtherMouseDragged = 27;
} // namespace event_type

namespace event_field {
constexpr int MouseEventButtonNumber = 3;
constexpr int KeyboardEventKeycode = 9;
constexpr int EventSourceStateID = 45;
} // namespace event_field

namespace event_flag {
constexpr std::uint64_t AlphaShift = 0x10000;
constexpr std::uint64_t Shift = 0x20000;
constexpr std::uint64_t Control = 0x40000;
constexpr std::uint64_t Alternate = 0x80000;
constexpr std::uint64_t Command = 0x100000;
} // namespace event_flag

namespace event_source_state {
constexpr int Private = -1;
constexpr int CombinedSession = 0;
constexpr int HIDSystem = 1;
} // namespace event_source_state

struct EventSource {
    int stateID = event_source_state::CombinedSession;
};

// A synthetic keyboard or mouse event. Fields live in one numbering, as on the platform: a field
// written as an integer reads back as a double and the other way round.
class Event {
public:
    Event(int type, Point location) : type_(type), location_(location) {}

    int type() const { return type_; }
    Point location() const { return location_; }
    std::uint64_t flags() const { return flags_; }
    void setFlags(std::uint64_t flags) { flags_ = flags; }

    std::int64_t integerField(int field) const;
    double doubleField(int field) const;
    void setIntegerField(int field, std::int64_t value);
    void setDoubleField(int field, double value);

    bool isMouseEvent() const;
    bool isKeyboardEvent() const;

private:
    struct FieldValue {
        bool isDouble = false;
        std::int64_t integer = 0;
        double real = 0;
    };

    int type_;
    Point location_;
    std::uint64_t flags_ = 0;
    std::map<int, FieldValue> fields_;
};

// An event as it was posted: to the system at a tap location, or to one process.
struct PostedEvent {
    Event event;
    std::optional<int> tap;
    std::optional<int> pid;
    // Keyboard events sent to an application through its element also carry the character.
    std::optional<std::uint16_t> character;
};

// A new event as every backend makes it: the source's state recorded when there is one; the
// backend gives where the pointer is and which modifiers are down.
Event makeKeyboardEvent(const EventSource* source, std::uint16_t virtualKey, bool keyDown,
                        Point location, std::uint64_t flags);
Event makeMouseEvent(const EventSource* source, int mouseType, Point position, int mouseButton,
                     std::uint64_t flags);

} // namespace platform::desktop
