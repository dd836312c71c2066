// Launching an app and connecting its scenes from the Info.plist's scene manifest.
#include "platform/foundation/ObjCException.h"
#include "platform/ui/testing/App.h"
#include "platform/uikit/ClassRegistry.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UISceneDelegate.h"
#include "platform/uikit/UIWindow.h"
#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using platform::ObjCException;
using platform::foundation::Bundle;
using platform::ui::testing::App;
using namespace platform::uikit;

// What the delegates were told, in order. The runtime makes delegates by class name, so they
// can only reach the test through shared state.
std::vector<std::string>& messages() {
    // Constructed at the first call and kept until the process ends, so entries would carry over
    // from one test to the next if SetUp() did not empty the log.
    static std::vector<std::string> log;
    return log;
}
// The configuration name that RecordingAppDelegate hands out, set by a test before it activates a
// scene. Left empty, the delegate returns a configuration without a name, which selects the role's
// first entry.
std::optional<std::string>& requestedConfiguration() {
    static std::optional<std::string> name;
    return name;
}

class RecordingAppDelegate : public UIResponder, public UIApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) override {
        messages().push_back("didFinishLaunching");
        return true;
    }
    std::shared_ptr<UISceneConfiguration>
    configurationForConnectingSceneSession(UIApplication&, UISceneSession& session,
                                           const UIScene::ConnectionOptions&) override {
        messages().push_back("configurationForConnecting");
        // Carries only a name and a role. The delegate class and storyboard that a test later
        // finds in the session's configuration are those of the matching Info.plist entry.
        return std::make_shared<UISceneConfiguration>(requestedConfiguration(), session.role());
    }
    void
    didDiscardSceneSessions(UIApplication&,
                            const std::set<std::shared_ptr<UISceneSession>>& sessions) override {
        messages().push_back("didDiscard " + std::to_string(sessions.size()));
    }
};
UIKIT_REGISTER_CLASS(RecordingAppDelegate);

// Owns the window made for its scene. UIWindowScene refers to its key window weakly, so without
// window_ nothing here would keep the window alive after connecting.
class KeepingSceneDelegate : public UIResponder, public UIWindowSceneDelegate {
public:
    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }
    void sceneWillConnectToSession(UIScene&, UISceneSession&,
                                   const UIScene::ConnectionOptions&) override {
        // Tells whether setWindow() had already been called when this message came; the connecting
        // test expects that it had.
        messages().push_back(window_ ? "willConnect with window" : "willConnect");
    }
    void sceneDidDisconnect(UIScene&) override { messages().push_back("didDisconnect"); }
    void sceneDidBecomeActive(UIScene&) override { messages().push_back("didBecomeActive"); }
    void sceneWillResignActive(UIScene&) override { messages().push_back("willResignActive"); }
    void sceneWillEnterForeground(UIScene&) override {
        messages().push_back("willEnterForeground");
    }
    void sceneDidEnterBackground(UIScene&) override { messages().push_back("didEnterBackground"); }

private:
    std::shared_ptr<UIWindow> window_;
};
UIKIT_REGISTER_CLASS(KeepingSceneDelegate);

// Has no window property, so the window made for it is not kept.
class ForgetfulSceneDelegate : public UIResponder, public UIWindowSceneDelegate {};
UIKIT_REGISTER_CLASS(ForgetfulSceneDelegate);

// Gives one entry of the manifest's configuration array. The values go into the XML unescaped, so
// they must not contain characters such as & or <.
std::string configuration(const std::string& name, const std::string& delegateClass) {
    return "<dict><key>UISceneConfigurationName</key><string>" + name +
           "</string><key>UISceneDelegateClassName</key><string>" + delegateClass +
           "</string><key>UISceneStoryboardFile</key><string>Screen</string></dict>";
}

// Keeping has to stay before Forgetful, because NoNameTakesTheRolesFirstConfiguration relies on
// that order.
const std::string infoPlist =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
    "<key>UIApplicationSceneManifest</key><dict><key>UISceneConfigurations</key><dict>"
    "<key>UIWindowSceneSessionRoleApplication</key><array>" +
    configuration("Keeping", "KeepingSceneDelegate") +
    configuration("Forgetful", "ForgetfulSceneDelegate") + "</array></dict></dict></dict></plist>";

class Application : public ::testing::Test {
protected:
    // Clears the shared state, then fills the bundle folder. The interface file's base name,
    // Screen, has to match UISceneStoryboardFile in infoPlist, and its button Hi is what shows a
    // test that the window was drawn.
    void SetUp() override {
        messages().clear();
        requestedConfiguration().reset();
        bundle_.write("Info.plist", infoPlist);
        bundle_.write("Screen.interface.json",
                      R"({"initialViewController": "main", "viewControllers": [{"id": "main",
                          "view": {"id": "root", "class": "UIView", "subviews": [
                              {"id": "hi", "class": "UIButton", "title": "Hi"}]}}]})");
    }

    // Uses the folder that SetUp() filled as the app's bundle. No scene is connected yet when it
    // returns; a test opens one with requestSceneSessionActivation().
    std::shared_ptr<UIApplication>
    launch(const std::string& delegateClass = "RecordingAppDelegate") {
        return UIApplication::launch(std::nullopt, delegateClass, Bundle(bundle_.path()));
    }

    ::testsupport::TemporaryFolder bundle_{"uikit-bundle"};
};

