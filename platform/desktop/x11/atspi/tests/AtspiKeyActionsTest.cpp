/*
 * Tests AXConfirm, AXShowMenu and AXCancel against the GTK application. Each is checked three
 * ways: the element that supports it lists it, performing it makes the application print the
 * effect, and a button that does not support it answers ActionUnsupported.
 */
#include "GtkAppFixture.h"

namespace platform::desktop::testing {
namespace {

bool lists(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(GtkAppTest, ConfirmingTheTextFieldActivatesIt) {
    ElementRef field = element("NameField");
    auto actions = desktop->actionNames(field).value;
    EXPECT_TRUE(lists(actions, "AXConfirm"));
    EXPECT_FALSE(lists(actions, "AXPress")) << "a text field's activation is its confirmation";
    ASSERT_EQ(desktop->performAction(field, "AXConfirm"), AXError::Success);
    EXPECT_EQ(app->lineStartingWith("confirmed"), "confirmed hello");
    EXPECT_EQ(desktop->performAction(element("ApplyButton"), "AXConfirm"),
              AXError::ActionUnsupported);
}

TEST_F(GtkAppTest, ShowMenuOpensTheTextFieldsContextMenu) {
    ElementRef field = element("NameField");
    EXPECT_TRUE(lists(desktop->actionNames(field).value, "AXShowMenu"));
    // The description names a key, as this action is carried out by a key and not by an action of
    // the widget.
    EXPECT_EQ(desktop->actionDescription(field, "AXShowMenu").value, "the Menu key");
    ASSERT_EQ(desktop->performAction(field, "AXShowMenu"), AXError::Success);
    EXPECT_EQ(app->lineStartingWith("menu"), "menu shown");
    EXPECT_EQ(desktop->performAction(element("ApplyButton"), "AXShowMenu"),
              AXError::ActionUnsupported);
}

TEST_F(GtkAppTest, CancelClosesTheDialog) {
    ASSERT_EQ(desktop->performAction(element("OpenButton"), "AXPress"), AXError::Success);
    // The dialog can be looked up only once it is shown, so this line must be read before
    // element() is called.
    ASSERT_EQ(app->lineStartingWith("dialog"), "dialog shown");
    ElementRef dialog = element("NoteDialog");
    EXPECT_TRUE(lists(desktop->actionNames(dialog).value, "AXCancel"));
    // Cancelling belongs to the dialog itself; its button must refuse it although the dialog is
    // open.
    EXPECT_EQ(desktop->performAction(element("NoteOK"), "AXCancel"), AXError::ActionUnsupported);
    ASSERT_EQ(desktop->performAction(dialog, "AXCancel"), AXError::Success);
    // The dialog's answer to Escape, not to one of its buttons.
    EXPECT_EQ(app->lineStartingWith("dialog"), "dialog closed -4");
}

} // namespace
} // namespace platform::desktop::testing
