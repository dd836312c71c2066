/*
 * Exercises the accessibility side of the virtual desktop against the sample scene: reading and
 * writing attributes, performing actions, hit testing, observers and distributed notifications.
 * The fixture owns a fresh desktop and a list of what its observers heard. A typical test
 * registers an observer, changes an attribute or performs an action, runs the main run loop and
 * then compares that list. The run loop step matters, because changes merely queue notifications
 * until it runs.
 */
#include "DesktopFixture.h"

#include <gtest/gtest.h>

using namespace platform::desktop;
using namespace platform::desktop::testing;

namespace {

// One call of an observer's callback. The defaulted comparison lets a test compare a whole list of
// calls, order included, in one expectation.
struct Heard {
    ElementRef element;
    std::string notification;
    std::int64_t refcon;
    bool operator==(const Heard&) const = default;
};

class Accessibility : public ::testing::Test {
protected:
    // The callback appends to the fixture's list through this, so it must not run after the
    // fixture is gone. The caller has to keep the returned pointer, since dropping the last
    // reference silences the observer.
    std::shared_ptr<Observer> observe(int pid) {
        auto created = desktop().createObserver(
            pid, [this](const ElementRef& e, const std::string& n, std::int64_t refcon) {
                heard.push_back(Heard{e, n, refcon});
            });
        EXPECT_TRUE(created.ok());
        return created.value;
    }

    VirtualDesktop& desktop() { return *sample.desktop; }
    ElementRef element(const std::string& identifier) {
        return byIdentifier(desktop(), identifier);
    }

    SampleDesktop sample;
    std::vector<Heard> heard;
};

} // namespace

// The expected list is compared in order: role and identifier first, then the element's own
// attributes, with parent and children last.
TEST_F(Accessibility, AttributeNamesListRoleIdentifierOwnAttributesParentAndChildren) {
    auto names = desktop().attributeNames(element("spell-check"));
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(names.value,
              (std::vector<std::string>{"AXRole", "AXIdentifier", "AXTitle", "AXValue",
                                        "AXPosition", "AXSize", "AXParent", "AXChildren"}));
}

TEST_F(Accessibility, AttributeValuesKeepTheirKinds) {
    ElementRef editor = element("editor");
    ElementRef save = element("save");
    EXPECT_EQ(desktop().attributeValue(editor, "AXValue").value, Value{"Hello"});
    // The count follows from the text: "Hello" has 5 characters. The explicit 64-bit type matters
    // because a Value also compares by the kind it holds.
    EXPECT_EQ(desktop().attributeValue(editor, "AXNumberOfCharacters").value,
              Value{std::int64_t{5}});
    EXPECT_EQ(desktop().attributeValue(editor, "AXFocused").value, Value{true});
    // An empty selection at offset 5, which is the caret behind the last character of "Hello".
    EXPECT_EQ(desktop().attributeValue(editor, "AXSelectedTextRange").value, (Value{Range{5, 0}}));
    EXPECT_EQ(desktop().attributeValue(editor, "AXFrame").value,
              (Value{Rect{{110, 110}, {780, 490}}}));
    EXPECT_EQ(desktop().attributeValue(editor, "AXTitleUIElement").value, Value{mainWindow()});
    EXPECT_EQ(desktop().attributeValue(editor, "AXParent").value, Value{mainWindow()});
    EXPECT_EQ(desktop().attributeValue(mainWindow(), "AXDocument").value,
              Value{Url{"file:///Users/tester/Documents/Untitled.txt"}});
    // A copy is kept in a local because find() returns a pointer into the dictionary, which would
    // dangle if the dictionary were a temporary.
    auto data = desktop().attributeValue(save, "AXCustomData").value.as<ValueDictionary>();
    EXPECT_EQ(*data.find("ratio"), Value{0.5});
    EXPECT_EQ(desktop().attributeValue(save, "AXShortcuts").value.as<ValueArray>().items.size(),
              2u);
}

