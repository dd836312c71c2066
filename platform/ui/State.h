#pragma once

#include "platform/observation/Observable.h"
#include "platform/ui/Binding.h"

#include <memory>
#include <utility>

namespace platform::ui {

// Storage of one piece of view-local state. It is observable, so the view that reads it is
// invalidated when it is written.
template <class T>
struct StateBox {
    explicit StateBox(T initial) : value(registrar, std::move(initial)) {}

    observation::Registrar registrar;
    observation::Property<T> value;
};

// A handle to view-local state, kept by the runtime under the view's structural identity. Handles
// and their bindings stay safe to use after the view has left the tree; writes then go nowhere.
template <class T>
class State {
public:
    explicit State(std::shared_ptr<StateBox<T>> box) : box_(std::move(box)) {}

    const T& get() const { return box_->value.get(); }
    void set(T value) const { box_->value.set(std::move(value)); }

    Binding<T> binding() const {
        auto box = box_;
        return Binding<T>([box] { return box->value.get(); },
                          [box](T value) { box->value.set(std::move(value)); });
    }

private:
    std::shared_ptr<StateBox<T>> box_;
};

} // namespace platform::ui
