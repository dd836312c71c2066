// Modal presentation: alerts and their actions, and what a presented controller covers.
#include "platform/ui/testing/App.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

using platform::ui::Role;
using platform::ui::testing::App;
using platform::ui::testing::QueryError;
using namespace platform::uikit;

// A controller whose view is one button that runs `onTap`.
class ButtonController : public UIViewController {
public:
    explicit ButtonController(std::string title = "Open") : title_(std::move(title)) {
        // The name has to match the one given to addTarget() in loadView(), because the button's
        // tap is sent by that name.
        declareAction("tapped:", &ButtonController::tapped);
    }
    void loadView() override {
        auto button = std::make_shared<UIButton>();
        button->setTitle(title_);
        button->addTarget(self<NSObject>(), "tapped:", UIControl::Event::TouchUpInside);
        auto view = std::make_shared<UIView>();
        view->addSubview(button);
        setView(view);
    }
    void tapped(NSObject&) {
        if (onTap) {
            onTap();
        }
    }
    std::function<void()> onTap;

private:
    std::string title_;
};

class Presentation : public ::testing::Test {
protected:
    // Setting the root controller loads its view at once, so the Open button exists before a test
    // builds its App.
    Presentation()
        : root_(std::make_shared<ButtonController>()), window_(std::make_shared<UIWindow>()) {
        window_->setRootViewController(root_);
    }

    // Makes an alert with one action of each style. If `log` is given, a handler adds the action's
    // name and whether root_ still presents something at that moment, for example "Delete
    // (closed)". The handlers keep the pointer, so the log must live as long as they can run.
    std::shared_ptr<UIAlertController> alert(const std::string& title,
                                             std::vector<std::string>* log = nullptr) {
        auto alert = UIAlertController::alertControllerWithTitle(title, "Message",
                                                                 UIAlertController::Style::Alert);
        for (auto [name, style] : {std::pair{"OK", UIAlertAction::Style::Default},
                                   std::pair{"Delete", UIAlertAction::Style::Destructive},
                                   std::pair{"Cancel", UIAlertAction::Style::Cancel}}) {
            // The name is captured as a std::string because + could not join two plain character
            // pointers.
            alert->addAction(UIAlertAction::actionWithTitle(
                name, style, [this, log, name = std::string(name)](UIAlertAction&) {
                    if (log != nullptr) {
                        log->push_back(
                            name + (root_->presentedViewController() ? " (shown)" : " (closed)"));
                    }
                }));
        }
        return alert;
    }

    std::shared_ptr<ButtonController> root_;
    std::shared_ptr<UIWindow> window_;
};

TEST_F(Presentation, AlertShowsTitleMessageAndButtonsWithTheirRoles) {
    // The App is built before the alert is presented, so the alert appears only if the change to
    // the presented controller makes the window redraw.
    App app(window_->node());
    root_->presentViewController(alert("Title"), true, nullptr);
    auto shown = app.alerts();
    ASSERT_EQ(shown.count(), 1u) << app.dump();
    EXPECT_EQ(shown.label(), "Title");
    EXPECT_EQ(shown.staticTexts().labels(), (std::vector<std::string>{"Title", "Message"}));
    EXPECT_EQ(shown.buttons().labels(), (std::vector<std::string>{"OK", "Delete", "Cancel"}));
    EXPECT_EQ(shown.buttons("OK").fact("buttonRole"), std::nullopt);
    EXPECT_EQ(shown.buttons("Delete").fact("buttonRole"), "destructive");
    EXPECT_EQ(shown.buttons("Cancel").fact("buttonRole"), "cancel");
}

TEST_F(Presentation, ActionClosesTheAlertBeforeItsHandlerRuns) {
    App app(window_->node());
    std::vector<std::string> log;
    root_->presentViewController(alert("Title", &log), true, nullptr);
    // The tap has to clear root_'s presented controller before it calls the handler. That way a
    // handler can present another controller from root_ without being refused.
    app.alerts().buttons("Delete").tap();
    EXPECT_EQ(log, (std::vector<std::string>{"Delete (closed)"}));
    EXPECT_EQ(app.alerts().count(), 0u);
    EXPECT_EQ(root_->presentedViewController(), nullptr);
}

TEST_F(Presentation, PresentingWhileAlreadyPresentingIsRefused) {
    App app(window_->node());
    bool completed = false;
    root_->presentViewController(alert("First"), true, [&completed] { completed = true; });
    EXPECT_TRUE(completed);

    ::testing::internal::CaptureStderr();
    // Set back to false so that a true below could only come from the second call, which returns
    // before it reaches its completion.
    completed = false;
    root_->presentViewController(alert("Second"), true, [&completed] { completed = true; });
    std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(completed);
    EXPECT_NE(warning.find("which is already presenting"), std::string::npos) << warning;
    EXPECT_EQ(app.alerts().label(), "First");
}

TEST_F(Presentation, EachLayerCoversTheOneBelowUntilDismissed) {
    App app(window_->node());
    auto middle = std::make_shared<ButtonController>("Ask");
    // Captured by reference: a copy of the shared pointer, stored in middle's own onTap, would
    // make middle own itself and never be freed.
    middle->onTap = [this, &middle] {
        middle->presentViewController(alert("Sure?"), true, nullptr);
    };
    root_->onTap = [this, &middle] { root_->presentViewController(middle, true, nullptr); };

    app.buttons("Open").tap();
    EXPECT_FALSE(app.buttons("Open").isEnabled());
    app.buttons("Ask").tap();
    EXPECT_FALSE(app.buttons("Ask").isEnabled());
    // Open now lies two layers down and is disabled, so tapping it raises an error instead of
    // running onTap.
    EXPECT_THROW(app.buttons("Open").tap(), QueryError);
    // middle counts as the sheet and its confirmation as the alert, so both presentations are on
    // screen together.
    EXPECT_EQ(app.sheets().count(), 1u) << app.dump();
    EXPECT_EQ(app.alerts().count(), 1u) << app.dump();

    // OK belongs to the alert. Closing it leaves middle on top, which enables Ask again while the
    // link from middle to root_ stays.
    app.buttons("OK").tap();
    EXPECT_TRUE(app.buttons("Ask").isEnabled());
    EXPECT_EQ(middle->presentingViewController(), root_);

    // Dismissing a layer takes what it presents with it.
    middle->presentViewController(alert("Again?"), true, nullptr);
    bool completed = false;
    // Called on root_, this removes middle, and before it the alert that middle presents. The
    // completion given here runs after both are gone.
    root_->dismissViewControllerAnimated(true, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(middle->presentedViewController(), nullptr);
    EXPECT_EQ(app.sheets().count(), 0u) << app.dump();
    EXPECT_EQ(app.alerts().count(), 0u) << app.dump();
    EXPECT_TRUE(app.buttons("Open").isEnabled());
}

} // namespace
