/*
 * Looks a key up in the held dictionary and converts scalar values to the foundation type.
 */
#include "platform/desktop/ValueDictionaryStore.h"

namespace platform::desktop {

std::optional<foundation::DefaultsValue> ValueDictionaryStore::value(std::string_view key) const {
    const Value* value = values_.find(std::string(key));
    if (!value) {
        return std::nullopt;
    }
    if (auto text = value->get<std::string>()) {
        return *text;
    }
    if (auto integer = value->get<std::int64_t>()) {
        return *integer;
    }
    if (auto real = value->get<double>()) {
        return *real;
    }
    if (auto flag = value->get<bool>()) {
        return *flag;
    }
    // Other kinds, such as arrays or URLs, read the same as a missing key.
    return std::nullopt;
}

} // namespace platform::desktop
