/*
 * Builds synthetic key and mouse events and stores their numbered fields. The two factories choose
 * the type, write the one field that identifies the key or button, and pass the event through
 * fromSource, which adds the flags and source state. A field keeps one value together with its
 * kind, and the readers convert it on the way out.
 */
#include "platform/desktop/Event.h"

#include <cmath>
#include <utility>

namespace platform::desktop {

std::int64_t Event::integerField(int field) const {
    auto found = fields_.find(field);
    if (found == fields_.end()) {
        return 0;
    }
    // A real value is rounded to the nearest integer with halves away from zero, so 2.5 reads as 3
    // and -2.5 as -3.
    const FieldValue& value = found->second;
    return value.isDouble ? static_cast<std::int64_t>(std::llround(value.real)) : value.integer;
}

double Event::doubleField(int field) const {
    auto found = fields_.find(field);
    if (found == fields_.end()) {
        return 0;
    }
    const FieldValue& value = found->second;
    return value.isDouble ? value.real : static_cast<double>(value.integer);
}

void Event::setIntegerField(int field, std::int64_t value) {
    fields_[field] = FieldValue{false, value, 0};
}

void Event::setDoubleField(int field, double value) {
    fields_[field] = FieldValue{true, 0, value};
}

bool Event::isMouseEvent() const {
    using namespace event_type;
    // Two ranges are needed because the key types 10 to 12 lie between them; MouseMoved, 5, falls
    // inside the first.
    return (type_ >= LeftMouseDown && type_ <= RightMouseDragged) ||
           (type_ >= OtherMouseDown && type_ <= OtherMouseDragged);
}

bool Event::isKeyboardEvent() const {
    using namespace event_type;
    return type_ == KeyDown || type_ == KeyUp || type_ == FlagsChanged;
}

namespace {

Event fromSource(const EventSource* source, Event event, std::uint64_t flags) {
    event.setFlags(flags);
    // Without a source the field stays unset and reads as 0, the same number as CombinedSession.
    if (source) {
        event.setIntegerField(event_field::EventSourceStateID, source->stateID);
    }
    return event;
}

} // namespace

Event makeKeyboardEvent(const EventSource* source, std::uint16_t virtualKey, bool keyDown,
                        Point location, std::uint64_t flags) {
    Event event(keyDown ? event_type::KeyDown : event_type::KeyUp, location);
    event.setIntegerField(event_field::KeyboardEventKeycode, virtualKey);
    return fromSource(source, std::move(event), flags);
}

Event makeMouseEvent(const EventSource* source, int mouseType, Point position, int mouseButton,
                     std::uint64_t flags) {
    Event event(mouseType, position);
    event.setIntegerField(event_field::MouseEventButtonNumber, mouseButton);
    return fromSource(source, std::move(event), flags);
}

} // namespace platform::desktop
