/*
 * Looks up outlets and actions by name in the two maps that a class fills through declareOutlet
 * and declareAction, and turns a failed lookup into an exception that names the object's class.
 * The maps hold closures bound to the object itself, so the calls here need no knowledge of the
 * concrete type.
 */
#include "platform/uikit/NSObject.h"

#include "platform/foundation/ObjCException.h"
#include "platform/ui/View.h"
#include "platform/uikit/ClassRegistry.h"

#include <typeinfo>

namespace platform::uikit {

void NSObject::setValueForKey(const std::shared_ptr<NSObject>& value, const std::string& key) {
    auto outlet = outlets_.find(key);
    if (outlet == outlets_.end()) {
        throw ObjCException("NSUnknownKeyException",
                            "[" + classNameOf(*this) +
                                " setValue:forUndefinedKey:]: this class is not key value "
                                "coding-compliant for the key " +
                                key + ".");
    }
    // The closure refuses only a non-null object of the wrong class, so `value` can be
    // dereferenced for the message. A null value is accepted and clears the outlet.
    if (!outlet->second(value)) {
        throw ObjCException("NSInvalidArgumentException",
                            "the outlet " + key + " of " + classNameOf(*this) +
                                " cannot hold an object of class " + classNameOf(*value) + ".");
    }
}

bool NSObject::respondsToSelector(std::string_view selector) const {
    return actions_.find(selector) != actions_.end();
}

void NSObject::performSelector(std::string_view selector, NSObject& sender) {
    auto action = actions_.find(selector);
    if (action == actions_.end()) {
        throw ObjCException("NSInvalidArgumentException",
                            "-[" + classNameOf(*this) + " " + std::string(selector) +
                                "]: unrecognized selector sent to instance");
    }
    action->second(sender);
}

std::string classNameOf(const NSObject& object) {
    // NSObject is polymorphic, so typeid yields the object's most derived class even through this
    // base reference.
    const std::type_info& type = typeid(object);
    return ClassRegistry::shared().nameOf(type).value_or(ui::demangledTypeName(type));
}

} // namespace platform::uikit
