#pragma once

#include "platform/foundation/UserDefaultsStore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// The typed reads of the user defaults over whatever value a key holds, converting the way the
// platform does: numbers and booleans read as text, text read as numbers ("12abc" is 12) and as
// booleans ("YES", "true", a leading non-zero digit). A missing key or a value of another kind
// reads as no text, false or 0.
class UserDefaults {
public:
    // Without a store every key is missing.
    explicit UserDefaults(std::shared_ptr<const UserDefaultsStore> store = nullptr)
        : store_(std::move(store)) {}

    std::optional<std::string> stringForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;

private:
    std::optional<DefaultsValue> value(std::string_view key) const;

    std::shared_ptr<const UserDefaultsStore> store_;
};

} // namespace platform::foundation
