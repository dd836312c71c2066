/*
 * Gives screen tests an app that runs on its own temporary bundle with a known catalogue. The
 * ScreenTest constructor sets the locale and the language and fills the bundle; launch() then
 * creates the app over a store path in that bundle and opens a window on its body. appState()
 * reads from that window, so it needs a window first. BothWidths and the macro at the end run the
 * same suite once per size class.
 */
#pragma once

#include "configurator/Model/AppState.h"
#include "configurator/Model/PriceFormatter.h"
#include "configurator/Model/tests/TemporaryBundle.h"
#include "configurator/iOS_VelmoraApp.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/testing/App.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace velmora::testing {

// The catalogue of the screen tests: prices whose German texts sort differently from their
// values (1.234 before 999), a special including two accessories, one including none and one
// including an id that names nothing, and accessory names with spaces.
inline nlohmann::json screenCatalogue() {
    // Tests rely on the order of these arrays: vehicles start as V2, V1, V3, Comfort is the first
    // special, and the first accessory switch belongs to A2. "acs" holds accessory IDs separated
    // by spaces. Reordering or adding entries changes expected counts and positions elsewhere.
    return nlohmann::json::parse(R"({"data": {
        "vehicles": [
            {"id": "V2", "name": "Stellaris", "price": 999},
            {"id": "V1", "name": "Civetta", "price": 1234},
            {"id": "V3", "name": "Aurelio", "price": 45000}
        ],
        "specials": [
            {"name_en": "Comfort", "name_de": "Komfort", "desc_en": "Mats and sensors",
             "desc_de": "Matten und Sensoren", "price": 790, "acs": "A1 A2"},
            {"name_en": "Plain", "name_de": "Schlicht", "desc_en": "-", "desc_de": "-",
             "price": 0, "acs": ""},
            {"name_en": "Ghost", "name_de": "Geist", "desc_en": "Nothing real",
             "desc_de": "Nichts", "price": 10, "acs": "X9"}
        ],
        "accessories": [
            {"id": "A2", "price": 420.5, "name_en": "Parking sensors", "name_de": "Einparkhilfe"},
            {"id": "A1", "price": 129, "name_en": "Floor mats", "name_de": "Fußmatten"},
            {"id": "A3", "price": 1290, "name_en": "Navigation system", "name_de": "Navigation"}
        ],
        "vehicleColumn": {"name_en": ["Model"], "name_de": ["Modell"]},
        "vehicleColumn_new": {"name_en": ["Model"], "name_de": ["Modell"]},
        "specialColumn": {"name_en": ["Package"], "name_de": ["Paket"]},
        "accessoryColumn": {"name_en": ["Name"], "name_de": ["Name"]},
        "statisticsColumn": {"name_en": ["Week"], "name_de": ["Woche"]}
    }})");
}

// Formats in German whatever the app language is, so tests running in English also expect German
// price texts.
inline std::string euros(double amount) {
    return PriceFormatter::format(amount, AppConfig::Language::DE);
}

// A main bundle with a catalogue and the app's string tables, a store file in it, and the
// device locale set for the test; launch() opens a window of the app in one width.
class ScreenTest : public ::testing::Test {
protected:
    // Locale and language are process-wide and are not restored afterwards; a test gets a defined
    // start because this constructor sets both again.
    explicit ScreenTest(std::string locale = "en_US") {
        platform::foundation::Locale::setCurrent(platform::foundation::Locale(locale));
        AppConfig::shared().language =
            AppConfig::initialLanguage(platform::foundation::Locale(locale));
        // Without a recursive option, copy() takes the files directly in each folder and leaves
        // out subfolders. It throws if a source folder is missing.
        for (const char* language : {"en.lproj", "de.lproj"}) {
            std::filesystem::copy(std::filesystem::path(VELMORA_RESOURCES_DIR) / language,
                                  bundle_.folder() / language);
        }
        bundle_.writeCatalogue(screenCatalogue().dump());
    }

    // Takes parsed JSON, so a test can change the result of screenCatalogue() and pass it on.
    void writeCatalogue(const nlohmann::json& catalogue) {
        bundle_.writeCatalogue(catalogue.dump());
    }
    std::filesystem::path storeURL() const { return bundle_.folder() / "store" / "default.store"; }

    // The store path is the same for the whole test, so a second launch() uses the path of the
    // first. It also replaces window_, which ends the reference returned before.
    platform::ui::testing::App& launch(platform::ui::SizeClass sizeClass) {
        app_ = std::make_unique<iOS_VelmoraApp>(storeURL());
        window_ = std::make_unique<platform::ui::testing::App>(app_->body(), sizeClass);
        return *window_;
    }

    AppState& appState() { return *window_->environmentObject<AppState>(); }

    // Members are destroyed in reverse order: the window goes before the app it was built from,
    // and the bundle goes last.
    TemporaryBundle bundle_;
    std::unique_ptr<iOS_VelmoraApp> app_;
    std::unique_ptr<platform::ui::testing::App> window_;
};

// The same test in compact (phone) and regular (tablet) width.
class BothWidths : public ScreenTest,
                   public ::testing::WithParamInterface<platform::ui::SizeClass> {
protected:
    // Hides the base class's launch(SizeClass), so the width comes from the test parameter.
    platform::ui::testing::App& launch() { return ScreenTest::launch(GetParam()); }
    bool compact() const { return GetParam() == platform::ui::SizeClass::Compact; }
};

// GoogleTest appends this to the test name, which must be unique within the suite and
// alphanumeric.
inline std::string widthName(const ::testing::TestParamInfo<platform::ui::SizeClass>& info) {
    return info.param == platform::ui::SizeClass::Compact ? "Compact" : "Regular";
}

// Suite has to derive from BothWidths and use TEST_P. Its tests then run as, for example,
// Widths/Suite.Test/Compact.
#define VELMORA_IN_BOTH_WIDTHS(Suite)                                                              \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Widths, Suite,                                                                             \
        ::testing::Values(platform::ui::SizeClass::Compact, platform::ui::SizeClass::Regular),     \
        ::velmora::testing::widthName)

} // namespace velmora::testing
