/*
 * Formats amounts as UTF-8 currency text through ICU. Each CurrencyFormatter obtains its Rules
 * through sharedPerLocale under the locale's identifier, and string() only reads them. A failure
 * while the rules are built is kept as a null formatter, which string() reports as no text.
 */
#include "platform/foundation/CurrencyFormatter.h"

#include "platform/foundation/Locale.h"
#include "platform/foundation/SharedPerLocale.h"

#include <unicode/decimfmt.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

namespace platform::foundation {

// The locale's currency format as ICU's number formatter, which (unlike the format it comes
// from) may be used by several threads at once.
struct CurrencyFormatter::Rules {
    explicit Rules(const std::string& localeIdentifier) {
        UErrorCode status = U_ZERO_ERROR;
        owner.reset(icu::NumberFormat::createCurrencyInstance(icu::Locale(localeIdentifier.c_str()),
                                                              status));
        // Only DecimalFormat offers toNumberFormatter, so any other kind of format, or a null one,
        // leaves the formatter null.
        const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(owner.get());
        if (U_SUCCESS(status) && decimal != nullptr) {
            const auto* made = decimal->toNumberFormatter(status);
            formatter = U_SUCCESS(status) ? made : nullptr;
        }
    }

    // Owns the object that formatter points into, so it must live as long as formatter is used and
    // must not be changed after construction.
    std::unique_ptr<icu::NumberFormat> owner;
    const icu::number::LocalizedNumberFormatter* formatter = nullptr;
};

CurrencyFormatter::CurrencyFormatter(const Locale& locale)
    : rules_(sharedPerLocale<Rules>(locale.identifier())) {}

std::optional<std::string> CurrencyFormatter::string(double amount) const {
    if (rules_->formatter == nullptr) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        rules_->formatter->formatDouble(amount, status).toString(status);
    // Both ICU calls share one status and do nothing once it holds a failure, so a single check
    // covers them.
    if (U_FAILURE(status) || text.isBogus() || text.isEmpty()) {
        return std::nullopt;
    }
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

} // namespace platform::foundation
