/*
 * Compares UTF-8 texts by a locale's ICU rules. Each Collator obtains its Rules through
 * sharedPerLocale under the locale's identifier, and compare only reads them. When ICU offers
 * neither the locale's rules nor the root ones, texts are ordered by their bytes instead.
 */
#include "platform/foundation/Collator.h"

#include "platform/foundation/Locale.h"
#include "platform/foundation/SharedPerLocale.h"

#include <string>
#include <unicode/coll.h>
#include <unicode/stringpiece.h>

namespace platform::foundation {

namespace {

// Gives null when ICU cannot create a collator, which lets Rules try the root locale next.
std::unique_ptr<icu::Collator> makeCollator(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator) {
        return nullptr;
    }
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    return collator;
}

} // namespace

// Set up completely before it is shared; ICU's collators are safe for concurrent comparisons.
struct Collator::Rules {
    explicit Rules(const std::string& localeIdentifier)
        : collator(makeCollator(icu::Locale(localeIdentifier.c_str()))) {
        if (!collator) {
            // Unknown locales still sort by the root rules rather than not at all.
            collator = makeCollator(icu::Locale::getRoot());
        }
    }

    // Null only when the root rules could not be created either; compare checks for this.
    std::unique_ptr<const icu::Collator> collator;
};

Collator::Collator(const Locale& locale) : rules_(sharedPerLocale<Rules>(locale.identifier())) {}

std::weak_ordering Collator::compare(std::string_view left, std::string_view right) const {
    if (!rules_->collator) {
        // Byte order has no numeric rule: here "Item 10" comes before "Item 9", because '1' is
        // less than '9'.
        return left <=> right;
    }
    UErrorCode status = U_ZERO_ERROR;
    const auto result = rules_->collator->compareUTF8(
        icu::StringPiece(left.data(), static_cast<int32_t>(left.size())),
        icu::StringPiece(right.data(), static_cast<int32_t>(right.size())), status);
    switch (result) {
    case UCOL_LESS:
        return std::weak_ordering::less;
    case UCOL_GREATER:
        return std::weak_ordering::greater;
    // Equivalent means equal under the rules, not necessarily the same bytes, hence the weak
    // ordering.
    default:
        return std::weak_ordering::equivalent;
    }
}

// Fetches the current locale and its rules on each call; a sort that needs one order throughout
// should hold a Collator instead.
std::weak_ordering Collator::localizedStandardCompare(std::string_view left,
                                                      std::string_view right) {
    return Collator(Locale::current()).compare(left, right);
}

} // namespace platform::foundation
