/*
 * Holds the catalogue lists, answers lookups by identifier and reloads the lists from the bundled
 * file. reset() locates, reads and decodes the file, and replaces vehicles, accessories and
 * specials only after all three steps have worked; the order statistics are left alone. Lookups
 * return copies. Vehicles are found through an index of positions, while the other lists are
 * searched from the front.
 */
#include "configurator/Model/Entities.h"

#include "configurator/Model/AppDataContainer.h"
#include "configurator/Model/CatalogueLoadFailure.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/JSONDecoder.h"
#include "platform/foundation/WholeFile.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace velmora {

namespace {

template <class Record>
std::optional<Record> firstWithId(const std::vector<Record>& records,
                                  const typename Record::Id& id) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const Record& record) { return record.id() == id; });
    return found == records.end() ? std::nullopt : std::optional<Record>(*found);
}

} // namespace

Entities::Entities() = default;

// Const for callers, though it rebuilds the mutable index when the list's version has moved on.
// Stored positions hold only for that version, so the check must come before the lookup.
std::optional<Vehicle> Entities::getVehicle(const Vehicle::Id& id) const {
    const auto& all = vehicles.get();
    if (vehiclePositionsVersion_ != vehicles.version()) {
        vehiclePositions_.clear();
        for (size_t i = 0; i < all.size(); ++i) {
            // emplace keeps the entry already there: identifiers A, B, A give A at 0 and B at 1,
            // so the first record wins, as in firstWithId.
            vehiclePositions_.emplace(all[i].id(), i);
        }
        // Recorded last, so that an exception while filling leaves the index marked as outdated.
        vehiclePositionsVersion_ = vehicles.version();
    }
    auto found = vehiclePositions_.find(id);
    return found == vehiclePositions_.end() ? std::nullopt : std::optional(all[found->second]);
}

std::optional<Accessory> Entities::getAccessory(const Accessory::Id& id) const {
    return firstWithId(accessories.get(), id);
}

std::optional<Special> Entities::getSpecial(const Special::Id& id) const {
    return firstWithId(specials.get(), id);
}

std::vector<OrderStat::Item> Entities::getStatistics(const Vehicle::Id& vehicleId) const {
    const auto& statistics = orderStatistics.get();
    const auto found =
        std::find_if(statistics.begin(), statistics.end(),
                     [&](const OrderStat& stat) { return stat.vehicleId == vehicleId; });
    return found == statistics.end() ? std::vector<OrderStat::Item>{} : found->items;
}

void Entities::reset() {
    using namespace platform::foundation;
    const auto url = Bundle::main().url("velmora.json", "");
    if (!url) {
        fatalError(CatalogueLoadFailure::notFound);
        return;
    }
    const auto bytes = platform::foundation::readWholeFile(*url);
    if (!bytes) {
        fatalError(CatalogueLoadFailure::unreadable);
        return;
    }
    // Declared outside the try block so that the catch covers only the decoding, not the replacing
    // of the lists.
    std::optional<AppDataContainer> container;
    try {
        container = JSONDecoder().decode<AppDataContainer>(*bytes);
    } catch (const std::exception& error) {
        fatalError(CatalogueLoadFailure::decodingMessage(error));
        return;
    }
    vehicles.set(std::move(container->data.vehicles));
    accessories.set(std::move(container->data.accessories));
    specials.set(std::move(container->data.specials));
}

} // namespace velmora
