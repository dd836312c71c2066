#pragma once

#include "configurator/Model/RecordId.h"

#include <string>

namespace platform::foundation {
class Decoder;
}

namespace velmora {

// A car model of the catalogue with its base price in euros. The name is the same in every
// language.
class Vehicle {
public:
    using Id = RecordId<Vehicle>;

    Vehicle(Id id, std::string name, double price);

    // Reads "id", "name" and "price", in that order.
    static Vehicle decode(const platform::foundation::Decoder& decoder);

    const Id& id() const { return id_; }
    const std::string& name() const { return name_; }
    double price() const { return price_; }

    const std::string& idString() const { return id_.value; }
    // The price as German currency text, whatever the app's language.
    std::string formattedPrice() const;

    bool operator==(const Vehicle&) const = default;

private:
    Id id_;
    std::string name_;
    double price_;
};

} // namespace velmora

template <>
struct std::hash<velmora::Vehicle> {
    std::size_t operator()(const velmora::Vehicle& vehicle) const noexcept;
};
