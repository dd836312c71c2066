#pragma once

#include "configurator/Model/RecordId.h"

#include <string>

namespace platform::foundation {
class Decoder;
}

namespace velmora {

// An extra that can be added to a vehicle, with its price in euros. The name is in the language
// that was current when the record was decoded.
class Accessory {
public:
    using Id = RecordId<Accessory>;

    Accessory(Id id, std::string name, double price);

    // Reads "id", "price" and then the name of the current language ("name_de" or "name_en").
    static Accessory decode(const platform::foundation::Decoder& decoder);

    const Id& id() const { return id_; }
    const std::string& name() const { return name_; }
    double price() const { return price_; }

    const std::string& idString() const { return id_.value; }
    // The price as German currency text, whatever the app's language.
    std::string formattedPrice() const;

    bool operator==(const Accessory&) const = default;

private:
    Id id_;
    std::string name_;
    double price_;
};

} // namespace velmora

template <>
struct std::hash<velmora::Accessory> {
    std::size_t operator()(const velmora::Accessory& accessory) const noexcept;
};
