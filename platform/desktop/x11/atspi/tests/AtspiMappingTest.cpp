/*
 * Checks the lookups between AT-SPI's names and the AX names for roles, actions, notifications and
 * text queries. They are called with constants alone, so no X server, bus or application is
 * needed. Several AT-SPI names may share one AX name, so one direction gives a single optional
 * name and the other a list, and a name without a counterpart gives nullopt or an empty list.
 */
#include "platform/desktop/x11/atspi/AtspiMapping.h"

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

TEST(AtspiMapping, RolesBecomeThePlatformsRoles) {
    struct Row {
        AtspiRole role;
        // The second input of the mapping: a toggle button is an AXToggle without it and an
        // AXSwitch when it says "switch", with AXCheckBox as the role both times.
        const char* xmlRoles;
        std::string_view axRole, axSubrole;
    };
    const Row rows[] = {
        {ATSPI_ROLE_PUSH_BUTTON, "", "AXButton", ""},
        {ATSPI_ROLE_ENTRY, "", "AXTextField", ""},
        {ATSPI_ROLE_TOGGLE_BUTTON, "", "AXCheckBox", "AXToggle"},
        {ATSPI_ROLE_TOGGLE_BUTTON, "switch", "AXCheckBox", "AXSwitch"},
        {ATSPI_ROLE_CHECK_BOX, "", "AXCheckBox", ""},
        {ATSPI_ROLE_LABEL, "", "AXStaticText", ""},
        {ATSPI_ROLE_COMBO_BOX, "", "AXPopUpButton", ""},
        {ATSPI_ROLE_MENU_ITEM, "", "AXMenuItem", ""},
        {ATSPI_ROLE_TABLE, "", "AXTable", ""},
        {ATSPI_ROLE_TABLE_ROW, "", "AXRow", ""},
        {ATSPI_ROLE_TABLE_CELL, "", "AXCell", ""},
        {ATSPI_ROLE_LIST, "", "AXList", ""},
        {ATSPI_ROLE_DIALOG, "", "AXWindow", "AXDialog"},
        {ATSPI_ROLE_FRAME, "", "AXWindow", "AXStandardWindow"},
        {ATSPI_ROLE_APPLICATION, "", "AXApplication", ""},
        {ATSPI_ROLE_DOCUMENT_WEB, "", "AXWebArea", ""},
        {ATSPI_ROLE_INVALID, "", "AXUnknown", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(atspi_role_get_name(row.role));
        RoleMapping mapped = roleMapping(row.role, row.xmlRoles);
        EXPECT_EQ(mapped.axRole, row.axRole);
        EXPECT_EQ(mapped.axSubrole, row.axSubrole);
        // Holds for the invalid role as well, which maps to AXUnknown but still needs a
        // description.
        EXPECT_FALSE(mapped.description.empty());
    }
}

TEST(AtspiMapping, ActionsGoBothWays) {
    for (const char* name : {"click", "clickAncestor", "press", "activate", "toggle", "check"}) {
        EXPECT_EQ(axActionFor(name), "AXPress") << name;
    }
    EXPECT_EQ(axActionFor("showmenu"), "AXShowMenu");
    EXPECT_EQ(axActionFor("showContextMenu"), "AXShowMenu");
    // The flag changes what the same name means: "activate" is AXPress in the loop above and
    // AXConfirm here.
    EXPECT_EQ(axActionFor("activate", true), "AXConfirm");
    // The way back is empty even though "activate" can become AXConfirm, so a caller cannot find
    // the action's name by this list alone.
    EXPECT_EQ(atspiActionsFor("AXConfirm"), std::vector<std::string_view>{});
    // AXCancel is reached by a key, while AXPress, which has AT-SPI actions, must have none.
    EXPECT_EQ(keyForAction("AXCancel")->keyName, "Escape");
    EXPECT_FALSE(keyForAction("AXPress"));
    EXPECT_EQ(axActionFor("grow"), std::nullopt);
    auto press = atspiActionsFor("AXPress");
    EXPECT_NE(std::find(press.begin(), press.end(), "click"), press.end());
    EXPECT_TRUE(atspiActionsFor("AXRaise").empty());
}

TEST(AtspiMapping, NotificationsGoBothWays) {
    auto value = atspiEventsFor("AXValueChanged");
    // One AX notification gathers several events: a changed check state and inserted text are both
    // AXValueChanged.
    EXPECT_NE(std::find(value.begin(), value.end(), "object:state-changed:checked"), value.end());
    EXPECT_EQ(axNotificationFor("object:text-changed:insert"), "AXValueChanged");
    EXPECT_EQ(axNotificationFor("object:state-changed:focused"), "AXFocusedUIElementChanged");
    EXPECT_EQ(axNotificationFor("object:property-change:accessible-name"), "AXTitleChanged");
    EXPECT_EQ(axNotificationFor("object:state-changed:busy"), std::nullopt);
    EXPECT_TRUE(atspiEventsFor("AXMenuOpened").empty());
    EXPECT_EQ(axNotificationFor("window:create"), "AXWindowCreated");
    // Moves come from the X server, which AT-SPI is not asked to listen for.
    auto moved = atspiEventsFor("AXWindowMoved");
    // The list can hold a name that is not AT-SPI's, so isAtspiEvent has to be asked before a name
    // is registered there.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_FALSE(isAtspiEvent(moved[0]));
    EXPECT_TRUE(isAtspiEvent("object:selection-changed"));
}

TEST(AtspiMapping, TextQueriesSplitIntoPlainAndParameterized) {
    EXPECT_EQ(textQueryFor("AXStringForRange")->parameter, TextParameter::CharacterRange);
    EXPECT_EQ(textQueryFor("AXRangeForLine")->parameter, TextParameter::LineNumber);
    EXPECT_EQ(textQueryFor("AXTitle"), std::nullopt);
    // The argument picks the half: false gives the attributes read without a parameter, true those
    // that need one, and AXStringForRange must not show up in the first.
    auto plain = textAttributeNames(false);
    auto parameterized = textAttributeNames(true);
    EXPECT_NE(std::find(plain.begin(), plain.end(), "AXSelectedTextRange"), plain.end());
    EXPECT_EQ(std::find(plain.begin(), plain.end(), "AXStringForRange"), plain.end());
    EXPECT_NE(std::find(parameterized.begin(), parameterized.end(), "AXBoundsForRange"),
              parameterized.end());
}

} // namespace
} // namespace platform::desktop
