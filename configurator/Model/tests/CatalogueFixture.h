/*
 * Supplies tests with a small catalogue as editable JSON and with a guard that switches the app
 * language. A test changes the JSON as it needs and writes it out as text, so the real loading
 * code reads it.
 */
#pragma once

#include "configurator/Model/AppConfig.h"

#include <nlohmann/json.hpp>

namespace velmora::testing {

// A small valid catalogue: two vehicles, two specials, three accessories, all five text lists.
inline nlohmann::json smallCatalogue() {
    // Parsed anew on each call, so one test's edits do not reach another. Specials carry no id
    // here, and "acs" names accessories by id, separated by a space.
    return nlohmann::json::parse(R"({"data": {
        "vehicles": [
            {"id": "V1", "name": "Civetta", "price": 18490},
            {"id": "V2", "name": "Stellaris", "price": 78900.5}
        ],
        "specials": [
            {"name_en": "Comfort", "name_de": "Komfort", "desc_en": "Seats", "desc_de": "Sitze",
             "price": 790, "acs": "A1 A2"},
            {"name_en": "None", "name_de": "Keins", "desc_en": "-", "desc_de": "-",
             "price": 0, "acs": ""}
        ],
        "accessories": [
            {"id": "A1", "price": 129, "name_en": "Floor mats", "name_de": "Fußmatten"},
            {"id": "A2", "price": 420.5, "name_en": "Sensors", "name_de": "Sensoren"},
            {"id": "A3", "price": 1290, "name_en": "Navigation", "name_de": "Navigation"}
        ],
        "vehicleColumn": {"name_en": ["Model"], "name_de": ["Modell"]},
        "vehicleColumn_new": {"name_en": ["Model"], "name_de": ["Modell"]},
        "specialColumn": {"name_en": ["Package"], "name_de": ["Paket"]},
        "accessoryColumn": {"name_en": ["Name"], "name_de": ["Name"]},
        "statisticsColumn": {"name_en": ["Week"], "name_de": ["Woche"]}
    }})");
}

// Sets the app language for one test and restores it afterwards.
class LanguageScope {
public:
    // The old language is stored before the body writes the new one. Scopes can be nested, as the
    // inner one ends first.
    explicit LanguageScope(AppConfig::Language language)
        : previous_(AppConfig::shared().language.peek()) {
        AppConfig::shared().language = language;
    }
    ~LanguageScope() { AppConfig::shared().language = previous_; }
    // A copy would write the old language back a second time, at the end of its own life.
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    AppConfig::Language previous_;
};

} // namespace velmora::testing
