#pragma once

#include "platform/observation/Observable.h"
#include "platform/ui/Binding.h"

namespace platform::ui {

// A two-way binding to an observable property: reading registers the reader, writing notifies.
// The property must outlive the binding's use (it belongs to an object in the environment).
template <class T>
Binding<T> bind(observation::Property<T>& property) {
    return Binding<T>([&property] { return property.get(); },
                      [&property](T value) { property.set(std::move(value)); });
}

} // namespace platform::ui
