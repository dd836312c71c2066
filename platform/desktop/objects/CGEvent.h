#pragma once

#include "platform/cf/Object.h"
#include "platform/desktop/Event.h"

namespace platform::desktop {

// A synthetic event as a platform object; like the platform's, it is not meant to be changed from
// two threads at once.
class CGEvent final : public cf::Object {
public:
    static cf::TypeID getTypeID();
    static CGEvent* create(Event event) { return new CGEvent(std::move(event)); }

    Event& event() { return event_; }

    cf::TypeID typeID() const override { return getTypeID(); }
    std::string description() const override;

private:
    explicit CGEvent(Event event) : event_(std::move(event)) {}
    Event event_;
};

// An event source as a platform object.
class CGEventSource final : public cf::Object {
public:
    static cf::TypeID getTypeID();
    static CGEventSource* create(EventSource source) { return new CGEventSource(source); }

    const EventSource& source() const { return source_; }

    cf::TypeID typeID() const override { return getTypeID(); }
    std::string description() const override;

private:
    explicit CGEventSource(EventSource source) : source_(source) {}
    EventSource source_;
};

} // namespace platform::desktop
