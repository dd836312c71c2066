#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform::foundation {

// A value the typed reads of UserDefaults convert from.
using DefaultsValue = std::variant<std::string, std::int64_t, double, bool>;

// Where user defaults come from: the user's preferences on a real machine, a dictionary on a
// scripted one. A key that is absent, or holds something other than a plain value (an array, a
// dictionary), gives nothing.
class UserDefaultsStore {
public:
    virtual ~UserDefaultsStore() = default;
    virtual std::optional<DefaultsValue> value(std::string_view key) const = 0;
};

} // namespace platform::foundation
