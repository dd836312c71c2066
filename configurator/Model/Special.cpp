/*
 * Builds specials from the catalogue file and hashes them. Decoding reads the shared language
 * setting, takes the name and description for it, splits the accessory text into identifiers and
 * adds a fresh identifier for the special itself. The hash covers the same five fields that
 * equality compares.
 */
#include "configurator/Model/Special.h"

#include "configurator/Model/AppConfig.h"
#include "platform/foundation/JSONDecoder.h"
#include "platform/foundation/UUID.h"

namespace velmora {

Special::Special(Id id, std::string name, double price, std::string description,
                 std::unordered_set<Accessory::Id> accessories)
    : id_(std::move(id)), name_(std::move(name)), price_(price),
      description_(std::move(description)), accessories_(std::move(accessories)) {}

Special Special::decode(const platform::foundation::Decoder& decoder) {
    const auto record = decoder.container("Special");
    // Only this language's keys are read, so a language change reaches these texts only when the
    // file is decoded again.
    const bool german = AppConfig::shared().language.get() == AppConfig::Language::DE;
    auto name = record.decode<std::string>(german ? "name_de" : "name_en");
    auto description = record.decode<std::string>(german ? "desc_de" : "desc_en");
    const auto price = record.decode<double>("price");
    auto accessories = accessoryIds(record.decode<std::string>("acs"));
    return {newId(), std::move(name), price, std::move(description), std::move(accessories)};
}

Special::Id Special::newId() {
    return Id{platform::foundation::UUID().uuidString()};
}

std::unordered_set<Accessory::Id> Special::accessoryIds(std::string_view spaceSeparated) {
    std::unordered_set<Accessory::Id> ids;
    while (true) {
        const auto space = spaceSeparated.find(' ');
        // "a1 a2" gives a1, then a2: without a further space substr takes the rest, and the loop
        // ends after that insert. Repeated identifiers collapse in the set.
        ids.insert(Accessory::Id{std::string(spaceSeparated.substr(0, space))});
        if (space == std::string_view::npos) {
            return ids;
        }
        spaceSeparated.remove_prefix(space + 1);
    }
}

} // namespace velmora

std::size_t
std::hash<velmora::Special>::operator()(const velmora::Special& special) const noexcept {
    std::size_t seed = std::hash<velmora::Special::Id>()(special.id());
    velmora::hashCombine(seed, std::hash<std::string>()(special.name()));
    velmora::hashCombine(seed, std::hash<double>()(special.price()));
    velmora::hashCombine(seed, std::hash<std::string>()(special.description()));
    // A set has no order, so its members are summed rather than folded in sequence.
    std::size_t members = 0;
    // Equal sets may iterate in different orders, yet equal specials must hash alike; the sum
    // comes out the same either way.
    for (const auto& id : special.accessories()) {
        members += std::hash<velmora::Accessory::Id>()(id);
    }
    velmora::hashCombine(seed, members);
    return seed;
}
