/*
 * Registers one runtime type for events and one for event sources, each on first use, and builds
 * their descriptions: type number and location for an event, state number for a source.
 */
#include "platform/desktop/objects/CGEvent.h"

namespace platform::desktop {

cf::TypeID CGEvent::getTypeID() {
    static const cf::TypeID type = cf::registerType("CGEvent");
    return type;
}

std::string CGEvent::description() const {
    return describeHead() + " {type=" + std::to_string(event_.type()) + ", location=(" +
           std::to_string(event_.location().x) + ", " + std::to_string(event_.location().y) + ")}";
}

cf::TypeID CGEventSource::getTypeID() {
    static const cf::TypeID type = cf::registerType("CGEventSource");
    return type;
}

std::string CGEventSource::description() const {
    return describeHead() + " {state=" + std::to_string(source_.stateID) + "}";
}

} // namespace platform::desktop
