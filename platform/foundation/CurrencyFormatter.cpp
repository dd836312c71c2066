#include "platform/foundation/CurrencyFormatter.h"

#include "platform/foundation/Locale.h"

#include <memory>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

namespace platform::foundation {

CurrencyFormatter::CurrencyFormatter(const Locale& locale)
    : localeIdentifier_(locale.identifier()) {}

std::optional<std::string> CurrencyFormatter::string(double amount) const {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createCurrencyInstance(icu::Locale(localeIdentifier_.c_str()), status));
    if (U_FAILURE(status) || !format) {
        return std::nullopt;
    }
    icu::UnicodeString text;
    format->format(amount, text);
    if (text.isBogus() || text.isEmpty()) {
        return std::nullopt;
    }
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

} // namespace platform::foundation
