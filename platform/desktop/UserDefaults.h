#pragma once

#include "platform/desktop/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::desktop {

// The typed reads of the user defaults over whatever value a key holds, converting the way the
// platform does: numbers and booleans read as text, text read as numbers ("12abc" is 12) and as
// booleans ("YES", "true", a leading non-zero digit). A missing key or a value of another kind
// reads as no text, false or 0.
class UserDefaults {
public:
    explicit UserDefaults(ValueDictionary values = {}) : values_(std::move(values)) {}

    std::optional<std::string> stringForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    const ValueDictionary& values() const { return values_; }

private:
    ValueDictionary values_;
};

} // namespace platform::desktop
