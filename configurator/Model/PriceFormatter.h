#pragma once

#include "configurator/Model/AppConfig.h"

#include <optional>
#include <string>

namespace velmora {

// Amounts in euros as currency text. Every screen formats with DE, so prices read the German way
// ("1.234,50 €") whatever the app's language.
class PriceFormatter {
public:
    // An absent amount formats as zero; "0,00 €" when the locale data gives no text at all.
    static std::string format(std::optional<double> amount, AppConfig::Language locale);
};

} // namespace velmora
