#include "platform/foundation/Collator.h"

#include "platform/foundation/Locale.h"

#include <unicode/coll.h>
#include <unicode/stringpiece.h>

namespace platform::foundation {

struct Collator::Rules {
    std::unique_ptr<icu::Collator> collator;
};

namespace {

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

Collator::Collator(const Locale& locale) : rules_(std::make_unique<Rules>()) {
    rules_->collator = makeCollator(icu::Locale(locale.identifier().c_str()));
    if (!rules_->collator) {
        // Unknown locales still sort by the root rules rather than not at all.
        rules_->collator = makeCollator(icu::Locale::getRoot());
    }
}

Collator::~Collator() = default;
Collator::Collator(Collator&&) noexcept = default;
Collator& Collator::operator=(Collator&&) noexcept = default;

std::weak_ordering Collator::compare(std::string_view left, std::string_view right) const {
    if (!rules_->collator) {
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
    default:
        return std::weak_ordering::equivalent;
    }
}

std::weak_ordering Collator::localizedStandardCompare(std::string_view left,
                                                      std::string_view right) {
    return Collator(Locale::current()).compare(left, right);
}

} // namespace platform::foundation
