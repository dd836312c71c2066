// The greeting screen driven as a user drives it: type a name, press the button, read the alert.
#include "Tavello/AppDelegate.h"
#include "Tavello/SceneDelegate.h"
#include "Tavello/ViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/testing/App.h"
#include "platform/uikit/ClassRegistry.h"
#include "platform/uikit/UIApplication.h"
#include "testsupport/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::foundation::Bundle;
using platform::ui::Role;
using platform::ui::testing::App;
using platform::ui::testing::QueryError;
using namespace platform::uikit;

// A bundle of its own in a temporary folder, removed at the end.
class TemporaryBundle : public testsupport::TemporaryFolder {
public:
    // Only the property list and the interface are copied, so the bundle starts without a
    // Localizable table; a test that wants one writes it itself.
    TemporaryBundle() : TemporaryFolder("tavello-bundle") {
        for (const char* file : {"Info.plist", "Main.interface.json"}) {
            fs::copy_file(fs::path(TAVELLO_RESOURCES_DIR) / file, path() / file);
        }
    }
};

// open() must come before greet(), which works on the app that open() created. SetUp picks English
// for every test; a test that wants another language sets it before open(), and another bundle is
// passed to open().
class Greeting : public ::testing::Test {
protected:
    void SetUp() override { useLanguage("en_US.UTF-8"); }

    // The 1 lets setenv replace an existing value, so SetUp also undoes the German locale that an
    // earlier test left in the process.
    static void useLanguage(const char* posixLocale) { setenv("LC_ALL", posixLocale, 1); }

    // Launches the app from `bundle` and opens one window on it.
    App& open(const fs::path& bundle = TAVELLO_RESOURCES_DIR) {
        // The main bundle is set first because the launch receives Bundle::main(), and
        // ViewController looks its texts up there on each press.
        Bundle::setMain(Bundle(bundle));
        application_ = UIApplication::launch(
            std::nullopt, NSStringFromClass<tavello::AppDelegate>(), Bundle::main());
        scene_ = application_->requestSceneSessionActivation();
        app_ = std::make_unique<App>(scene_->node());
        // A later open() replaces this App, which leaves a reference from an earlier call
        // dangling.
        return *app_;
    }

    // Types `name` (if any) into the field and presses the button.
    App& greet(const std::string& name) {
        App& app = *app_;
        // An empty name types nothing, so the field keeps what it held; in a newly opened app that
        // is the empty text.
        if (!name.empty()) {
            app.textFields("textField").typeText(name);
        }
        app.buttons("button").tap();
        return app;
    }

    std::shared_ptr<UIApplication> application_;
    std::shared_ptr<UIWindowScene> scene_;
    std::unique_ptr<App> app_;
};

TEST_F(Greeting, EmptyFieldGreetsTheStranger) {
    open();
    App& app = greet("");
    auto alert = app.alerts();
    ASSERT_EQ(alert.count(), 1u) << app.dump();
    EXPECT_EQ(alert.label(), "Hello, stranger!");
    EXPECT_EQ(alert.fact("presentation"), "alert");
    EXPECT_EQ(alert.staticTexts().labels(),
              (std::vector<std::string>{"Hello, stranger!", "Have a wonderful day."}));
    EXPECT_EQ(alert.buttons().labels(), (std::vector<std::string>{"Thanks"}));
}

TEST_F(Greeting, TypedTextIsTheNameExactlyAsTyped) {
    struct Case {
        std::string typed;
        std::string title;
    };
    // Each name is inserted into "Hello, %@!", so the name " " gives two spaces before the
    // exclamation mark: the one after the comma and the typed one.
    const std::vector<Case> cases{
        {"Anna", "Hello, Anna!"},
        {" ", "Hello,  !"},           // spaces only are a name, not an empty field
        {"  Bo  ", "Hello,   Bo  !"}, // no trimming
        {"%@", "Hello, %@!"},         // looks like the placeholder, stays text
        {"%d %s %n %1$@ %%", "Hello, %d %s %n %1$@ %%!"},
        {"Zoë 👋", "Hello, Zoë 👋!"},
    };
    // Every case opens a new app: the alert of the case before would block typing, and its text
    // would still be in the field.
    for (const auto& [typed, title] : cases) {
        App& app = open();
        greet(typed);
        EXPECT_EQ(app.alerts().label(), title) << "typed: \"" << typed << "\"";
    }
}

