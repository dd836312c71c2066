#include "platform/foundation/Locale.h"

#include <cstdlib>
#include <mutex>
#include <unicode/locid.h>

namespace platform::foundation {

namespace {

std::mutex overrideMutex;
std::optional<Locale> currentOverride;

// The first non-empty of LC_ALL, LC_MESSAGES and LANG, the order in which POSIX consults them.
std::string processLocaleSetting() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

} // namespace

Locale::Locale(std::string identifier) : identifier_(std::move(identifier)) {}

std::optional<std::string> Locale::languageCode() const {
    if (identifier_.empty()) {
        return std::nullopt;
    }
    // ICU reads both "de_CH" and the language-tag form "de-CH".
    const icu::Locale parsed(identifier_.c_str());
    if (parsed.isBogus() || *parsed.getLanguage() == '\0') {
        return std::nullopt;
    }
    return std::string(parsed.getLanguage());
}

Locale Locale::current() {
    {
        std::lock_guard lock(overrideMutex);
        if (currentOverride) {
            return *currentOverride;
        }
    }
    return Locale(identifierFromPosix(processLocaleSetting()));
}

void Locale::setCurrent(std::optional<Locale> locale) {
    std::lock_guard lock(overrideMutex);
    currentOverride = std::move(locale);
}

std::string Locale::identifierFromPosix(std::string_view setting) {
    setting = setting.substr(0, setting.find_first_of(".@"));
    if (setting == "C" || setting == "POSIX") {
        return {};
    }
    return std::string(setting);
}

} // namespace platform::foundation