TEST_F(Accessibility, ErrorsFollowThePlatform) {
    // A known attribute without a value and an unknown attribute name give different errors.
    EXPECT_EQ(desktop().attributeValue(element("save"), "AXHelp").error, AXError::NoValue);
    EXPECT_EQ(desktop().attributeValue(element("save"), "AXNothing").error,
              AXError::AttributeUnsupported);
    // No application has pid 4242, so there is nobody to answer. In the next case the application
    // exists but has no element 999, which is a different error.
    EXPECT_EQ(desktop().attributeValue(ElementRef::application(4242), "AXRole").error,
              AXError::CannotComplete);
    EXPECT_EQ(desktop().attributeValue(ElementRef::inApplication(notebookPid, 999), "AXRole").error,
              AXError::InvalidUIElement);
    EXPECT_EQ(desktop().actionDescription(element("save"), "AXCancel").error,
              AXError::ActionUnsupported);
    EXPECT_EQ(desktop().performAction(element("save"), "AXCancel"), AXError::ActionUnsupported);
    // A negative timeout is refused as an argument, whatever the element.
    EXPECT_EQ(desktop().setMessagingTimeout(notebook(), -1), AXError::IllegalArgument);
}

// Two separate refusals are covered: an attribute that is not settable, and a settable one given a
// value of the wrong kind.
TEST_F(Accessibility, SettingChecksSettableFlagAndKind) {
    ElementRef editor = element("editor");
    EXPECT_TRUE(desktop().isAttributeSettable(editor, "AXValue").value);
    EXPECT_FALSE(desktop().isAttributeSettable(editor, "AXFrame").value);
    EXPECT_FALSE(desktop().isAttributeSettable(editor, "AXRole").value);
    // The value has the right kind for a frame, so the error can come from the settable flag
    // alone.
    EXPECT_EQ(desktop().setAttributeValue(editor, "AXFrame", Value{Rect{}}),
              AXError::AttributeUnsupported);
    // The editor's value is text, so a boolean is refused although the attribute is settable.
    EXPECT_EQ(desktop().setAttributeValue(editor, "AXValue", Value{true}),
              AXError::IllegalArgument);
    EXPECT_EQ(desktop().setAttributeValue(editor, "AXValue", Value{"Bye"}), AXError::Success);
    EXPECT_EQ(desktop().attributeValue(editor, "AXValue").value, Value{"Bye"});
}

TEST_F(Accessibility, NotificationsArriveOnlyWhenTheMainRunLoopRuns) {
    auto observer = observe(notebookPid);
    ElementRef editor = element("editor");
    // The 77 is a number of the caller's own that comes back unchanged with each delivery.
    ASSERT_EQ(desktop().addNotification(observer, editor, "AXValueChanged", 77), AXError::Success);

    desktop().setAttributeValue(editor, "AXValue", Value{"typed"});
    // The setter has returned and nothing was called yet: the notification is queued and not
    // delivered from inside the setter.
    EXPECT_TRUE(heard.empty());
    sample.runMainRunLoop();
    EXPECT_EQ(heard, (std::vector<Heard>{{editor, "AXValueChanged", 77}}));
}

// Registering on the application element covers the elements inside it, while the callback still
// receives the element that changed and not the application.
TEST_F(Accessibility, ApplicationRegistrationHearsEveryElementOfItsApplication) {
    auto observer = observe(notebookPid);
    desktop().addNotification(observer, notebook(), "AXFocusedUIElementChanged", 1);

    desktop().setAttributeValue(element("spell-check"), "AXValue", Value{1}); // not listened for
    // Moving the focus raises the one notification this observer asked for, so exactly one call is
    // expected, with refcon 1.
    desktop().setAttributeValue(element("editor"), "AXFocused", Value{true});
    sample.runMainRunLoop();
    EXPECT_EQ(heard, (std::vector<Heard>{{element("editor"), "AXFocusedUIElementChanged", 1}}));
}

// A registration is identified by observer, element and notification name. Adding it twice is an
// error and does not count up, so a single removal ends it and a second removal fails.
TEST_F(Accessibility, RegistrationsAreUniqueAndRemovable) {
    auto observer = observe(notebookPid);
    ElementRef editor = element("editor");
    EXPECT_EQ(desktop().addNotification(observer, editor, "AXValueChanged", 0), AXError::Success);
    EXPECT_EQ(desktop().addNotification(observer, editor, "AXValueChanged", 0),
              AXError::NotificationAlreadyRegistered);
    EXPECT_EQ(desktop().removeNotification(observer, editor, "AXValueChanged"), AXError::Success);
    EXPECT_EQ(desktop().removeNotification(observer, editor, "AXValueChanged"),
              AXError::NotificationNotRegistered);

    // Checks the effect and not just the return codes: a change after the removal must stay
    // unheard.
    desktop().setAttributeValue(editor, "AXValue", Value{"x"});
    sample.runMainRunLoop();
    EXPECT_TRUE(heard.empty());
}

