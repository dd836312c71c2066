#pragma once

#include "configurator/Model/Vehicle.h"
#include "platform/foundation/UUID.h"

#include <cstdint>
#include <vector>

namespace velmora {

// How many cars of one vehicle were ordered in each week. Not part of the catalogue file.
struct OrderStat {
    // The figure of one week; `id` identifies the row in tables.
    struct Item {
        // A new row with a fresh identifier.
        Item(std::int64_t week, std::int64_t amount) : weekNumber(week), orderedAmount(amount) {}

        platform::foundation::UUID id;
        std::int64_t weekNumber;
        std::int64_t orderedAmount;
    };

    Vehicle::Id vehicleId;
    std::vector<Item> items;
};

} // namespace velmora
