#pragma once

#include "platform/foundation/InfoDictionary.h"

#include <optional>
#include <string>
#include <vector>

namespace ketrix {

// The shared preferences domain of the product: overrides there apply to every application that
// this launcher starts.
inline constexpr const char* sharedPreferencesDomain = "com.ketrix.shared";

// Named defaults from the information dictionary that the user's preferences override by name:
// first the application's own node, then the product's shared one.
class DefaultSettings {
public:
    enum class Kind { Options, Arguments };

    DefaultSettings(Kind kind, std::optional<std::string> bundleIdentifier);

    // The values in order; empty when the information dictionary has no such key (then no
    // preference is read).
    std::vector<std::string> values(const platform::foundation::InfoDictionary& info) const;

private:
    Kind kind_;
    std::optional<std::string> bundleIdentifier_;
};

} // namespace ketrix
