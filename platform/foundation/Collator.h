#pragma once

#include <compare>
#include <memory>
#include <string_view>

namespace platform::foundation {

class Locale;

// Orders text the way people expect in a locale, as a file browser sorts names: letters by the
// locale's rules, case and accents only as tie-breakers, runs of digits by their numeric value
// ("Item 9" before "Item 10"). The rules are loaded once per locale and shared by every collator
// of that locale, on any thread.
class Collator {
public:
    explicit Collator(const Locale& locale);

    std::weak_ordering compare(std::string_view left, std::string_view right) const;

    // One comparison in the device locale.
    static std::weak_ordering localizedStandardCompare(std::string_view left,
                                                       std::string_view right);

private:
    struct Rules; // the ICU collator, kept out of this header
    std::shared_ptr<const Rules> rules_;
};

} // namespace platform::foundation
