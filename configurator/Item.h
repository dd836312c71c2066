#pragma once

#include "platform/observation/Observable.h"
#include "platform/persistence/Schema.h"

#include <chrono>

namespace velmora {

// The app's one persistent model type: a timestamped entry. Nothing in the app creates items; the
// type exists because the store's schema is built from it.
class Item {
    platform::observation::Registrar registrar_;

public:
    using Timestamp = std::chrono::system_clock::time_point;

    explicit Item(Timestamp created) : timestamp(registrar_, created) {}

    platform::observation::Property<Timestamp> timestamp;

    // How the store keeps items: one date attribute "timestamp".
    static platform::persistence::Entity entity();
};

} // namespace velmora
