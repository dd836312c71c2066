#pragma once

#include "platform/uikit/NSObject.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace platform::uikit {

// The classes the runtime can create by name: what an interface file, the scene manifest and
// UIApplicationMain refer to. The platform's own classes are always there; an app adds its own
// with UIKIT_REGISTER_CLASS.
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<NSObject>()>;

    static ClassRegistry& shared();

    template <class T>
    void registerClass(std::string name) {
        add(std::move(name), typeid(T), [] { return std::make_shared<T>(); });
    }

    // A new instance of the class named `name`; none for an unknown name.
    std::shared_ptr<NSObject> instantiate(std::string_view name) const;
    std::optional<std::string> nameOf(std::type_index type) const;

private:
    ClassRegistry();
    void add(std::string name, std::type_index type, Factory factory);

    mutable std::mutex mutex_;
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::type_index, std::string> names_;
};

// The registered name of class T. Throws ObjCException "NSInvalidArgumentException" when T was
// never registered.
std::string NSStringFromClass(std::type_index type);
template <class T>
std::string NSStringFromClass() {
    return NSStringFromClass(typeid(T));
}

template <class T>
struct ClassRegistration {
    explicit ClassRegistration(std::string name) {
        ClassRegistry::shared().registerClass<T>(std::move(name));
    }
};

} // namespace platform::uikit

// Makes class `Type` known to the runtime by its own name, as the app's interface file and scene
// manifest spell it. Place it in the class's source file, at namespace scope.
#define UIKIT_REGISTER_CLASS(Type)                                                                 \
    static const ::platform::uikit::ClassRegistration<Type> uikitRegistration##Type {              \
#Type                                                                                      \
    }
