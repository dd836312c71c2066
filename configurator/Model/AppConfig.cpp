/*
 * Chooses the app's language and converts it to and from its text form. shared() builds the single
 * instance on its first call, and the constructor seeds the language from the device locale.
 */
#include "configurator/Model/AppConfig.h"

#include "platform/foundation/Locale.h"

namespace velmora {

std::string_view AppConfig::rawValue(Language language) {
    return language == Language::DE ? "de_DE" : "en_us";
}

std::optional<AppConfig::Language> AppConfig::languageFromRawValue(std::string_view rawValue) {
    // A new language must be added to this list as well, or its text yields none.
    for (const auto language : {Language::EN, Language::DE}) {
        if (rawValue == AppConfig::rawValue(language)) {
            return language;
        }
    }
    return std::nullopt;
}

AppConfig::Language AppConfig::initialLanguage(const platform::foundation::Locale& deviceLocale) {
    return deviceLocale.languageCode() == "de" ? Language::DE : Language::EN;
}

AppConfig& AppConfig::shared() {
    // A function-local static is created exactly once, also when threads race for it.
    static AppConfig instance;
    return instance;
}

AppConfig::AppConfig()
    : language(registrar_, initialLanguage(platform::foundation::Locale::current())) {}

} // namespace velmora
