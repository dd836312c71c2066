#pragma once

#include "configurator/Model/Accessory.h"
#include "configurator/Model/OrderStat.h"
#include "configurator/Model/Special.h"
#include "configurator/Model/Vehicle.h"
#include "platform/observation/Observable.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace velmora {

// The catalogue store: the records of "velmora.json" in the main bundle, as the screens and their
// edits have left them. Every list is observable on its own.
class Entities {
    // First, so that it exists before the properties that refer to it.
    platform::observation::Registrar registrar_;

public:
    // Empty lists; reset() loads the catalogue.
    Entities();
    Entities(const Entities&) = delete;
    Entities& operator=(const Entities&) = delete;

    platform::observation::Property<std::vector<Vehicle>> vehicles{registrar_};
    platform::observation::Property<std::vector<Accessory>> accessories{registrar_};
    platform::observation::Property<std::vector<Special>> specials{registrar_};
    platform::observation::Property<std::vector<OrderStat>> orderStatistics{registrar_};

    // The first record with the identifier, if any.
    std::optional<Vehicle> getVehicle(const Vehicle::Id& id) const;
    std::optional<Accessory> getAccessory(const Accessory::Id& id) const;
    std::optional<Special> getSpecial(const Special::Id& id) const;

    // The weeks of the first statistics of the vehicle; empty when it has none.
    std::vector<OrderStat::Item> getStatistics(const Vehicle::Id& vehicleId) const;

    // Reloads vehicles, accessories and specials from the main bundle's "velmora.json" in the
    // current language. Any failure is a fatal error; the lists are replaced only once the whole
    // file has decoded, so a failure leaves them as they were.
    void reset();

private:
    // Where the first vehicle with each identifier stands in the version of `vehicles` they were
    // found in, so that a lookup in a large catalogue does not walk it.
    mutable std::unordered_map<Vehicle::Id, size_t> vehiclePositions_;
    mutable std::optional<uint64_t> vehiclePositionsVersion_;
};

} // namespace velmora
