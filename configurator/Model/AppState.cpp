/*
 * Keeps one window's selection in step with the catalogue store and works out the price from it.
 * Selecting by identifier looks the record up in the store and keeps a copy, and the delete
 * operations drop a matching selection before they remove the record. Prices are computed afresh
 * on each call from the current selection and the typed discount.
 */
#include "configurator/Model/AppState.h"

#include <algorithm>
#include <charconv>

namespace velmora {

namespace {

// Removes duplicates of the identifier too, so a later lookup cannot turn up a second record with
// it.
template <class Record>
void removeAllWithId(platform::observation::Property<std::vector<Record>>& records,
                     const typename Record::Id& id) {
    records.modify([&](std::vector<Record>& list) {
        std::erase_if(list, [&](const Record& record) { return record.id() == id; });
    });
}

} // namespace

AppState::AppState(Entities& entities) : entities_(entities) {}

std::optional<Vehicle::Id> AppState::selectedVehicleId() const {
    const auto& vehicle = selectedVehicle.get();
    return vehicle ? std::optional(vehicle->id()) : std::nullopt;
}

// An identifier the store does not know clears the selection, just as an absent one does.
void AppState::setSelectedVehicleId(const std::optional<Vehicle::Id>& id) {
    selectedVehicle = id ? entities_.getVehicle(*id) : std::nullopt;
}

std::unordered_set<Accessory::Id> AppState::selectedAccessoryIds() const {
    std::unordered_set<Accessory::Id> ids;
    for (const auto& accessory : selectedAccessories.get()) {
        ids.insert(accessory.id());
    }
    return ids;
}

void AppState::setSelectedAccessoryIds(const std::unordered_set<Accessory::Id>& ids) {
    std::unordered_set<Accessory> selection;
    for (const auto& accessory : entities_.accessories.get()) {
        if (ids.contains(accessory.id())) {
            selection.insert(accessory);
        }
    }
    selectedAccessories = std::move(selection);
}

std::optional<std::int64_t> AppState::parseWholeNumber(std::string_view text) {
    // from_chars takes a minus sign but not a plus sign, so the sign is checked here.
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // "+5" is parsed as "5" and "-5" as it stands; a lone sign or "+-5" has already been turned
    // away above.
    const std::string_view number = text.front() == '+' ? digits : text;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A number beyond 64 bits, such as 9223372036854775808, passes the digit check and is caught
    // here.
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> AppState::currentIntRebate() const {
    return parseWholeNumber(currentRebate.get());
}

double AppState::accessoriesPrice() const {
    if (!addAccessoryPriceToFinalPrice.get()) {
        return 0;
    }
    const auto& special = selectedSpecial.get();
    double price = 0;
    for (const auto& accessory : selectedAccessories.get()) {
        // With accessories at 100 and 250 and a special that includes the first, the sum is 250;
        // with no special it is 350.
        if (!special || !special->accessories().contains(accessory.id())) {
            price += accessory.price();
        }
    }
    return price;
}

double AppState::totalPrice() const {
    const auto& vehicle = selectedVehicle.get();
    double base = vehicle ? vehicle->price() : 0;
    if (addAccessoryPriceToFinalPrice.get()) {
        base = base + accessoriesPrice();
    }
    const auto rebate = currentIntRebate();
    // Converted before the division, since whole-number division would turn 15 percent into 0.
    // With a base of 21000 and "10" typed, the result is 21000 - 2100 = 18900; text that is no
    // whole number means no discount.
    const double discount = rebate ? static_cast<double>(*rebate) / 100 : 0;
    return base - (discount * base);
}

void AppState::deleteVehicle(const Vehicle& vehicle) {
    const auto& selected = selectedVehicle.get();
    // Compared by identifier alone, so a selected copy whose name or price differs from the
    // argument is cleared as well.
    if (selected && selected->id() == vehicle.id()) {
        selectedVehicle = std::nullopt;
    }
    removeAllWithId(entities_.vehicles, vehicle.id());
}

void AppState::deleteAccessory(const Accessory& accessory) {
    selectedAccessories.modify([&](auto& selection) { selection.erase(accessory); });
    removeAllWithId(entities_.accessories, accessory.id());
}

void AppState::deleteSpecial(const Special& special) {
    const auto& selected = selectedSpecial.get();
    if (selected && selected->id() == special.id()) {
        selectedSpecial = std::nullopt;
    }
    removeAllWithId(entities_.specials, special.id());
}

void AppState::reset() {
    // The store must reload first: decoding gives each special a new identifier, so one picked
    // earlier would match no record in the new list.
    entities_.reset();
    const auto& specials = entities_.specials.get();
    selectedSpecial = specials.empty() ? std::nullopt : std::optional(specials.front());
    selectedVehicle = std::nullopt;
    selectedAccessories.set({});
    addAccessoryPriceToFinalPrice = true;
}

} // namespace velmora
