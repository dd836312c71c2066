/*
 * Translates names between the platform's accessibility vocabulary and AT-SPI's through constant
 * tables. Each lookup is a linear scan of one table, and those that give a single answer take the
 * first row that fits, so row order counts wherever two rows could match. Lookups that give
 * several answers keep table order. Nothing here calls the bus or holds state, and the string
 * views handed out point at literals, so they stay valid for the whole run.
 */
#include "platform/desktop/x11/atspi/AtspiMapping.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform::desktop {

namespace {

// The answer for a role that has no row in the table.
constexpr RoleMapping unknownRole{ATSPI_ROLE_UNKNOWN, "AXUnknown", "", "unknown"};
// Kept out of the roles table because it shares its AT-SPI role with the toggle button row, and a
// search by role alone could reach only one of the two.
constexpr RoleMapping switchRole{ATSPI_ROLE_TOGGLE_BUTTON, "AXCheckBox", "AXSwitch", "switch"};

// Several AT-SPI roles may share a platform role, as frame and window do, but an AT-SPI role
// should have one row: a second would never be found. The mapping therefore cannot be reversed
// from the platform role alone.
constexpr std::array roles{
    RoleMapping{ATSPI_ROLE_APPLICATION, "AXApplication", "", "application"},
    RoleMapping{ATSPI_ROLE_FRAME, "AXWindow", "AXStandardWindow", "standard window"},
    RoleMapping{ATSPI_ROLE_WINDOW, "AXWindow", "AXStandardWindow", "standard window"},
    RoleMapping{ATSPI_ROLE_DIALOG, "AXWindow", "AXDialog", "dialog"},
    RoleMapping{ATSPI_ROLE_ALERT, "AXWindow", "AXDialog", "alert"},
    RoleMapping{ATSPI_ROLE_PUSH_BUTTON, "AXButton", "", "button"},
    RoleMapping{ATSPI_ROLE_TOGGLE_BUTTON, "AXCheckBox", "AXToggle", "toggle button"},
    RoleMapping{ATSPI_ROLE_CHECK_BOX, "AXCheckBox", "", "check box"},
    RoleMapping{ATSPI_ROLE_RADIO_BUTTON, "AXRadioButton", "", "radio button"},
    RoleMapping{ATSPI_ROLE_ENTRY, "AXTextField", "", "text field"},
    RoleMapping{ATSPI_ROLE_PASSWORD_TEXT, "AXTextField", "AXSecureTextField", "secure text field"},
    RoleMapping{ATSPI_ROLE_TEXT, "AXTextArea", "", "text entry area"},
    RoleMapping{ATSPI_ROLE_LABEL, "AXStaticText", "", "text"},
    RoleMapping{ATSPI_ROLE_STATIC, "AXStaticText", "", "text"},
    RoleMapping{ATSPI_ROLE_COMBO_BOX, "AXPopUpButton", "", "pop up button"},
    RoleMapping{ATSPI_ROLE_MENU_BAR, "AXMenuBar", "", "menu bar"},
    RoleMapping{ATSPI_ROLE_MENU, "AXMenu", "", "menu"},
    RoleMapping{ATSPI_ROLE_MENU_ITEM, "AXMenuItem", "", "menu item"},
    RoleMapping{ATSPI_ROLE_CHECK_MENU_ITEM, "AXMenuItem", "", "menu item"},
    RoleMapping{ATSPI_ROLE_RADIO_MENU_ITEM, "AXMenuItem", "", "menu item"},
    RoleMapping{ATSPI_ROLE_TABLE, "AXTable", "", "table"},
    RoleMapping{ATSPI_ROLE_TREE_TABLE, "AXOutline", "", "outline"},
    RoleMapping{ATSPI_ROLE_TABLE_ROW, "AXRow", "", "row"},
    RoleMapping{ATSPI_ROLE_TABLE_CELL, "AXCell", "", "cell"},
    RoleMapping{ATSPI_ROLE_TABLE_COLUMN_HEADER, "AXCell", "", "column header"},
    RoleMapping{ATSPI_ROLE_LIST, "AXList", "", "list"},
    RoleMapping{ATSPI_ROLE_LIST_BOX, "AXList", "", "list"},
    RoleMapping{ATSPI_ROLE_LIST_ITEM, "AXCell", "", "list item"},
    RoleMapping{ATSPI_ROLE_PAGE_TAB_LIST, "AXTabGroup", "", "tab group"},
    RoleMapping{ATSPI_ROLE_PAGE_TAB, "AXRadioButton", "AXTabButton", "tab"},
    RoleMapping{ATSPI_ROLE_SLIDER, "AXSlider", "", "slider"},
    RoleMapping{ATSPI_ROLE_SPIN_BUTTON, "AXIncrementor", "", "stepper"},
    RoleMapping{ATSPI_ROLE_PROGRESS_BAR, "AXProgressIndicator", "", "progress indicator"},
    RoleMapping{ATSPI_ROLE_SCROLL_BAR, "AXScrollBar", "", "scroll bar"},
    RoleMapping{ATSPI_ROLE_SCROLL_PANE, "AXScrollArea", "", "scroll area"},
    RoleMapping{ATSPI_ROLE_IMAGE, "AXImage", "", "image"},
    RoleMapping{ATSPI_ROLE_LINK, "AXLink", "", "link"},
    RoleMapping{ATSPI_ROLE_HEADING, "AXHeading", "", "heading"},
    RoleMapping{ATSPI_ROLE_TOOL_BAR, "AXToolbar", "", "toolbar"},
    RoleMapping{ATSPI_ROLE_SEPARATOR, "AXSplitter", "", "splitter"},
    RoleMapping{ATSPI_ROLE_DOCUMENT_WEB, "AXWebArea", "", "HTML content"},
    RoleMapping{ATSPI_ROLE_DOCUMENT_FRAME, "AXWebArea", "", "HTML content"},
    RoleMapping{ATSPI_ROLE_PANEL, "AXGroup", "", "group"},
    RoleMapping{ATSPI_ROLE_FILLER, "AXGroup", "", "group"},
    RoleMapping{ATSPI_ROLE_SECTION, "AXGroup", "", "group"},
    RoleMapping{ATSPI_ROLE_FORM, "AXGroup", "", "group"},
};

// AT-SPI action, platform action, and whether the row holds for text fields only (where
// "activate" is pressing Enter), for everything else, or for both. Chromium names its actions in
// camel case; "clickAncestor" is the click on an element whose container handles it, as a page's
// delegated click handler does.
enum class Scope { Any, TextEntry, Other };
// One name pair; the same AT-SPI name may appear in two rows if their scopes exclude each other,
// as "activate" does.
struct ActionRow {
    std::string_view atspi;
    std::string_view ax;
    Scope scope;
};
// Names are compared exactly, case and spaces included, which is why "showmenu" and "show menu"
// each need a row. For a platform action with several AT-SPI names, the row order is the order in
// which atspiActionsFor lists them.
constexpr std::array actions{
    ActionRow{"click", "AXPress", Scope::Any},
    ActionRow{"clickAncestor", "AXPress", Scope::Any},
    ActionRow{"press", "AXPress", Scope::Any},
    ActionRow{"activate", "AXPress", Scope::Other},
    ActionRow{"activate", "AXConfirm", Scope::TextEntry},
    ActionRow{"jump", "AXPress", Scope::Any},
    ActionRow{"toggle", "AXPress", Scope::Any},
    ActionRow{"check", "AXPress", Scope::Any},
    ActionRow{"uncheck", "AXPress", Scope::Any},
    ActionRow{"showmenu", "AXShowMenu", Scope::Any},
    ActionRow{"show menu", "AXShowMenu", Scope::Any},
    ActionRow{"showContextMenu", "AXShowMenu", Scope::Any},
    ActionRow{"cancel", "AXCancel", Scope::Any},
};

constexpr bool inScope(Scope scope, bool textEntry) {
    // The comparison covers both narrow scopes at once: for a text field, TextEntry gives true ==
    // true and holds, while Other gives false == true and does not. For any other element the two
    // results swap.
    return scope == Scope::Any || (scope == Scope::TextEntry) == textEntry;
}

// Platform actions that toolkits bind to a key rather than offer as an action.
constexpr std::array keyActions{
    KeyAction{"AXShowMenu", "Menu", 0xff67},
    KeyAction{"AXCancel", "Escape", 0xff1b},
};

// Platform notification, AT-SPI event type. Value changes arrive as text, value or checked-state
// changes, depending on the control. A created element is the child an add names; a destroyed one
// turns defunct. Window moves and sizes come from the X server (see X11WindowWatcher).
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> notifications{{
    {"AXFocusedUIElementChanged", "object:state-changed:focused"},
    {"AXValueChanged", "object:text-changed:insert"},
    {"AXValueChanged", "object:text-changed:delete"},
    {"AXValueChanged", "object:property-change:accessible-value"},
    {"AXValueChanged", "object:state-changed:checked"},
    {"AXTitleChanged", "object:property-change:accessible-name"},
    {"AXSelectedChildrenChanged", "object:selection-changed"},
    {"AXUIElementDestroyed", "object:state-changed:defunct"},
    {"AXCreated", "object:children-changed:add"},
    {"AXWindowCreated", "window:create"},
    {"AXWindowMoved", "x11:ConfigureNotify:position"},
    {"AXWindowResized", "x11:ConfigureNotify:size"},
}};

// The plain attributes stand before the parameterized ones, and textAttributeNames keeps this
// order. The names are compared again in AtspiTextQueries.cpp to choose the call, so a new or
// renamed row needs a matching change there. The third column describes the call in words and
// takes no part in the lookups.
constexpr std::array textQueries{
    TextQueryMapping{"AXNumberOfCharacters", TextParameter::None, "Text.CharacterCount"},
    TextQueryMapping{"AXSelectedText", TextParameter::None, "Text.GetSelection, Text.GetText"},
    TextQueryMapping{"AXSelectedTextRange", TextParameter::None,
                     "Text.GetSelection (the caret when nothing is selected)"},
    TextQueryMapping{"AXVisibleCharacterRange", TextParameter::None,
                     "Text.GetOffsetAtPoint at the corners of Component.GetExtents"},
    TextQueryMapping{"AXInsertionPointLineNumber", TextParameter::None,
                     "Text.CaretOffset, Text.GetStringAtOffset by line"},
    TextQueryMapping{"AXStringForRange", TextParameter::CharacterRange, "Text.GetText"},
    TextQueryMapping{"AXBoundsForRange", TextParameter::CharacterRange, "Text.GetRangeExtents"},
    TextQueryMapping{"AXLineForIndex", TextParameter::CharacterIndex,
                     "Text.GetStringAtOffset by line"},
    TextQueryMapping{"AXRangeForLine", TextParameter::LineNumber, "Text.GetStringAtOffset by line"},
    TextQueryMapping{"AXRangeForIndex", TextParameter::CharacterIndex,
                     "Text.GetStringAtOffset by character"},
    TextQueryMapping{"AXRangeForPosition", TextParameter::ScreenPoint,
                     "Text.GetOffsetAtPoint, Text.GetStringAtOffset by character"},
};

} // namespace

