#include "platform/desktop/x11/atspi/AtspiMapping.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform::desktop {

namespace {

constexpr RoleMapping unknownRole{ATSPI_ROLE_UNKNOWN, "AXUnknown", "", "unknown"};
constexpr RoleMapping switchRole{ATSPI_ROLE_TOGGLE_BUTTON, "AXCheckBox", "AXSwitch", "switch"};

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

// Chromium names its actions in camel case; "clickAncestor" is the click on an element whose
// container handles it, as a page's delegated click handler does.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> actions{{
    {"click", "AXPress"},
    {"clickAncestor", "AXPress"},
    {"press", "AXPress"},
    {"activate", "AXPress"},
    {"jump", "AXPress"},
    {"toggle", "AXPress"},
    {"check", "AXPress"},
    {"uncheck", "AXPress"},
    {"showmenu", "AXShowMenu"},
    {"show menu", "AXShowMenu"},
    {"showContextMenu", "AXShowMenu"},
    {"cancel", "AXCancel"},
}};

// Platform notification, AT-SPI event type. Value changes arrive as text, value or checked-state
// changes, depending on the control.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> notifications{{
    {"AXFocusedUIElementChanged", "object:state-changed:focused"},
    {"AXValueChanged", "object:text-changed:insert"},
    {"AXValueChanged", "object:text-changed:delete"},
    {"AXValueChanged", "object:property-change:accessible-value"},
    {"AXValueChanged", "object:state-changed:checked"},
    {"AXTitleChanged", "object:property-change:accessible-name"},
    {"AXSelectedChildrenChanged", "object:selection-changed"},
    {"AXUIElementDestroyed", "object:state-changed:defunct"},
    {"AXCreated", "object:children-changed:add"},
}};

} // namespace

RoleMapping roleMapping(AtspiRole role, std::string_view xmlRoles) {
    if (role == ATSPI_ROLE_TOGGLE_BUTTON && xmlRoles.find("switch") != std::string_view::npos) {
        return switchRole;
    }
    auto found = std::find_if(roles.begin(), roles.end(),
                              [role](const RoleMapping& row) { return row.role == role; });
    return found == roles.end() ? unknownRole : *found;
}

std::optional<std::string_view> axActionFor(std::string_view atspiAction) {
    for (const auto& [atspi, ax] : actions) {
        if (atspi == atspiAction) {
            return ax;
        }
    }
    return std::nullopt;
}

std::vector<std::string_view> atspiActionsFor(std::string_view axAction) {
    std::vector<std::string_view> found;
    for (const auto& [atspi, ax] : actions) {
        if (ax == axAction) {
            found.push_back(atspi);
        }
    }
    return found;
}

std::vector<std::string_view> atspiEventsFor(std::string_view axNotification) {
    std::vector<std::string_view> found;
    for (const auto& [ax, atspi] : notifications) {
        if (ax == axNotification) {
            found.push_back(atspi);
        }
    }
    return found;
}

std::optional<std::string_view> axNotificationFor(std::string_view eventType) {
    for (const auto& [ax, atspi] : notifications) {
        if (eventType.starts_with(atspi)) {
            return ax;
        }
    }
    return std::nullopt;
}

} // namespace platform::desktop