TEST_F(Accessibility, ObserverRegistrationErrors) {
    EXPECT_EQ(desktop().createObserver(4242, [](auto&, auto&, auto) {}).error,
              AXError::IllegalArgument);
    EXPECT_EQ(desktop().createObserver(-1, [](auto&, auto&, auto) {}).error,
              AXError::IllegalArgument);
    // This observer has a valid pid but was constructed directly instead of by createObserver(),
    // so the desktop does not know it and refuses it.
    auto foreign = std::make_shared<Observer>(notebookPid, [](auto&, auto&, auto) {});
    EXPECT_EQ(desktop().addNotification(foreign, notebook(), "AXCreated", 0),
              AXError::InvalidUIElementObserver);
    auto observer = observe(notebookPid);
    // An observer is bound to the application it was created for, so an element of the clock is
    // refused for a notebook observer.
    EXPECT_EQ(
        desktop().addNotification(observer, ElementRef::application(clockPid), "AXCreated", 0),
        AXError::IllegalArgument);
    EXPECT_EQ(desktop().addNotification(observer, ElementRef::inApplication(notebookPid, 999),
                                        "AXCreated", 0),
              AXError::InvalidUIElement);
}

TEST_F(Accessibility, ReleasedObserverHearsNothingEvenWithDeliveryUnderWay) {
    auto observer = observe(notebookPid);
    desktop().addNotification(observer, notebook(), "AXValueChanged", 0);
    desktop().setAttributeValue(element("editor"), "AXValue", Value{"x"});
    // The change above has already queued its notification. Releasing the last reference between
    // queueing and delivery must still suppress the call, so delivery may not rely on the observer
    // being alive.
    observer.reset();
    sample.runMainRunLoop();
    EXPECT_TRUE(heard.empty());
}

TEST_F(Accessibility, ActionWritesAttributesAndEmitsItsNotifications) {
    auto observer = observe(notebookPid);
    // The refcons 5 and 6 differ so that the result shows which of the two registrations matched.
    desktop().addNotification(observer, notebook(), "AXValueChanged", 5);
    desktop().addNotification(observer, notebook(), "AXCreated", 6);
    ElementRef checkBox = element("spell-check");
    ElementRef save = element("save");

    // Pressing the check box writes its value, which raises the change notification; pressing the
    // save button emits a creation notification instead.
    EXPECT_EQ(desktop().performAction(checkBox, "AXPress"), AXError::Success);
    EXPECT_EQ(desktop().performAction(save, "AXPress"), AXError::Success);
    sample.runMainRunLoop();

    EXPECT_EQ(desktop().attributeValue(checkBox, "AXValue").value, Value{std::int64_t{1}});
    // Deliveries keep the order of the two presses, and each names the element that was pressed.
    EXPECT_EQ(heard, (std::vector<Heard>{{checkBox, "AXValueChanged", 5}, {save, "AXCreated", 6}}));
    EXPECT_EQ(desktop().actionNames(save).value,
              (std::vector<std::string>{"AXPress", "AXShowMenu"}));
    EXPECT_EQ(desktop().actionDescription(save, "AXShowMenu").value, "show menu");
}

TEST_F(Accessibility, RemovedElementsAnnounceTheirEndAndBecomeInvalid) {
    auto observer = observe(notebookPid);
    desktop().addNotification(observer, notebook(), "AXUIElementDestroyed", 0);
    ElementRef sheet = element("welcome-sheet");
    // The child has to be fetched now, because the sheet can no longer be asked for its children
    // once it is removed.
    auto text = desktop().attributeValue(sheet, "AXChildren").value.as<ValueArray>().items[0];

    EXPECT_EQ(desktop().performAction(sheet, "AXCancel"), AXError::Success);
    sample.runMainRunLoop();

    // Two endings are heard, as removing the sheet also removes the text inside it.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(desktop().attributeNames(sheet).error, AXError::InvalidUIElement);
    EXPECT_EQ(desktop().attributeNames(text.as<ElementRef>()).error, AXError::InvalidUIElement);
    // The parent's list of children is updated too, so it no longer leads to the removed sheet.
    auto siblings = desktop().attributeValue(mainWindow(), "AXChildren").value.as<ValueArray>();
    EXPECT_EQ(siblings.items.size(), 3u);
}

