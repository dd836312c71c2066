#pragma once

#include "platform/observation/Observable.h"

#include <optional>
#include <string_view>

namespace platform::foundation {
class Locale;
}

namespace velmora {

// The app-wide configuration: the language of catalogue and country names, and two switches for
// test scenarios that nothing in the app reads. There is one instance, AppConfig::shared().
class AppConfig {
    // First, so that it exists before the properties that refer to it.
    platform::observation::Registrar registrar_;

public:
    enum class Language { EN, DE };

    static std::string_view rawValue(Language language);
    // Only exactly "en_us" or "de_DE".
    static std::optional<Language> languageFromRawValue(std::string_view rawValue);
    // DE for every German-language locale, whatever its region; EN otherwise.
    static Language initialLanguage(const platform::foundation::Locale& deviceLocale);

    // Created on first use, from the device locale at that moment.
    static AppConfig& shared();

    AppConfig(const AppConfig&) = delete;
    AppConfig& operator=(const AppConfig&) = delete;

    platform::observation::Property<Language> language;
    platform::observation::Property<bool> buggyMode{registrar_, false};
    platform::observation::Property<bool> loadTestingMode{registrar_, false};

private:
    AppConfig();
};

} // namespace velmora
