// Appearance: the desktop's light or dark choice, which this application alone may override.
#include "platform/desktop/AppearanceNames.h"
#include "platform/desktop/x11/ColorScheme.h"
#include "platform/desktop/x11/X11Desktop.h"

namespace platform::desktop {

std::optional<std::string> X11Desktop::effectiveAppearanceName() {
    {
        // The lock covers only the override and is released before the desktop is asked for its
        // scheme.
        std::lock_guard lock(settingsMutex_);
        if (appearanceOverride_) {
            return appearanceOverride_;
        }
    }
    return desktopColorScheme() == ColorScheme::Dark ? darkAppearanceName : lightAppearanceName;
}

// No name, or one that isKnownAppearanceName rejects, clears the override, so
// effectiveAppearanceName() follows the desktop again.
void X11Desktop::setAppearanceNamed(const std::optional<std::string>& name) {
    std::lock_guard lock(settingsMutex_);
    if (name && isKnownAppearanceName(*name)) {
        appearanceOverride_ = name;
    } else {
        appearanceOverride_.reset();
    }
}

} // namespace platform::desktop