// The root must be an application or the system-wide element. The editor's frame runs from (110,
// 110) to (890, 600), so (150, 300) hits the editor, (105, 85) falls through to the window around
// it, and (5, 5) is outside the window and finds nothing. The editor as root is refused even for a
// point inside it.
TEST_F(Accessibility, HitTestingFindsTheDeepestElementUnderThePoint) {
    struct Case {
        ElementRef root;
        Point point;
        AXError error;
        std::string identifier;
    };
    for (const Case& c : std::vector<Case>{
             {notebook(), {750, 630}, AXError::Success, "save"},
             {ElementRef::systemWide(), {150, 300}, AXError::Success, "editor"},
             {notebook(), {105, 85}, AXError::Success, "main-window"},
             {notebook(), {5, 5}, AXError::NoValue, ""},
             {element("editor"), {150, 300}, AXError::IllegalArgument, ""},
         }) {
        auto hit = desktop().elementAtPosition(c.root, c.point);
        EXPECT_EQ(hit.error, c.error) << c.point.x << "," << c.point.y;
        // A miss carries no element, so the identifier is read for hits alone.
        if (hit.ok()) {
            auto id = desktop().attributeValue(hit.value, "AXIdentifier");
            EXPECT_EQ(id.value, Value{c.identifier});
        }
    }
}

TEST_F(Accessibility, SystemWideElementKnowsTheFocus) {
    ElementRef systemWide = ElementRef::systemWide();
    EXPECT_EQ(desktop().attributeValue(systemWide, "AXRole").value, Value{"AXSystemWide"});
    EXPECT_EQ(desktop().attributeValue(systemWide, "AXFocusedApplication").value,
              Value{notebook()});
    EXPECT_EQ(desktop().attributeValue(systemWide, "AXFocusedUIElement").value,
              Value{element("editor")});
    // The system-wide element belongs to no process and reports pid 0, not an error.
    EXPECT_EQ(desktop().elementPid(systemWide).value, 0);
    EXPECT_EQ(desktop().elementPid(element("save")).value, notebookPid);
}

TEST_F(Accessibility, KeyboardEventsToAnApplicationAreRecordedWithTheirCharacter) {
    EXPECT_EQ(desktop().postKeyboardEvent(notebook(), 0x61, 0, true), AXError::Success);
    // Keyboard events go to an application as a whole. One sent to an element inside it is refused
    // and leaves no record, which is why a single event is expected below.
    EXPECT_EQ(desktop().postKeyboardEvent(element("save"), 0x61, 0, true),
              AXError::IllegalArgument);
    auto posted = desktop().postedEvents();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].pid, notebookPid);
    EXPECT_EQ(posted[0].character, 0x61);
    EXPECT_EQ(posted[0].event.type(), event_type::KeyDown);
}

// A named registration hears posts of its own name; a registration without a name hears posts of
// whatever name, including nameless ones.
TEST_F(Accessibility, DistributedNotificationsReachMatchingAndNamelessRegistrations) {
    std::vector<std::optional<std::string>> named, any;
    desktop().addDistributedObserver("com.example.notebook.saved",
                                     [&](const auto& name) { named.push_back(name); });
    desktop().addDistributedObserver("com.example.notebook.saved",
                                     [&](const auto& name) { named.push_back(name); });
    desktop().addDistributedObserver(std::nullopt, [&](const auto& name) { any.push_back(name); });

    // Pressing the save button posts the distributed notification as one of its effects, so two
    // posts are waiting after the next line.
    desktop().performAction(element("save"), "AXPress");
    desktop().postDistributedNotification(std::nullopt);
    // Distributed notifications wait for the main run loop as well.
    EXPECT_TRUE(named.empty());
    sample.runMainRunLoop();

    EXPECT_EQ(named.size(), 2u); // registered twice, delivered twice
    EXPECT_EQ(
        any, (std::vector<std::optional<std::string>>{"com.example.notebook.saved", std::nullopt}));
}