TEST_F(Greeting, ThanksClosesTheAlertAndTheFieldKeepsItsText) {
    App& app = open();
    greet("Anna");
    app.alerts().buttons("Thanks").tap();
    EXPECT_EQ(app.alerts().count(), 0u) << app.dump();
    EXPECT_EQ(app.textFields("textField").value(), "Anna");

    // Each press builds a new alert from the field as it is now.
    app.textFields("textField").typeText("bel");
    app.buttons("button").tap();
    // typeText adds to what the field holds: "Anna" and then "bel" make "Annabel".
    EXPECT_EQ(app.alerts().label(), "Hello, Annabel!");
}

TEST_F(Greeting, AlertIsModalAndOnlyItsButtonClosesIt) {
    App& app = open();
    greet("Anna");
    EXPECT_FALSE(app.buttons("button").isEnabled());
    EXPECT_FALSE(app.textFields("textField").isEnabled());
    EXPECT_THROW(app.buttons("button").tap(), QueryError);
    EXPECT_THROW(app.textFields("textField").typeText("x"), QueryError);
    EXPECT_THROW(app.dismissSheet(), QueryError); // no swipe closes an alert
    // None of the refused actions closed the alert or added a second one.
    EXPECT_EQ(app.alerts().count(), 1u);

    app.alerts().buttons("Thanks").tap();
    EXPECT_TRUE(app.buttons("button").isEnabled());
}

TEST_F(Greeting, GermanDeviceShowsGermanTexts) {
    // Chosen before open() so that the labels from the interface file come up in German as well as
    // the texts looked up on a press.
    useLanguage("de_DE.UTF-8");
    App& app = open();
    EXPECT_EQ(app.textFields("textField").label(), "Dein Name");
    EXPECT_EQ(app.buttons("button").label(), "Hallo sagen");
    greet("");
    EXPECT_EQ(app.alerts().label(), "Hallo, Fremder!");
    EXPECT_EQ(app.alerts().buttons().labels(), (std::vector<std::string>{"Danke"}));
}

TEST_F(Greeting, MissingStringsTableShowsTheKeys) {
    // With no table in this bundle each lookup gives back its key, down to the title of the
    // alert's button.
    TemporaryBundle bundle;
    App& app = open(bundle.path());
    greet("Anna");
    EXPECT_EQ(app.alerts().label(), "greetings"); // no placeholder, so no name either
    EXPECT_EQ(app.alerts().staticTexts().labels(),
              (std::vector<std::string>{"greetings", "whish"}));
    EXPECT_EQ(app.alerts().buttons().labels(), (std::vector<std::string>{"thanks"}));
}

TEST_F(Greeting, FaultyStringsTableIsReportedAndIgnoredWhole) {
    TemporaryBundle bundle;
    bundle.write("en.lproj/Localizable.strings", "\"stranger\" = \"friend\";\n"
                                                 "\"greetings\" = \"Hi, %@!\"\n"
                                                 "\"whish\" = \"Bye\";\n");
    App& app = open(bundle.path());
    ::testing::internal::CaptureStderr();
    // The capture began after open(), so the report has to be written while this press looks up
    // the texts.
    greet("");
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("en.lproj/Localizable.strings:3"), std::string::npos) << errors;
    EXPECT_EQ(app.alerts().label(), "greetings"); // not "Hi, friend!": nothing of it is used
}

TEST_F(Greeting, SceneIsMadeFromTheDefaultConfiguration) {
    open();
    // Name and role are those that AppDelegate::configurationForConnectingSceneSession puts into
    // the configuration.
    auto configuration = scene_->session()->configuration();
    EXPECT_EQ(configuration->name(), "Default Configuration");
    EXPECT_EQ(configuration->role(), UIWindowSceneSessionRoleApplication);
    auto delegate = std::dynamic_pointer_cast<tavello::SceneDelegate>(scene_->delegate());
    ASSERT_NE(delegate, nullptr);
    // The delegate's window property is what keeps the scene's window on screen.
    ASSERT_NE(delegate->window(), nullptr);
    EXPECT_EQ(delegate->window(), scene_->keyWindow());
    EXPECT_NE(std::dynamic_pointer_cast<tavello::ViewController>(
                  delegate->window()->rootViewController()),
              nullptr);
}

} // namespace
