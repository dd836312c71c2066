/*
 * Gives the Context templates access to the state and environment kept in the view's host.
 */
#include "platform/ui/Context.h"

#include "platform/ui/detail/ViewHost.h"

#include <stdexcept>

namespace platform::ui {

std::shared_ptr<void>& Context::stateSlot(std::string_view name, const std::type_info& type) {
    // The type joins the name in the key, so one name used with two types gets two slots.
    std::string key(name);
    key += '|';
    key += type.name();
    // stateWith() reads an empty slot as first display and fills it through this reference.
    return host_.states[key];
}

const EnvironmentValues& Context::env() const {
    return *host_.env;
}

void Context::missingEnvironmentObject(const std::string& typeName) const {
    throw std::logic_error("No " + typeName + " in the environment of " + host_.view.typeName() +
                           " (" + host_.path + "); place one with .environment() on an ancestor.");
}

} // namespace platform::ui
