#pragma once

#include "platform/ui/Environment.h"
#include "platform/ui/State.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace platform::ui {

struct ViewHost;

// What a view's body can reach: its own state (kept under the view's structural identity) and the
// environment its ancestors set up.
class Context {
public:
    explicit Context(ViewHost& host) : host_(host) {}

    // State named `name` of this view, created with `initial` the first time the view is shown.
    template <class T>
    State<T> state(std::string_view name, T initial) {
        return stateWith<T>(name, [&initial] { return std::move(initial); });
    }

    // As state(), but the initial value is made by `make`, which runs only on first display.
    template <class T, class Make>
    State<T> stateWith(std::string_view name, Make make) {
        auto& slot = stateSlot(name, typeid(T));
        if (!slot) {
            slot = std::make_shared<StateBox<T>>(make());
        }
        return State<T>(std::static_pointer_cast<StateBox<T>>(slot));
    }

    // The shared object of type T that an ancestor placed in the environment.
    template <class T>
    T& environment() const {
        auto found = env().objects.find(typeid(T));
        if (found == env().objects.end()) {
            missingEnvironmentObject(demangledTypeName(typeid(T)));
        }
        return *static_cast<T*>(found->second.get());
    }

    std::optional<SizeClass> horizontalSizeClass() const { return env().horizontalSizeClass; }
    const DismissAction& dismiss() const { return env().dismiss; }
    std::string localized(const std::string& key) const { return env().localized(key); }

private:
    std::shared_ptr<void>& stateSlot(std::string_view name, const std::type_info& type);
    const EnvironmentValues& env() const;
    [[noreturn]] void missingEnvironmentObject(const std::string& typeName) const;

    ViewHost& host_;
};

} // namespace platform::ui
