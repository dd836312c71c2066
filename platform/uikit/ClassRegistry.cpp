/*
 * Keeps two tables, from class name to factory and from C++ type to name, so that a string can
 * become an object and an object can tell its registered name. Registration writes both tables and
 * lookups read one, all under the same mutex.
 */
#include "platform/uikit/ClassRegistry.h"

#include "platform/foundation/ObjCException.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"

namespace platform::uikit {

// The local static is built on the first call, so a registration object in any source file can use
// it during static initialization, whatever order those files are initialized in.
ClassRegistry& ClassRegistry::shared() {
    static ClassRegistry registry;
    return registry;
}

ClassRegistry::ClassRegistry() {
    // Registered here rather than beside each class, so that the linker never drops one that only
    // an interface file names.
    registerClass<UIApplication>("UIApplication");
    registerClass<UIView>("UIView");
    registerClass<UITextField>("UITextField");
    registerClass<UIButton>("UIButton");
    registerClass<UIViewController>("UIViewController");
}

void ClassRegistry::add(std::string name, std::type_index type, Factory factory) {
    std::lock_guard lock(mutex_);
    // The name is copied here because the next line moves it. Registering a name again replaces
    // its factory.
    names_.insert_or_assign(type, name);
    factories_.insert_or_assign(std::move(name), std::move(factory));
}

std::shared_ptr<NSObject> ClassRegistry::instantiate(std::string_view name) const {
    Factory factory;
    {
        std::lock_guard lock(mutex_);
        auto found = factories_.find(name);
        if (found == factories_.end()) {
            return nullptr;
        }
        // Copied so that the factory runs after the lock is released: a constructor that calls
        // back into the registry would otherwise deadlock on the non-recursive mutex.
        factory = found->second;
    }
    return factory();
}

std::optional<std::string> ClassRegistry::nameOf(std::type_index type) const {
    std::lock_guard lock(mutex_);
    auto found = names_.find(type);
    if (found == names_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string NSStringFromClass(std::type_index type) {
    if (auto name = ClassRegistry::shared().nameOf(type)) {
        return *name;
    }
    throw ObjCException("NSInvalidArgumentException",
                        std::string("class ") + type.name() +
                            " is not registered; add UIKIT_REGISTER_CLASS to its source file");
}

} // namespace platform::uikit
