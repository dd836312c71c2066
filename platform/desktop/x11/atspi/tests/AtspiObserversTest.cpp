/*
 * Tests that changes in a GTK application reach observers as notifications. A test registers on an
 * element or on the whole application, causes a change through the desktop's calls, and takes the
 * deliveries from an inbox that the main run loop fills while the test thread waits. One action
 * can announce several things, so tests tell deliveries apart by element, notification and refcon,
 * and some read on until the awaited state holds. Where the complete set matters, a press of the
 * check box marks its end.
 */
#include "GtkAppFixture.h"

namespace platform::desktop::testing {
namespace {

class GtkObserverTest : public GtkAppTest {
protected:
    std::shared_ptr<Observer> observe() {
        auto created = desktop->createObserver(pid, inbox.callback(loop));
        // An ASSERT cannot be used in a function that returns a value, so a failure here is
        // recorded and the test goes on.
        EXPECT_EQ(created.error, AXError::Success);
        return created.value;
    }

    // Every delivery that came before a press of the check box, which the application announces
    // (once) after all it announced earlier.
    std::vector<Delivery> deliveriesSoFar(const std::shared_ptr<Observer>& observer) {
        ElementRef check = element("AgreeCheck");
        // The refcon -1 marks the end of the series, so no registration of a test may use it. With
        // two deliveries of refcon 0 followed by this one, the two are returned.
        EXPECT_EQ(desktop->addNotification(observer, check, "AXValueChanged", -1),
                  AXError::Success);
        EXPECT_EQ(desktop->performAction(check, "AXPress"), AXError::Success);
        std::vector<Delivery> before;
        std::optional<Delivery> delivered;
        // Ends at the marker, or with an empty result when nothing more comes, which the check
        // below reports.
        while ((delivered = inbox.next()) && delivered->refcon != -1) {
            before.push_back(*delivered);
        }
        EXPECT_TRUE(delivered) << "the check box's change never arrived";
        // Without this a second call on the same observer would get NotificationAlreadyRegistered.
        EXPECT_EQ(desktop->removeNotification(observer, check, "AXValueChanged"), AXError::Success);
        return before;
    }

