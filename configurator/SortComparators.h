#pragma once

#include "platform/foundation/Collator.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/SortComparator.h"

#include <functional>
#include <memory>
#include <string>

namespace velmora {

// Sorts rows by a text of theirs with the localized standard comparison of the device locale
// (digit runs by value), as the tables' columns do.
template <class Row>
platform::ui::KeyPathComparator<Row>
localizedStandardComparator(std::string key, std::function<std::string(const Row&)> text) {
    auto collator = std::make_shared<const platform::foundation::Collator>(
        platform::foundation::Locale::current());
    return {std::move(key), [collator, text](const Row& a, const Row& b) {
                auto order = collator->compare(text(a), text(b));
                return order < 0 ? -1 : order > 0 ? 1 : 0;
            }};
}

} // namespace velmora
