#pragma once

#include "platform/cf/Object.h"
#include "platform/desktop/Observer.h"

#include <memory>

namespace platform::desktop {

// An accessibility observer as a platform object. When the last reference goes, the desktop
// stops delivering to it.
class AXObserver final : public cf::Object {
public:
    static cf::TypeID getTypeID();
    static AXObserver* create(std::shared_ptr<Observer> observer) {
        return new AXObserver(std::move(observer));
    }

    const std::shared_ptr<Observer>& observer() const { return observer_; }

    cf::TypeID typeID() const override { return getTypeID(); }
    std::string description() const override;

private:
    explicit AXObserver(std::shared_ptr<Observer> observer) : observer_(std::move(observer)) {}
    std::shared_ptr<Observer> observer_;
};

} // namespace platform::desktop
