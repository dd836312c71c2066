#include "GtkAppFixture.h"
#include "platform/desktop/x11/atspi/AtspiAccessibility.h"

#include <filesystem>

namespace platform::desktop::testing {
namespace {

// Chromium with renderer accessibility on, showing a small page of our own: web elements carry
// their HTML id as the object attribute "id", which is their AXIdentifier.
class ChromiumTest : public GtkAppTest {
protected:
    void SetUp() override {
        std::string error;
        desktop = X11Desktop::open(loop, session.server().display(), error);
        ASSERT_TRUE(desktop) << error;
        // Chromium joins the bus only when the session has accessibility on when it starts.
        ASSERT_TRUE(AtspiAccessibility::isTrusted(true));
        profile = std::filesystem::temp_directory_path() /
                  ("quenta-chromium-" + std::to_string(getpid()));
        app = std::make_unique<ChildProcess>(
            std::vector<std::string>{"chromium", "--no-sandbox", "--force-renderer-accessibility",
                                     "--no-first-run", "--disable-gpu",
                                     "--user-data-dir=" + profile.string(),
                                     std::string("file://") + DISCOUNT_PAGE},
            session.environment());
        pid = app->pid();
        ASSERT_TRUE(awaitRegistration()) << "Chromium never joined the accessibility bus";
    }

    void TearDown() override {
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(profile, ignored);
    }

    // The page's elements come some time after the browser: look until the button is there
    // (bounded, against hanging).
    std::optional<ElementRef> awaitElement(const std::string& identifier) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (auto found = find(identifier)) {
                return found;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

    std::filesystem::path profile;
};

TEST_F(ChromiumTest, WebButtonIsFoundByItsIdAndPressed) {
    auto button = awaitElement("DiscountButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(attribute(*button, "AXRole"), Value{"AXButton"});
    EXPECT_EQ(attribute(*button, "AXTitle"), Value{"Discount"});
    ElementRef field = element("DiscountValue");
    EXPECT_EQ(attribute(field, "AXValue"), Value{"0"});
    // The page's script runs after the press returns; its change is announced.
    Inbox inbox;
    auto observer = desktop->createObserver(pid, inbox.callback(loop)).value;
    ASSERT_EQ(desktop->addNotification(observer, field, "AXValueChanged", 5), AXError::Success);
    ASSERT_EQ(desktop->performAction(*button, "AXPress"), AXError::Success);
    auto delivered = inbox.next();
    ASSERT_TRUE(delivered) << "no value change of the field";
    EXPECT_EQ(delivered->element, field);
    EXPECT_EQ(attribute(field, "AXValue"), Value{"5"});
}

} // namespace
} // namespace platform::desktop::testing
