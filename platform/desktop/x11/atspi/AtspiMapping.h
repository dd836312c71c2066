#pragma once

#include <atspi/atspi.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

// The one table between the platform's accessibility vocabulary and AT-SPI's: roles, actions,
// notifications and text queries. Other attributes need calls rather than names, so they are read
// in AtspiAccessibility::readAttribute (and listed, with the rest, in the README).

struct RoleMapping {
    AtspiRole role;
    std::string_view axRole;
    std::string_view axSubrole; // empty: none
    std::string_view description;
};

// The platform's role of an AT-SPI role; a toggle button whose xml-roles attribute says "switch"
// becomes a switch. Unknown roles are AXUnknown.
RoleMapping roleMapping(AtspiRole role, std::string_view xmlRoles = {});

// The platform's action names for AT-SPI's, and the AT-SPI names that perform a platform action;
// a text field's "activate" confirms it rather than pressing it.
std::optional<std::string_view> axActionFor(std::string_view atspiAction, bool textEntry = false);
std::vector<std::string_view> atspiActionsFor(std::string_view axAction, bool textEntry = false);
// The key that performs a platform action a toolkit offers no action for.
struct KeyAction {
    std::string_view axAction;
    std::string_view keyName;
    unsigned keysym; // X's
};
std::optional<KeyAction> keyForAction(std::string_view axAction);

// What a text query of the platform takes: nothing (a plain attribute), a character range, a
// character index, a line number or a point in display coordinates.
enum class TextParameter { None, CharacterRange, CharacterIndex, LineNumber, ScreenPoint };

// A platform attribute answered by AT-SPI's Text interface, with the call that answers it.
struct TextQueryMapping {
    std::string_view axName;
    TextParameter parameter;
    std::string_view atspiCall;
};

// The text queries, plain attributes first; none when the name is not one.
std::optional<TextQueryMapping> textQueryFor(std::string_view axName);
// The names of the parameterized (or, with None, the plain) text attributes.
std::vector<std::string> textAttributeNames(bool parameterized);

// The AT-SPI event types that carry a platform notification; empty when AT-SPI has none. Some are
// events of the X server instead, which isAtspiEvent tells apart.
std::vector<std::string_view> atspiEventsFor(std::string_view axNotification);
bool isAtspiEvent(std::string_view eventType);
// The platform notification an AT-SPI event stands for, given its detail ("focused", "checked").
std::optional<std::string_view> axNotificationFor(std::string_view eventType);

} // namespace platform::desktop
