#include "ChromiumPageFixture.h"

namespace platform::desktop::testing {
namespace {

// One of our web apps served on a free port and shown in Chromium.
class WebAppInChromiumTest : public ChromiumPageTest {
protected:
    void TearDown() override {
        app.reset(); // the browser before the server it shows
        server.reset();
        ChromiumPageTest::TearDown();
    }

    // Starts the app's server, which prints its address on a line of its own, and shows it.
    void open(std::vector<std::string> command, const std::string& addressLine) {
        server = std::make_unique<ChildProcess>(command, session.environment());
        auto line = server->lineStartingWith(addressLine);
        ASSERT_TRUE(line) << command.front() << " did not say where it serves";
        show(line->substr(addressLine.size()));
    }

    // Takes notifications until `element` shows `expected`; false when they stop coming first.
    bool awaitValue(Inbox& inbox, const ElementRef& element, const std::string& expected) {
        while (!has(element, "AXValue", expected)) {
            if (!inbox.next()) {
                return false;
            }
        }
        return true;
    }

    // Takes notifications until one about `element`.
    bool awaitNotification(Inbox& inbox, const ElementRef& element) {
        for (auto delivered = inbox.next(); delivered; delivered = inbox.next()) {
            if (delivered->element == element) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<Observer> observe(Inbox& inbox, const std::vector<ElementRef>& elements,
                                      const std::string& notification) {
        auto observer = desktop->createObserver(pid, inbox.callback(loop)).value;
        for (const ElementRef& element : elements) {
            EXPECT_EQ(desktop->addNotification(observer, element, notification, 0),
                      AXError::Success);
        }
        return observer;
    }

    std::unique_ptr<ChildProcess> server;
};

TEST_F(WebAppInChromiumTest, DiscountButtonAndTypedDiscountDriveTheFinalPrice) {
    open({VELMORA, "serve", "--port", "0", "--store", (folder / "store.sqlite").string()},
         "Velmorator is serving on ");
    auto button = awaitElement("DiscountButton");
    ASSERT_TRUE(button) << "the configurator's page never showed the discount button";
    EXPECT_EQ(attribute(*button, "AXRole"), Value{"AXButton"});
    ElementRef discount = element("DiscountValue");
    ElementRef basePrice = element("BasePrice");
    ElementRef finalPrice = element("CalculatedPrice");
    Inbox inbox;
    auto observer = observe(inbox, {discount, basePrice, finalPrice}, "AXValueChanged");

    // A vehicle first, so that the discount has a price to act on.
    auto cell = findWhere([&](const ElementRef& element) {
        return has(element, "AXRole", "AXCell") && has(element, "AXTitle", "Civetta 1.2");
    });
    ASSERT_TRUE(cell) << "no vehicle named Civetta 1.2";
    ASSERT_EQ(desktop->performAction(*cell, "AXPress"), AXError::Success);
    ASSERT_TRUE(awaitValue(inbox, finalPrice, "18.490,00\u00A0€"));

    ASSERT_EQ(desktop->performAction(*button, "AXPress"), AXError::Success);
    ASSERT_TRUE(awaitNotification(inbox, discount)) << "the field did not say it changed";
    ASSERT_TRUE(awaitValue(inbox, discount, "5"));
    ASSERT_TRUE(awaitValue(inbox, finalPrice, "17.565,50\u00A0€"));

    // The browser's fields have no editable text: the value is typed, as the page must see it.
    auto settable = desktop->isAttributeSettable(discount, "AXValue");
    EXPECT_TRUE(settable.ok() && settable.value);
    ASSERT_EQ(desktop->setAttributeValue(discount, "AXValue", Value{std::string("12")}),
              AXError::Success);
    ASSERT_TRUE(awaitValue(inbox, finalPrice, "16.271,20\u00A0€"));
    EXPECT_EQ(attribute(discount, "AXValue"), Value{"12"});
    EXPECT_EQ(attribute(discount, "AXFocused"), Value{true});
    EXPECT_EQ(desktop->setAttributeValue(discount, "AXValue", Value{std::int64_t{12}}),
              AXError::IllegalArgument);

    // Keys posted to the browser reach the focused field as a user's typing does.
    ASSERT_EQ(desktop->setAttributeValue(discount, "AXFocused", Value{true}), AXError::Success);
    constexpr std::uint16_t keyA = 0, key2 = 19, key0 = 29, keyControl = 59;
    const std::pair<std::uint16_t, bool> keys[] = {{keyControl, true},  {keyA, true}, {keyA, false},
                                                   {keyControl, false}, {key2, true}, {key2, false},
                                                   {key0, true},        {key0, false}};
    for (auto [key, down] : keys) {
        ASSERT_EQ(desktop->postKeyboardEvent(application(), 0, key, down), AXError::Success);
    }
    ASSERT_TRUE(awaitValue(inbox, finalPrice, "14.792,00\u00A0€"));
    EXPECT_EQ(attribute(discount, "AXValue"), Value{"20"});
}

TEST_F(WebAppInChromiumTest, GreetingAlertIsNamedByItsTitle) {
    open({TAVELLO, "serve", "--port", "0"}, "Listening on ");
    auto field = awaitElement("textField");
    ASSERT_TRUE(field) << "the greeting app's page never showed its field";
    ElementRef button = element("button");
    Inbox inbox;
    auto values = observe(inbox, {*field}, "AXValueChanged");
    ASSERT_EQ(desktop->setAttributeValue(*field, "AXValue", Value{std::string("Anna")}),
              AXError::Success);
    ASSERT_TRUE(awaitValue(inbox, *field, "Anna"));

    Inbox created;
    auto appearing = observe(created, {application()}, "AXCreated");
    ASSERT_EQ(desktop->performAction(button, "AXPress"), AXError::Success);
    // The page's alert, not the browser's own; the page's objects are new once it shows.
    auto pageAlert = [&]() -> std::optional<ElementRef> {
        auto page = findWhere([&](const ElementRef& e) {
            return has(e, "AXRole", "AXWebArea") && has(e, "AXTitle", "Tavello");
        });
        return page
                   ? findWhere([&](const ElementRef& e) { return has(e, "AXSubrole", "AXDialog"); },
                               page)
                   : std::nullopt;
    };
    std::optional<ElementRef> alert;
    while (!(alert = pageAlert())) {
        ASSERT_TRUE(created.next()) << "no alert appeared";
    }
    EXPECT_EQ(attribute(*alert, "AXTitle"), Value{"Hello, Anna!"});
}

} // namespace
} // namespace platform::desktop::testing
