/*
 * Compares and searches desktop values, with containers comparing their elements in order.
 */
#include "platform/desktop/Value.h"

namespace platform::desktop {

bool ValueArray::operator==(const ValueArray& other) const {
    return items == other.items;
}

bool ValueDictionary::operator==(const ValueDictionary& other) const {
    return entries == other.entries;
}

// Linear search: the first of duplicate keys wins. The pointer is valid only while entries is
// unchanged.
const Value* ValueDictionary::find(const std::string& key) const {
    for (const auto& [name, value] : entries) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

bool Value::sameKindAs(const Value& other) const {
    auto isNumber = [](const Value& v) { return v.is<std::int64_t>() || v.is<double>(); };
    // Integer 1 and double 1.0 share a kind, yet operator== finds them unequal.
    if (isNumber(*this) && isNumber(other)) {
        return true;
    }
    return storage.index() == other.storage.index();
}

} // namespace platform::desktop
