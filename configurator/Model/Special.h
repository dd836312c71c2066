#pragma once

#include "configurator/Model/Accessory.h"
#include "configurator/Model/RecordId.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace platform::foundation {
class Decoder;
}

namespace velmora {

// A package with its own price that includes accessories, named by identifier. An identifier that
// names no accessory of the store stays in the set and simply matches nothing.
class Special {
public:
    using Id = RecordId<Special>;

    Special(Id id, std::string name, double price, std::string description,
            std::unordered_set<Accessory::Id> accessories);

    // Reads the name and description of the current language, "price" and "acs"; the identifier
    // is a new random UUID on every decoding, so a reloaded special is a different special.
    static Special decode(const platform::foundation::Decoder& decoder);

    // A fresh identifier, as decoding and the edit form give new specials.
    static Id newId();

    // Every piece between single spaces is one identifier, empty pieces included.
    static std::unordered_set<Accessory::Id> accessoryIds(std::string_view spaceSeparated);

    const Id& id() const { return id_; }
    const std::string& name() const { return name_; }
    double price() const { return price_; }
    const std::string& description() const { return description_; }
    const std::unordered_set<Accessory::Id>& accessories() const { return accessories_; }

    bool operator==(const Special&) const = default;

private:
    Id id_;
    std::string name_;
    double price_;
    std::string description_;
    std::unordered_set<Accessory::Id> accessories_;
};

} // namespace velmora

template <>
struct std::hash<velmora::Special> {
    std::size_t operator()(const velmora::Special& special) const noexcept;
};
