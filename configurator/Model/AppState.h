#pragma once

#include "configurator/Model/Accessory.h"
#include "configurator/Model/Entities.h"
#include "configurator/Model/Special.h"
#include "configurator/Model/Vehicle.h"
#include "platform/observation/Observable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace velmora {

// The selection and pricing state of one configurator window. Selections hold copies of catalogue
// records; only the operations below clear them when records go away.
class AppState {
    // First, so that it exists before the properties that refer to it.
    platform::observation::Registrar registrar_;

public:
    enum class Tab { Vehicles, Specials, Accessories };

    explicit AppState(Entities& entities);
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // The catalogue store; fixed for the object's lifetime.
    Entities& entities() const { return entities_; }

    platform::observation::Property<Tab> currentTab{registrar_, Tab::Vehicles};
    platform::observation::Property<std::optional<Special>> selectedSpecial{registrar_};
    platform::observation::Property<std::optional<Vehicle>> selectedVehicle{registrar_};
    platform::observation::Property<std::unordered_set<Accessory>> selectedAccessories{registrar_};
    // The discount in percent, as typed.
    platform::observation::Property<std::string> currentRebate{registrar_, "0"};
    platform::observation::Property<bool> addAccessoryPriceToFinalPrice{registrar_, true};

    std::optional<Vehicle::Id> selectedVehicleId() const;
    // Selects the first vehicle of the store with the identifier, or none; always notifies.
    void setSelectedVehicleId(const std::optional<Vehicle::Id>& id);

    std::unordered_set<Accessory::Id> selectedAccessoryIds() const;
    // Selects every accessory of the store whose identifier is in `ids`.
    void setSelectedAccessoryIds(const std::unordered_set<Accessory::Id>& ids);

    // The discount text as a whole number, or none when it is not one.
    std::optional<std::int64_t> currentIntRebate() const;

    // The selected accessories that the selected special does not include, when they count.
    double accessoriesPrice() const;
    // The vehicle plus the accessories price when it counts, less the discount; never rounded.
    double totalPrice() const;

    void deleteVehicle(const Vehicle& vehicle);
    void deleteAccessory(const Accessory& accessory);
    void deleteSpecial(const Special& special);

    // Reloads the catalogue and starts the selection over with the file's first special; the tab
    // and the discount text stay.
    void reset();

    // Strict decimal whole number: an optional sign and digits only, within 64 bits.
    static std::optional<std::int64_t> parseWholeNumber(std::string_view text);

private:
    Entities& entities_;
};

} // namespace velmora
