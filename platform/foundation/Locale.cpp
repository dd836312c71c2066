#include "platform/foundation/Locale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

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
    // The first part of "de_CH", of the language-tag form "de-CH" and of "de@collation=…". Read
    // by hand, so that a program needing nothing else of ICU does not load it at start.
    auto language = identifier_.substr(0, identifier_.find_first_of("_-.@"));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "und" and "root" name no language.
    if (language.empty() || language == "und" || language == "root") {
        return std::nullopt;
    }
    return language;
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
