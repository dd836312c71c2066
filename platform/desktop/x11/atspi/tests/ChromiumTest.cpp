#include "ChromiumPageFixture.h"

namespace platform::desktop::testing {
namespace {

// A small page of our own, its elements named by HTML id.
class ChromiumTest : public ChromiumPageTest {
protected:
    void SetUp() override {
        ChromiumPageTest::SetUp();
        show(std::string("file://") + DISCOUNT_PAGE);
    }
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
