#pragma once

#include "configurator/Model/Accessory.h"
#include "configurator/Model/Special.h"
#include "configurator/Model/Vehicle.h"

#include <string>
#include <vector>

namespace platform::foundation {
class Decoder;
}

namespace velmora {

// The contents of the catalogue file: the records in file order, and the texts of the screens'
// tables in the language that was current at decoding.
struct AppData {
    std::vector<Vehicle> vehicles;
    std::vector<Special> specials;
    std::vector<Accessory> accessories;
    std::vector<std::string> vehicleColumn;
    std::vector<std::string> vehicleColumn_new;
    std::vector<std::string> specialColumn;
    std::vector<std::string> accessoryColumn;
    std::vector<std::string> statisticsColumn;

    // Reads the keys in declaration order; the first fault ends decoding.
    static AppData decode(const platform::foundation::Decoder& decoder);
};

} // namespace velmora