    // Shared by all observers of a test, so deliveries of different registrations arrive mixed in
    // one queue.
    Inbox inbox;
};

TEST_F(GtkObserverTest, ValueChangeOfTheApplicationArrivesOnTheMainRunLoop) {
    auto observer = observe();
    // Registered before the change is made, as an observer hears only what happens afterwards.
    ASSERT_EQ(desktop->addNotification(observer, application(), "AXValueChanged", 7),
              AXError::Success);
    ElementRef field = element("NameField");
    ASSERT_EQ(desktop->setAttributeValue(field, "AXValue", Value{"world"}), AXError::Success);
    auto delivered = inbox.next();
    ASSERT_TRUE(delivered);
    // The registration is on the application, but the delivery names the element that changed.
    EXPECT_EQ(delivered->element, field);
    EXPECT_EQ(delivered->notification, "AXValueChanged");
    EXPECT_EQ(delivered->refcon, 7);
    EXPECT_TRUE(delivered->onMainRunLoop);
}

TEST_F(GtkObserverTest, RegistrationOnAnElementHearsOnlyThatElement) {
    auto observer = observe();
    ElementRef label = element("StatusLabel");
    ASSERT_EQ(desktop->addNotification(observer, label, "AXValueChanged", 3), AXError::Success);
    // This change comes before the label's and is not registered for; if it leaked through, it
    // would be the first delivery and fail the element check below.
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
    // The label appears under two notifications because one change of its text is both a new title
    // and a new value; each round registers for just one of them.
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
        // The registration goes before the inbox is emptied; the other way round, a late delivery
        // could land in the next round and be taken for its result.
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
    // Stops at the delivery that holds or when the inbox runs dry; the assertion that follows
    // tells the two apart.
    while ((delivered = inbox.next()) && !focusedNow(*delivered)) {
    }
    ASSERT_TRUE(delivered) << "no focus change to the button that held";
    // The system-wide element is asked only now, once the focus has settled on the button.
    EXPECT_EQ(attribute(ElementRef::systemWide(), "AXFocusedUIElement"), Value{button});
    EXPECT_EQ(attribute(ElementRef::systemWide(), "AXFocusedApplication"), Value{application()});
}

TEST_F(GtkObserverTest, SelectingARowIsObservedOnItsList) {
    auto observer = observe();
    ElementRef list = element("ColorList");
    ASSERT_EQ(desktop->addNotification(observer, list, "AXSelectedChildrenChanged", 4),
              AXError::Success);
    // Index 1 is the second row, the same index the application prints when the row is selected.
    ElementRef green = attribute(list, "AXChildren").as<ValueArray>().items.at(1).as<ElementRef>();
    EXPECT_TRUE(desktop->isAttributeSettable(green, "AXSelected").value);
    ASSERT_EQ(desktop->setAttributeValue(green, "AXSelected", Value{true}), AXError::Success);
    EXPECT_EQ(app->nextLine(), "selected 1");
    auto delivered = inbox.next();
    ASSERT_TRUE(delivered);
    // The row was set, but the change is announced by the list that holds the selection.
    EXPECT_EQ(delivered->element, list);
    EXPECT_EQ(delivered->refcon, 4);
    EXPECT_TRUE(delivered->onMainRunLoop);
    // Compares the whole array, so a second row left selected would fail as well.
    EXPECT_EQ(attribute(list, "AXSelectedChildren"), Value{ValueArray{{Value{green}}}});
    EXPECT_EQ(attribute(green, "AXSelected"), Value{true});
    EXPECT_EQ(desktop->setAttributeValue(green, "AXSelected", Value{"yes"}),
              AXError::IllegalArgument);
}

TEST_F(GtkObserverTest, ADialogThatOpensAndClosesIsCreatedAndDestroyedOnce) {
    auto observer = observe();
    // Both registrations carry the refcon 0, so the notification's name is what tells their
    // deliveries apart below.
    for (const char* notification : {"AXWindowCreated", "AXCreated"}) {
        ASSERT_EQ(desktop->addNotification(observer, application(), notification, 0),
                  AXError::Success);
    }
    ASSERT_EQ(desktop->performAction(element("OpenButton"), "AXPress"), AXError::Success);
    // Asks the live element for its identifier, which works only while the dialog is open; after
    // it closes, deliveries are compared with the saved reference.
    auto isDialog = [&](const Delivery& d) {
        return desktop->attributeValue(d.element, "AXIdentifier").value == Value{"NoteDialog"};
    };
    // The dialog must be up before the check box is pressed, or its announcements could come after
    // the marker and be missed.
    ASSERT_EQ(app->lineStartingWith("dialog shown"), "dialog shown");
    auto opened = deliveriesSoFar(observer);
    auto created = std::find_if(opened.begin(), opened.end(), [&](const Delivery& d) {
        return d.notification == "AXWindowCreated" && isDialog(d);
    });
    ASSERT_NE(created, opened.end()) << "no window-created notification for the dialog";
    ElementRef dialog = created->element;
    EXPECT_EQ(attribute(dialog, "AXSubrole"), Value{"AXDialog"});
    // Counts exactly one: the dialog must neither be missing nor be announced twice.
    EXPECT_EQ(std::count_if(opened.begin(), opened.end(),
                            [&](const Delivery& d) {
                                return d.notification == "AXCreated" && d.element == dialog;
                            }),
              1);

    // The same event is registered on the dialog with refcon 5 and on the application with refcon
    // 6, so one closing must give two deliveries, one for each.
    ASSERT_EQ(desktop->addNotification(observer, dialog, "AXUIElementDestroyed", 5),
              AXError::Success);
    ASSERT_EQ(desktop->addNotification(observer, application(), "AXUIElementDestroyed", 6),
              AXError::Success);
    ASSERT_EQ(desktop->performAction(element("NoteOK"), "AXPress"), AXError::Success);
    // The OK button closes the dialog with -5, where cancelling it by Escape gives -4.
    ASSERT_EQ(app->lineStartingWith("dialog closed"), "dialog closed -5");
    auto gone = deliveriesSoFar(observer);
    // Counts by refcon, since element and notification are the same for both registrations.
    auto heard = [&](std::int64_t refcon) {
        return std::count_if(gone.begin(), gone.end(), [&](const Delivery& d) {
            return d.notification == "AXUIElementDestroyed" && d.element == dialog &&
                   d.refcon == refcon;
        });
    };
    EXPECT_EQ(heard(5), 1) << "the registration on the dialog";
    EXPECT_EQ(heard(6), 1) << "the registration on the application";
    EXPECT_EQ(desktop->attributeValue(dialog, "AXRole").error, AXError::InvalidUIElement);
}

TEST_F(GtkObserverTest, MovingAndResizingTheWindowIsObserved) {
    auto observer = observe();
    ElementRef window =
        attribute(application(), "AXChildren").as<ValueArray>().items[0].as<ElementRef>();
    ASSERT_EQ(desktop->addNotification(observer, window, "AXWindowMoved", 1), AXError::Success);
    ASSERT_EQ(desktop->addNotification(observer, application(), "AXWindowResized", 2),
              AXError::Success);
    ASSERT_EQ(desktop->performAction(element("GrowButton"), "AXPress"), AXError::Success);
    // The window may pass through other places on the way; the main display starts at x = 1280
    // of the X screen.
    bool moved = false, resized = false;
    std::optional<Delivery> delivered;
    // The flags are tested first, so that the loop does not wait for another delivery once both
    // changes were seen.
    while (!(moved && resized) && (delivered = inbox.next())) {
        EXPECT_EQ(delivered->element, window);
        EXPECT_TRUE(delivered->onMainRunLoop);
        if (delivered->notification == "AXWindowMoved") {
            EXPECT_EQ(delivered->refcon, 1);
            // The target is 80 - 1280 = -1200 across and 90 down. The position is read now and not
            // taken from the delivery, and once reached it stays counted even if more moves
            // follow.
            moved = moved || attribute(window, "AXPosition") == Value{Point{80 - 1280, 90}};
        } else {
            EXPECT_EQ(delivered->refcon, 2);
            // Every delivery that is not a move must be the resize, as only these two are
            // registered.
            resized = resized || attribute(window, "AXSize") == Value{Size{400, 520}};
        }
    }
    EXPECT_TRUE(moved) << "no move to 80,90 observed";
    EXPECT_TRUE(resized) << "no resize to 400 × 520 observed";
}

TEST_F(GtkObserverTest, RegistrationErrorsHaveTheirCodes) {
    auto observer = observe();
    ElementRef field = element("NameField");
    ASSERT_EQ(desktop->addNotification(observer, field, "AXValueChanged", 0), AXError::Success);
    // Observer, element and notification together identify a registration, so repeating all three
    // is refused even with the same refcon.
    EXPECT_EQ(desktop->addNotification(observer, field, "AXValueChanged", 0),
              AXError::NotificationAlreadyRegistered);
    EXPECT_EQ(desktop->addNotification(observer, field, "AXNoSuchNotification", 0),
              AXError::NotificationUnsupported);
    // The name is a known one but was not registered on this element, which is a different error
    // from an unknown name.
    EXPECT_EQ(desktop->removeNotification(observer, field, "AXTitleChanged"),
              AXError::NotificationNotRegistered);
    EXPECT_EQ(desktop->removeNotification(observer, field, "AXValueChanged"), AXError::Success);
    EXPECT_EQ(desktop->removeNotification(observer, field, "AXValueChanged"),
              AXError::NotificationNotRegistered);
    // This observer is for another pid than the field's, and the mismatch is reported when the
    // element is registered.
    auto other = desktop->createObserver(pid + 1, inbox.callback(loop)).value;
    EXPECT_EQ(desktop->addNotification(other, field, "AXValueChanged", 0),
              AXError::IllegalArgument);
    EXPECT_EQ(desktop->createObserver(0, inbox.callback(loop)).error, AXError::IllegalArgument);
}

} // namespace
} // namespace platform::desktop::testing
