#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform::foundation {

class Locale;

// Amounts as currency text in the conventions of a locale: its currency symbol, separators and
// number of decimals ("1.234,50 €" for de_DE, "$1,234.50" for en_US). The locale data is loaded
// once per locale and shared by every formatter of that locale, on any thread.
class CurrencyFormatter {
public:
    explicit CurrencyFormatter(const Locale& locale);

    // None when the locale data cannot produce a text.
    std::optional<std::string> string(double amount) const;

private:
    struct Rules; // the ICU formatter, kept out of this header
    std::shared_ptr<const Rules> rules_;
};

} // namespace platform::foundation
