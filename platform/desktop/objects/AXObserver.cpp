/*
 * Registers the class's runtime type once, on first use, and describes an observer by its process
 * identifier.
 */
#include "platform/desktop/objects/AXObserver.h"

namespace platform::desktop {

cf::TypeID AXObserver::getTypeID() {
    static const cf::TypeID type = cf::registerType("AXObserver");
    return type;
}

std::string AXObserver::description() const {
    return describeHead() + " {pid=" + std::to_string(observer_->pid()) + "}";
}

} // namespace platform::desktop
