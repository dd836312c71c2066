/*
 * Formats an amount in the locale named by the language's raw value, so DE goes through "de_DE";
 * the fallback text is the German zero for either language.
 */
#include "configurator/Model/PriceFormatter.h"

#include "platform/foundation/CurrencyFormatter.h"
#include "platform/foundation/Locale.h"

#include <string>

namespace velmora {

std::string PriceFormatter::format(std::optional<double> amount, AppConfig::Language locale) {
    const platform::foundation::CurrencyFormatter formatter(
        platform::foundation::Locale(std::string(AppConfig::rawValue(locale))));
    return formatter.string(amount.value_or(0)).value_or("0,00 €");
}

} // namespace velmora
