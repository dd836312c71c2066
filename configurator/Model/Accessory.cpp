/*
 * Decodes accessories from catalogue records, formats their price and hashes them. Decoding
 * depends on shared state: the language set in AppConfig at that moment decides which name is
 * read.
 */
#include "configurator/Model/Accessory.h"

#include "configurator/Model/AppConfig.h"
#include "configurator/Model/PriceFormatter.h"
#include "platform/foundation/JSONDecoder.h"

namespace velmora {

Accessory::Accessory(Id id, std::string name, double price)
    : id_(std::move(id)), name_(std::move(name)), price_(price) {}

Accessory Accessory::decode(const platform::foundation::Decoder& decoder) {
    const auto record = decoder.container("Accessory");
    auto id = record.decode<std::string>("id");
    const auto price = record.decode<double>("price");
    const bool german = AppConfig::shared().language.get() == AppConfig::Language::DE;
    auto name = record.decode<std::string>(german ? "name_de" : "name_en");
    return {Id{std::move(id)}, std::move(name), price};
}

std::string Accessory::formattedPrice() const {
    return PriceFormatter::format(price_, AppConfig::Language::DE);
}

} // namespace velmora

// Combines the same three fields that equality compares, so equal accessories hash alike. The name
// counts too: one accessory decoded in two languages yields unequal values if its names differ.
std::size_t
std::hash<velmora::Accessory>::operator()(const velmora::Accessory& accessory) const noexcept {
    std::size_t seed = std::hash<velmora::Accessory::Id>()(accessory.id());
    velmora::hashCombine(seed, std::hash<std::string>()(accessory.name()));
    velmora::hashCombine(seed, std::hash<double>()(accessory.price()));
    return seed;
}