TEST_F(Application, SceneConnectsFromTheConfigurationTheDelegateNames) {
    auto application = launch();
    requestedConfiguration() = "Keeping";
    auto scene = application->requestSceneSessionActivation();

    // The window is made and given to the scene delegate before willConnect, and the scene enters
    // the foreground before it becomes active.
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"didFinishLaunching", "configurationForConnecting",
                                        "willConnect with window", "willEnterForeground",
                                        "didBecomeActive"}));
    EXPECT_EQ(scene->activationState(), UIScene::ActivationState::ForegroundActive);
    auto configuration = scene->session()->configuration();
    EXPECT_EQ(configuration->name(), "Keeping");
    EXPECT_EQ(configuration->delegateClass, "KeepingSceneDelegate");
    EXPECT_EQ(configuration->storyboard, "Screen");
    EXPECT_EQ(application->openSessions().size(), 1u);

    // The label Hi stands only in Screen.interface.json, so finding it shows that the storyboard's
    // view reached the screen through the key window.
    App app(scene->node());
    EXPECT_EQ(app.buttons().labels(), (std::vector<std::string>{"Hi"}));
}

TEST_F(Application, NoNameTakesTheRolesFirstConfiguration) {
    // requestedConfiguration() is empty after SetUp(), so the delegate returns a nameless
    // configuration and Keeping, first in the array, is taken.
    auto scene = launch()->requestSceneSessionActivation();
    EXPECT_EQ(scene->session()->configuration()->delegateClass, "KeepingSceneDelegate");
}

TEST_F(Application, WindowNotKeptByTheSceneDelegateShowsNothing) {
    requestedConfiguration() = "Forgetful";
    auto scene = launch()->requestSceneSessionActivation();
    // ForgetfulSceneDelegate holds no reference to the window, so the scene's weak pointer has
    // expired and SceneView draws an empty stack.
    EXPECT_EQ(scene->keyWindow(), nullptr);
    App app(scene->node());
    EXPECT_EQ(app.buttons().count(), 0u) << app.dump();
}

TEST_F(Application, ClosingASceneDisconnectsItAndDiscardsItsSession) {
    auto application = launch();
    auto scene = application->requestSceneSessionActivation();
    App app(scene->node());
    // Drops what launching and connecting logged, so that the expectations below, including the
    // total of four, count only messages sent by closing.
    messages().clear();

    // Closing takes the scene down through inactive and background before it disconnects; the app
    // delegate hears of the discarded session last.
    application->requestSceneSessionDestruction(scene->session());
    EXPECT_EQ(messages(), (std::vector<std::string>{"willResignActive", "didEnterBackground",
                                                    "didDisconnect", "didDiscard 1"}));
    EXPECT_EQ(scene->activationState(), UIScene::ActivationState::Unattached);
    EXPECT_TRUE(application->openSessions().empty());
    EXPECT_TRUE(application->connectedScenes().empty());

    application->requestSceneSessionDestruction(scene->session()); // already gone: nothing
    EXPECT_EQ(messages().size(), 4u);
}

TEST_F(Application, UnknownConfigurationIsReportedAndLeavesNoSession) {
    auto application = launch();
    requestedConfiguration() = "Missing";
    try {
        application->requestSceneSessionActivation();
        FAIL() << "expected the unknown configuration to be reported";
    } catch (const ObjCException& error) {
        EXPECT_EQ(error.name(), "NSInternalInconsistencyException");
        EXPECT_NE(error.reason().find("configuration named \"Missing\""), std::string::npos)
            << error.reason();
    }
    // The session is asked for before its configuration proves unknown, so a failed activation
    // must not leave it in the open list.
    EXPECT_TRUE(application->openSessions().empty());
}

TEST_F(Application, LaunchFailuresSayWhatIsWrong) {
    struct Case {
        const char* what;
        std::string delegateClass;
        std::optional<std::string> infoPlist; // none: no Info.plist at all
        std::string expected;
    };
    // UIButton exists but is no application delegate, which gives a different message from a name
    // that no class has. The last plist breaks off inside a key element.
    const std::vector<Case> cases{
        {"unknown delegate", "NoSuchDelegate", infoPlist, "No class named NoSuchDelegate"},
        {"not a delegate", "UIButton", infoPlist, "The class UIButton cannot be the"},
        {"no Info.plist", "RecordingAppDelegate", std::nullopt, "has no Info.plist"},
        {"malformed Info.plist", "RecordingAppDelegate", "<plist><dict><key>",
         "is not a property list"},
    };
    // Each case gets its own folder and calls UIApplication::launch() directly, since the
    // fixture's bundle_ already holds a valid Info.plist and would hide the missing and malformed
    // ones.
    for (const auto& testCase : cases) {
        ::testsupport::TemporaryFolder bundle{"uikit-bundle"};
        if (testCase.infoPlist) {
            bundle.write("Info.plist", *testCase.infoPlist);
        }
        try {
            UIApplication::launch(std::nullopt, testCase.delegateClass, Bundle(bundle.path()));
            ADD_FAILURE() << testCase.what << ": launched";
        } catch (const ObjCException& error) {
            EXPECT_NE(error.reason().find(testCase.expected), std::string::npos)
                << testCase.what << ": " << error.reason();
        }
    }
}

} // namespace
