/*
 * Answers whether a string is one of a fixed set of appearance names, by exact, case-sensitive
 * comparison.
 */
#include "platform/desktop/AppearanceNames.h"

#include <set>

namespace platform::desktop {

bool isKnownAppearanceName(const std::string& name) {
    // Built on the first call and kept, so later calls pay just for the lookup.
    static const std::set<std::string> known{
        "NSAppearanceNameAqua",
        "NSAppearanceNameDarkAqua",
        "NSAppearanceNameVibrantLight",
        "NSAppearanceNameVibrantDark",
        "NSAppearanceNameAccessibilityHighContrastAqua",
        "NSAppearanceNameAccessibilityHighContrastDarkAqua",
        "NSAppearanceNameAccessibilityHighContrastVibrantLight",
        "NSAppearanceNameAccessibilityHighContrastVibrantDark"};
    return known.count(name) > 0;
}

} // namespace platform::desktop
