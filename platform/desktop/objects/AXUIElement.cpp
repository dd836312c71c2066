/*
 * Gives accessibility elements a runtime type registered on first use, equality by the element
 * they refer to, and a printable description.
 */
#include "platform/desktop/objects/AXUIElement.h"

namespace platform::desktop {

cf::TypeID AXUIElement::getTypeID() {
    static const cf::TypeID type = cf::registerType("AXUIElement");
    return type;
}

// The type is compared first because the cast is valid only for another AXUIElement.
bool AXUIElement::equals(const Object& other) const {
    return other.typeID() == getTypeID() &&
           static_cast<const AXUIElement&>(other).element_ == element_;
}

std::string AXUIElement::description() const {
    if (element_.isSystemWide()) {
        return describeHead() + " {system wide}";
    }
    return describeHead() + " {pid=" + std::to_string(element_.pid) +
           ", element=" + std::to_string(element_.node) + "}";
}

} // namespace platform::desktop
