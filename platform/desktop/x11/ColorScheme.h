#pragma once

#include <optional>

namespace platform::desktop {

enum class ColorScheme { Light, Dark };

// The user's light or dark choice: the settings portal's when it runs and has one, else the
// GNOME interface settings' (color-scheme, then a "-dark" GTK theme), else light.
ColorScheme desktopColorScheme();

// Each source alone; nothing when it is absent or expresses no preference.
std::optional<ColorScheme> portalColorScheme();
std::optional<ColorScheme> interfaceSettingsColorScheme();

} // namespace platform::desktop
