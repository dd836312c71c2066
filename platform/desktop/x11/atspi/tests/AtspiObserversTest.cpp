#include "GtkAppFixture.h"

namespace platform::desktop::testing {
namespace {

class GtkObserverTest : public GtkAppTest {
protected:
    std::shared_ptr<Observer> observe() {
        auto created = desktop->createObserver(pid, inbox.callback(loop));
        EXPECT_EQ(created.error, AXError::Success);
        return created.value;
    }

    Inbox inbox;
};

TEST_F(GtkObserverTest, ValueChangeOfTheApplicationArrivesOnTheMainRunLoop) {
    auto observer = observe();
    ASSERT_EQ(desktop->addNotification(observer, application(), "AXValueChanged", 7),
              AXError::Success);
    ElementRef field = element("NameField");
    ASSERT_EQ(desktop->setAttributeValue(field, "AXValue", Value{"world"}), AXError::Success);
    auto delivered = inbox.next();
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->element, field);
    EXPECT_EQ(delivered->notification, "AXValueChanged");
    EXPECT_EQ(delivered->refcon, 7);
    EXPECT_TRUE(delivered->onMainRunLoop);
}

TEST_F(GtkObserverTest, RegistrationOnAnElementHearsOnlyThatElement) {
    auto observer = observe();
    ElementRef label = element("StatusLabel");
    ASSERT_EQ(desktop->addNotification(observer, label, "AXValueChanged", 3), AXError::Success);
    ASSERT_EQ(desktop->setAttributeValue(element("NameField"), "AXValue", Value{"x"}),
              AXError::Success);
    ASSERT_EQ(desktop->performAction(element("ApplyButton"), "AXPress"), AXError::Success);
    auto delivered = inbox.next();
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->element, label);
    EXPECT_EQ(attribute(label, "AXValue"), Value{"Applied: x"});
}

TEST_F(GtkObserverTest, EachMappedChangeArrivesAsItsNotification) {
    struct Case {
        const char* notification;
        const char* watched; // the element registered on and expected to change
        const char* pressed;
    };
    const Case cases[] = {
        {"AXTitleChanged", "StatusLabel", "ApplyButton"}, // a label's name is its text
        {"AXValueChanged", "AgreeCheck", "AgreeCheck"},   // the checked state
        {"AXValueChanged", "StatusLabel", "ApplyButton"}, // the text
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.notification) + " of " + c.watched);
        // A new text each round, so that applying it changes the label.
        ASSERT_EQ(desktop->setAttributeValue(element("NameField"), "AXValue",
                                             Value{"round " + std::to_string(++round)}),
                  AXError::Success);
        auto observer = observe();
        ElementRef watched = element(c.watched);
        ASSERT_EQ(desktop->addNotification(observer, watched, c.notification, 9), AXError::Success);
        ASSERT_EQ(desktop->performAction(element(c.pressed), "AXPress"), AXError::Success);
        auto delivered = inbox.next();
        ASSERT_TRUE(delivered);
        EXPECT_EQ(delivered->element, watched);
        EXPECT_EQ(delivered->notification, c.notification);
        ASSERT_EQ(desktop->removeNotification(observer, watched, c.notification), AXError::Success);
        // What else the press announced stays with the registration that is gone.
        while (inbox.nextIfAny()) {
        }
    }
}

TEST_F(GtkObserverTest, TakingFocusIsObserved) {
    auto observer = observe();
    ASSERT_EQ(desktop->addNotification(observer, application(), "AXFocusedUIElementChanged", 1),
              AXError::Success);
    ElementRef button = element("ApplyButton");
    EXPECT_TRUE(desktop->isAttributeSettable(button, "AXFocused").value);
    ASSERT_EQ(desktop->setAttributeValue(button, "AXFocused", Value{true}), AXError::Success);
    // Focus may pass through the window's first control, and the button's focus may be
    // announced again once the window becomes active: wait for the one that holds.
    auto focusedNow = [&](const Delivery& d) {
        return d.element == button &&
               desktop->attributeValue(button, "AXFocused").value == Value{true};
    };
    std::optional<Delivery> delivered;
    while ((delivered = inbox.next()) && !focusedNow(*delivered)) {
    }
    ASSERT_TRUE(delivered) << "no focus change to the button that held";
    EXPECT_EQ(attribute(ElementRef::systemWide(), "AXFocusedUIElement"), Value{button});
    EXPECT_EQ(attribute(ElementRef::systemWide(), "AXFocusedApplication"), Value{application()});
}

TEST_F(GtkObserverTest, RegistrationErrorsHaveTheirCodes) {
    auto observer = observe();
    ElementRef field = element("NameField");
    ASSERT_EQ(desktop->addNotification(observer, field, "AXValueChanged", 0), AXError::Success);
    EXPECT_EQ(desktop->addNotification(observer, field, "AXValueChanged", 0),
              AXError::NotificationAlreadyRegistered);
    EXPECT_EQ(desktop->addNotification(observer, field, "AXNoSuchNotification", 0),
              AXError::NotificationUnsupported);
    EXPECT_EQ(desktop->removeNotification(observer, field, "AXTitleChanged"),
              AXError::NotificationNotRegistered);
    EXPECT_EQ(desktop->removeNotification(observer, field, "AXValueChanged"), AXError::Success);
    EXPECT_EQ(desktop->removeNotification(observer, field, "AXValueChanged"),
              AXError::NotificationNotRegistered);
    auto other = desktop->createObserver(pid + 1, inbox.callback(loop)).value;
    EXPECT_EQ(desktop->addNotification(other, field, "AXValueChanged", 0),
              AXError::IllegalArgument);
    EXPECT_EQ(desktop->createObserver(0, inbox.callback(loop)).error, AXError::IllegalArgument);
}

} // namespace
} // namespace platform::desktop::testing
