#include "GtkAppFixture.h"
#include "platform/desktop/x11/atspi/AtspiAccessibility.h"

#include <filesystem>
#include <functional>

namespace platform::desktop::testing {
namespace {

// One of our web apps served on a free port and shown in Chromium with renderer accessibility on:
// what a GUI-test tool finds of it on the desktop's accessibility bus.
class WebAppInChromiumTest : public GtkAppTest {
protected:
    void SetUp() override {
        std::string error;
        desktop = X11Desktop::open(loop, session.server().display(), error);
        ASSERT_TRUE(desktop) << error;
        // Chromium joins the bus only when the session has accessibility on when it starts.
        ASSERT_TRUE(AtspiAccessibility::isTrusted(true));
        folder = std::filesystem::temp_directory_path() /
                 ("quenta-web-app-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }

    void TearDown() override {
        app.reset();
        server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Starts the app's server, which prints its address on a line of its own, and shows it.
    void open(std::vector<std::string> command, const std::string& addressLine) {
        server = std::make_unique<ChildProcess>(command, session.environment());
        auto line = server->lineStartingWith(addressLine);
        ASSERT_TRUE(line) << command.front() << " did not say where it serves";
        std::string url = line->substr(addressLine.size());
        app = std::make_unique<ChildProcess>(
            std::vector<std::string>{"chromium", "--no-sandbox", "--force-renderer-accessibility",
                                     "--no-first-run", "--disable-gpu", "--window-size=1024,768",
                                     "--user-data-dir=" + (folder / "profile").string(), url},
            session.environment());
        pid = app->pid();
        ASSERT_TRUE(awaitRegistration()) << "Chromium never joined the accessibility bus";
    }

    // The first element under `root`, breadth first, that `matches`.
    std::optional<ElementRef> findWhere(const std::function<bool(const ElementRef&)>& matches,
                                        std::optional<ElementRef> root = std::nullopt) {
        std::deque<ElementRef> pending{root.value_or(application())};
        while (!pending.empty()) {
            ElementRef element = pending.front();
            pending.pop_front();
            if (matches(element)) {
                return element;
            }
            auto children = desktop->attributeValue(element, "AXChildren");
            if (children.ok()) {
                for (const Value& child : children.value.as<ValueArray>().items) {
                    pending.push_back(child.as<ElementRef>());
                }
            }
        }
        return std::nullopt;
    }

    bool has(const ElementRef& element, const std::string& attribute, const std::string& value) {
        auto read = desktop->attributeValue(element, attribute);
        return read.ok() && read.value == Value{value};
    }

    // The page is built by its script after loading, and the bus tells nothing of a page being
    // complete: look until the element is there (bounded, against hanging).
    std::optional<ElementRef> awaitElement(const std::string& identifier) {
        for (int attempt = 0; attempt < 150; ++attempt) {
            if (auto found = find(identifier)) {
                return found;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return std::nullopt;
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

    std::filesystem::path folder;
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
