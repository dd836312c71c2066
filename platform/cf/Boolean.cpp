#include "platform/cf/Boolean.h"

namespace platform::cf {

TypeID Boolean::getTypeID() {
    static const TypeID type = registerType("CFBoolean");
    return type;
}

// Allocated once and never destroyed: other objects' destructors may still release them at exit.
Boolean& Boolean::trueValue() {
    static auto* value = new Boolean(true);
    return *value;
}

Boolean& Boolean::falseValue() {
    static auto* value = new Boolean(false);
    return *value;
}

std::string Boolean::description() const {
    return describeHead() + "{value = " + (value_ ? "true" : "false") + "}";
}

} // namespace platform::cf
