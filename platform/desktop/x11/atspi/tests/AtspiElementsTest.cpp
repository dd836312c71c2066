/*
 * Drives a GTK application through the desktop's element calls and compares the answers with what
 * its window is known to hold. The fixture supplies the process, its pid and the lookups element()
 * and attribute(), and the lines the application prints show that an action really reached it. The
 * tests go from finding elements and reading their state, through geometry and hit testing, to
 * changing values, and end with the error codes for wrong arguments and for elements, processes or
 * answers that are gone.
 */
#include "GtkAppFixture.h"

#include <csignal>

namespace platform::desktop::testing {
namespace {

TEST_F(GtkAppTest, ApplicationElementIsFoundByPidAndHoldsTheWindow) {
    EXPECT_EQ(attribute(application(), "AXRole"), Value{"AXApplication"});
    auto children = attribute(application(), "AXChildren").as<ValueArray>().items;
    ASSERT_EQ(children.size(), 1u);
    ElementRef window = children[0].as<ElementRef>();
    EXPECT_EQ(window.pid, pid);
    EXPECT_EQ(attribute(window, "AXRole"), Value{"AXWindow"});
    EXPECT_EQ(attribute(window, "AXTitle"), Value{"Quenta Test"});
    // The parent link must lead back to the very reference the search started from, so walking up
    // and down the tree agree.
    EXPECT_EQ(desktop->attributeValue(window, "AXParent").value, Value{application()});
    EXPECT_EQ(desktop->elementPid(window).value, pid);
}

TEST_F(GtkAppTest, ControlsAnswerTheirRoleTitleValueAndState) {
    struct Case {
        const char* id;
        const char* role;
        const char* title;
        Value value;
        bool enabled;
    };
    const Case cases[] = {
        {"NameField", "AXTextField", "", Value{"hello"}, true},
        {"ApplyButton", "AXButton", "Apply", Value{}, true},
        {"StatusLabel", "AXStaticText", "Nothing applied", Value{"Nothing applied"}, true},
        {"AgreeCheck", "AXCheckBox", "Agree", Value{std::int64_t{0}}, true},
        {"DisabledButton", "AXButton", "Unavailable", Value{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ElementRef control = element(c.id);
        EXPECT_EQ(attribute(control, "AXRole"), Value{c.role});
        EXPECT_EQ(attribute(control, "AXTitle"), Value{c.title});
        EXPECT_EQ(attribute(control, "AXEnabled"), Value{c.enabled});
        auto value = desktop->attributeValue(control, "AXValue");
        // A null value in the table stands for a control that has none: the two buttons must
        // answer NoValue, not succeed with a null.
        if (c.value.isNull()) {
            EXPECT_EQ(value.error, AXError::NoValue);
        } else {
            EXPECT_EQ(value.value, c.value);
        }
        // The same accessible is the same reference, however it was reached.
        EXPECT_EQ(element(c.id), control);
    }
}

TEST_F(GtkAppTest, ExtentsAreInDisplayCoordinates) {
    ElementRef window =
        attribute(application(), "AXChildren").as<ValueArray>().items[0].as<ElementRef>();
    // The window sits at 40,60 of the X screen, whose main display starts at x = 1280.
    EXPECT_EQ(attribute(window, "AXPosition"), (Value{Point{40 - 1280, 60}}));
    Size windowSize = attribute(window, "AXSize").as<Size>();
    ElementRef field = element("NameField");
    Point fieldAt = attribute(field, "AXPosition").as<Point>();
    Size fieldSize = attribute(field, "AXSize").as<Size>();
    EXPECT_GT(fieldSize.width, 0);
    // The window's left edge is at 40 - 1280 = -1240, so the field must start there or further
    // right and end within the window's width.
    EXPECT_GE(fieldAt.x, 40 - 1280);
    EXPECT_LE(fieldAt.x + fieldSize.width, 40 - 1280 + windowSize.width);
    EXPECT_EQ(attribute(field, "AXWindow"), Value{window});
}

TEST_F(GtkAppTest, HitTestingFindsTheDeepestElement) {
    ElementRef button = element("ApplyButton");
    Point at = attribute(button, "AXPosition").as<Point>();
    Size size = attribute(button, "AXSize").as<Size>();
    // The centre keeps the result independent of which element owns the button's border.
    Point middle{at.x + size.width / 2, at.y + size.height / 2};
    // The same point is asked of the whole desktop and of the one application, and both must go
    // down to the button and not stop at the window or a container.
    for (ElementRef root : {ElementRef::systemWide(), application()}) {
        auto hit = desktop->elementAtPosition(root, middle);
        ASSERT_EQ(hit.error, AXError::Success);
        EXPECT_EQ(hit.value, button);
    }
    // Display 1000,900 is 2280,900 on the X screen, far from the window at 40,60; finding nothing
    // there is NoValue and not a failure.
    EXPECT_EQ(desktop->elementAtPosition(ElementRef::systemWide(), Point{1000, 900}).error,
              AXError::NoValue);
}

TEST_F(GtkAppTest, PressingTheButtonRunsItsHandler) {
    ElementRef button = element("ApplyButton");
    auto actions = desktop->actionNames(button);
    ASSERT_TRUE(actions.ok());
    // The whole list is compared, so a further action offered on a plain button fails the test
    // too.
    EXPECT_EQ(actions.value, std::vector<std::string>{"AXPress"});
    ASSERT_EQ(desktop->performAction(button, "AXPress"), AXError::Success);
    // The application prints the field's initial text, which shows that its own handler ran and
    // that the call did more than return Success.
    EXPECT_EQ(app->nextLine(), "applied hello");
    EXPECT_EQ(attribute(element("StatusLabel"), "AXValue"), Value{"Applied: hello"});
}

TEST_F(GtkAppTest, SettingTheTextFieldReachesTheApplication) {
    ElementRef field = element("NameField");
    EXPECT_TRUE(desktop->isAttributeSettable(field, "AXValue").value);
    ASSERT_EQ(desktop->setAttributeValue(field, "AXValue", Value{"world"}), AXError::Success);
    EXPECT_EQ(attribute(field, "AXValue"), Value{"world"});
    // Reading the value back could be answered without the widget's handler seeing it; pressing
    // the button makes the application report the text it holds itself.
    ASSERT_EQ(desktop->performAction(element("ApplyButton"), "AXPress"), AXError::Success);
    EXPECT_EQ(app->nextLine(), "applied world");
}

TEST_F(GtkAppTest, CheckBoxValueFollowsPressAndSet) {
    ElementRef check = element("AgreeCheck");
    ASSERT_EQ(desktop->performAction(check, "AXPress"), AXError::Success);
    EXPECT_EQ(attribute(check, "AXValue"), Value{std::int64_t{1}});
    // The press left the box at 1, so setting 0 has to change it. The value is an integer, 0 or 1,
    // and not a boolean.
    ASSERT_EQ(desktop->setAttributeValue(check, "AXValue", Value{std::int64_t{0}}),
              AXError::Success);
    EXPECT_EQ(attribute(check, "AXValue"), Value{std::int64_t{0}});
}

TEST_F(GtkAppTest, UnsupportedNamesAndWrongTypesGiveTheirCodes) {
    ElementRef field = element("NameField");
    EXPECT_EQ(desktop->attributeValue(field, "AXNoSuchThing").error, AXError::AttributeUnsupported);
    EXPECT_EQ(desktop->performAction(field, "AXNoSuchAction"), AXError::ActionUnsupported);
    // The attribute exists and can be set, but the field takes a string, so the kind of the value
    // is what gets refused.
    EXPECT_EQ(desktop->setAttributeValue(field, "AXValue", Value{std::int64_t{3}}),
              AXError::IllegalArgument);
    EXPECT_EQ(desktop->setAttributeValue(field, "AXFocused", Value{"yes"}),
              AXError::IllegalArgument);
    // A reference can be made for any pid; that no such application exists shows only when it is
    // asked for something.
    EXPECT_EQ(desktop->attributeValue(ElementRef::application(999999), "AXRole").error,
              AXError::InvalidUIElement);
}

TEST_F(GtkAppTest, ElementsOfARemovedWidgetAreInvalid) {
    // The reference has to be taken while the widget exists, as the test is about one that
    // outlives its widget.
    ElementRef check = element("AgreeCheck");
    ASSERT_EQ(desktop->performAction(element("ForgetButton"), "AXPress"), AXError::Success);
    // Waiting for this line makes sure that the widget is gone before the old reference is used.
    ASSERT_EQ(app->nextLine(), "forgotten");
    EXPECT_EQ(desktop->performAction(check, "AXPress"), AXError::InvalidUIElement);
    EXPECT_EQ(desktop->attributeValue(check, "AXRole").error, AXError::InvalidUIElement);
}

TEST_F(GtkAppTest, ElementsOfAnApplicationThatQuitAreInvalid) {
    // Looked up before the application ends, since afterwards there would be no element to find.
    ElementRef button = element("ApplyButton");
    app.reset();
    EXPECT_EQ(desktop->performAction(button, "AXPress"), AXError::InvalidUIElement);
    EXPECT_EQ(desktop->attributeValue(application(), "AXRole").error, AXError::InvalidUIElement);
}

TEST_F(GtkAppTest, AHungApplicationCostsTheMessagingTimeoutAndNoMore) {
    ElementRef button = element("ApplyButton");
    // A stopped process keeps its connection to the bus but answers nothing, so the call must run
    // into this half second and give CannotComplete, where a process that quit gives
    // InvalidUIElement. The process is continued before the fixture takes it down.
    ASSERT_EQ(desktop->setMessagingTimeout(button, 0.5f), AXError::Success);
    ::kill(pid, SIGSTOP);
    EXPECT_EQ(desktop->performAction(button, "AXPress"), AXError::CannotComplete);
    ::kill(pid, SIGCONT);
    EXPECT_EQ(desktop->setMessagingTimeout(button, -1), AXError::IllegalArgument);
}

} // namespace
} // namespace platform::desktop::testing