RoleMapping roleMapping(AtspiRole role, std::string_view xmlRoles) {
    // A substring test, as the attribute may list several roles. With the default empty argument
    // nothing is found, and a toggle button stays an AXToggle.
    if (role == ATSPI_ROLE_TOGGLE_BUTTON && xmlRoles.find("switch") != std::string_view::npos) {
        return switchRole;
    }
    auto found = std::find_if(roles.begin(), roles.end(),
                              [role](const RoleMapping& row) { return row.role == role; });
    return found == roles.end() ? unknownRole : *found;
}

// "activate" gives AXConfirm for a text field and AXPress for anything else. An action without a
// row gives nullopt, leaving the caller to decide what to do with a toolkit's own action names.
std::optional<std::string_view> axActionFor(std::string_view atspiAction, bool textEntry) {
    for (const ActionRow& row : actions) {
        if (row.atspi == atspiAction && inScope(row.scope, textEntry)) {
            return row.ax;
        }
    }
    return std::nullopt;
}

// AXPress on a button gives click, clickAncestor, press, activate, jump, toggle, check and
// uncheck, in that order; for a text field "activate" drops out. AXConfirm on anything but a text
// field gives an empty list.
std::vector<std::string_view> atspiActionsFor(std::string_view axAction, bool textEntry) {
    std::vector<std::string_view> found;
    for (const ActionRow& row : actions) {
        if (row.ax == axAction && inScope(row.scope, textEntry)) {
            found.push_back(row.atspi);
        }
    }
    return found;
}

