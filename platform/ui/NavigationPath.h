#pragma once

#include "platform/observation/Observable.h"
#include "platform/ui/Node.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace platform::ui {

// The screens pushed onto one navigation stack, over its root, and the destinations its content
// declared for pushed values. Observable: the stack redraws when a screen is pushed or popped.
class NavigationPath {
public:
    const std::vector<Node>& screens() const { return screens_.get(); }
    void push(Node screen) {
        screens_.modify([&](auto& screens) { screens.push_back(std::move(screen)); });
    }
    void pop() {
        if (!screens_.peek().empty()) {
            screens_.modify([](auto& screens) { screens.pop_back(); });
        }
    }

    template <class T>
    void setDestination(std::function<Node(const T&)> make) {
        destinations_[typeid(T)] = std::make_shared<std::function<Node(const T&)>>(std::move(make));
    }

    // Pushes the screen that the destination declared for T shows for `value`.
    template <class T>
    void pushValue(const T& value) {
        auto found = destinations_.find(typeid(T));
        if (found == destinations_.end()) {
            throw std::logic_error("No navigation destination for " + demangledTypeName(typeid(T)) +
                                   " in this navigation stack; declare one with "
                                   "NavigationDestination around the links.");
        }
        push((*std::static_pointer_cast<std::function<Node(const T&)>>(found->second))(value));
    }

private:
    observation::Registrar registrar_;
    observation::Property<std::vector<Node>> screens_{registrar_};
    std::map<std::type_index, std::shared_ptr<void>> destinations_;
};

} // namespace platform::ui
