/*
 * Builds a catalogue in memory as one JSON value: the vehicle and accessory lists grow with the
 * given counts, while the rest stays fixed. The same counts give the same content, so separate
 * runs can be compared.
 */
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace bench {

// A velmora.json of any size, for measuring how the configurator's costs grow with its catalogue.
inline nlohmann::json syntheticCatalogue(int vehicleCount, int accessoryCount) {
    using nlohmann::json;
    // Starting from json::array() keeps the list an empty array, not null, when the count is 0.
    json vehicles = json::array();
    for (int i = 0; i < vehicleCount; ++i) {
        char id[16];
        // Pads to five digits, so 42 becomes V00042; even the largest int fits the 16 bytes.
        std::snprintf(id, sizeof id, "V%05d", i);
        vehicles.push_back(
            {{"id", id}, {"name", "Vehicle " + std::to_string(i)}, {"price", 15000 + 37 * i}});
    }
    json accessories = json::array();
    for (int i = 0; i < accessoryCount; ++i) {
        accessories.push_back({{"id", "A" + std::to_string(i)},
                               {"price", 100 + i},
                               {"name_en", "Accessory " + std::to_string(i)},
                               {"name_de", "Zubehör " + std::to_string(i)}});
    }
    json texts = {{"name_en", {"Model"}}, {"name_de", {"Modell"}}};
    // The one special lists A1 and A2, which both exist only from three accessories up.
    return {{"data",
             {{"vehicles", vehicles},
              {"specials",
               {{{"name_en", "Comfort"},
                 {"name_de", "Komfort"},
                 {"desc_en", "Mats"},
                 {"desc_de", "Matten"},
                 {"price", 790},
                 {"acs", "A1 A2"}}}},
              {"accessories", accessories},
              {"vehicleColumn", texts},
              {"vehicleColumn_new", texts},
              {"specialColumn", texts},
              {"accessoryColumn", texts},
              {"statisticsColumn", texts}}}};
}

} // namespace bench
