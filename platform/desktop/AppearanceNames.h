#pragma once

#include <string>

namespace platform::desktop {

// The platform's appearance names; an application can be set to any of them.
bool isKnownAppearanceName(const std::string& name);

inline constexpr const char* lightAppearanceName = "NSAppearanceNameAqua";
inline constexpr const char* darkAppearanceName = "NSAppearanceNameDarkAqua";

} // namespace platform::desktop