// AXShowMenu and AXCancel also have rows in the actions table, so a key is an alternative for
// toolkits that lack the action. Other names, such as AXPress, give nullopt.
std::optional<KeyAction> keyForAction(std::string_view axAction) {
    for (const KeyAction& row : keyActions) {
        if (row.axAction == axAction) {
            return row;
        }
    }
    return std::nullopt;
}

// The row is returned by value, and its parameter kind tells readText how to interpret the
// argument.
std::optional<TextQueryMapping> textQueryFor(std::string_view axName) {
    for (const TextQueryMapping& row : textQueries) {
        if (row.axName == axName) {
            return row;
        }
    }
    return std::nullopt;
}

std::vector<std::string> textAttributeNames(bool parameterized) {
    std::vector<std::string> names;
    for (const TextQueryMapping& row : textQueries) {
        // Both sides are booleans, so true selects the rows that take a parameter and false the
        // ones that take none.
        if ((row.parameter != TextParameter::None) == parameterized) {
            names.emplace_back(row.axName);
        }
    }
    return names;
}

// AXValueChanged gives four event types, and all of them are needed to hear every kind of value
// change in the table. An unknown notification gives an empty list.
std::vector<std::string_view> atspiEventsFor(std::string_view axNotification) {
    std::vector<std::string_view> found;
    for (const auto& [ax, atspi] : notifications) {
        if (ax == axNotification) {
            found.push_back(atspi);
        }
    }
    return found;
}

bool isAtspiEvent(std::string_view eventType) {
    // The "x11:" prefix is this table's own marking for events that come from the X server, so
    // such names must not be registered with AT-SPI.
    return !eventType.starts_with("x11:");
}

std::optional<std::string_view> axNotificationFor(std::string_view eventType) {
    for (const auto& [ax, atspi] : notifications) {
        // A prefix test, so an event with a further detail still matches:
        // "object:text-changed:insert:system" gives AXValueChanged. A bare "object:state-changed"
        // matches nothing, being shorter than the rows. No event type in the table is a prefix of
        // another, so row order does not affect the result.
        if (eventType.starts_with(atspi)) {
            return ax;
        }
    }
    return std::nullopt;
}

} // namespace platform::desktop
