/*
 * Decodes vehicles, formats their price and hashes them. Unlike a special's, the identifier comes
 * from the file, so decoding the same file again yields equal vehicles.
 */
#include "configurator/Model/Vehicle.h"

#include "configurator/Model/PriceFormatter.h"
#include "platform/foundation/JSONDecoder.h"

namespace velmora {

Vehicle::Vehicle(Id id, std::string name, double price)
    : id_(std::move(id)), name_(std::move(name)), price_(price) {}

Vehicle Vehicle::decode(const platform::foundation::Decoder& decoder) {
    const auto record = decoder.container("Vehicle");
    auto id = record.decode<std::string>("id");
    auto name = record.decode<std::string>("name");
    const auto price = record.decode<double>("price");
    return {Id{std::move(id)}, std::move(name), price};
}

std::string Vehicle::formattedPrice() const {
    return PriceFormatter::format(price_, AppConfig::Language::DE);
}

} // namespace velmora

// Folds the three fields that the defaulted equality compares. A field left out of equality must
// stay out of here too, or equal vehicles could hash differently.
std::size_t
std::hash<velmora::Vehicle>::operator()(const velmora::Vehicle& vehicle) const noexcept {
    std::size_t seed = std::hash<velmora::Vehicle::Id>()(vehicle.id());
    velmora::hashCombine(seed, std::hash<std::string>()(vehicle.name()));
    velmora::hashCombine(seed, std::hash<double>()(vehicle.price()));
    return seed;
}
