// Controllers made from interface files: their views, outlets and actions, and the faults of a
// connection the controller's class cannot take.
#include "platform/foundation/ObjCException.h"
#include "platform/ui/testing/App.h"
#include "platform/uikit/ClassRegistry.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIStoryboard.h"
#include "platform/uikit/UITextField.h"
#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using platform::ObjCException;
using platform::foundation::Bundle;
using platform::ui::testing::App;
using namespace platform::uikit;

class FormController : public UIViewController {
public:
    FormController() {
        // These strings are what the document's "property" and "selector" entries are matched
        // with, colon included; a selector "send:" finds nothing here and is reported as an error.
        declareOutlet("nameField", nameField);
        declareAction("save:", &FormController::save);
        declareAction("edited:", &FormController::edited);
    }
    // Takes its reading during the callback itself, because a look at the outlet after loading
    // could not tell whether it was connected before or after viewDidLoad.
    void viewDidLoad() override { fieldConnectedAtLoad = nameField.lock() != nullptr; }
    // Only the address is kept, for an identity check against the button; the vector does not keep
    // the sender alive.
    void save(NSObject& sender) { saveSenders.push_back(&sender); }
    // Reads the text through the outlet at the moment of each event, so the outlet must be
    // connected and the field alive when an edit arrives.
    void edited(NSObject&) { edits.push_back(nameField.lock()->text()); }

    // Weak, so the controller's outlet does not keep the field alive; each use has to lock it
    // first.
    std::weak_ptr<UITextField> nameField;
    bool fieldConnectedAtLoad = false;
    std::vector<NSObject*> saveSenders;
    std::vector<std::string> edits;
};
// Makes the class available under the name that "customClass" gives in the document.
UIKIT_REGISTER_CLASS(FormController);

// A valid document, parsed anew on each call so that a test may alter its copy. The order of the
// subviews matters: tests take the text field as subviews()[0] and the button as subviews()[1].
json formDocument() {
    return json::parse(R"({
      "initialViewController": "main",
      "viewControllers": [ {
        "id": "main", "customClass": "FormController",
        "view": { "id": "root", "class": "UIView", "subviews": [
          { "id": "name", "class": "UITextField", "placeholder": "Name",
            "accessibilityIdentifier": "nameField" },
          { "id": "save", "class": "UIButton", "title": "Save", "accessibilityIdentifier": "saveButton" } ] },
        "outlets": [ { "property": "nameField", "destination": "name" } ],
        "actions": [ { "selector": "save:", "source": "save", "event": "touchUpInside" },
                     { "selector": "edited:", "source": "name", "event": "editingChanged" } ] } ] })");
}

class Storyboard : public ::testing::Test {
protected:
    // The environment belongs to the whole process, and one test switches it to German, so the
    // language is set again before each test.
    void SetUp() override { setenv("LC_ALL", "en_US.UTF-8", 1); }

    // Goes through a real file: the storyboard name "Form" and the file name "Form.interface.json"
    // must agree. The view is not loaded yet when this returns; faults in the connections
    // therefore show up later, in view().
    std::shared_ptr<UIViewController> instantiate(const json& document) {
        bundle_.write("Form.interface.json", document.dump());
        return UIStoryboard::storyboardWithName("Form", Bundle(bundle_.path()))
            ->instantiateInitialViewController();
    }

    ::testsupport::TemporaryFolder bundle_{"uikit-bundle"};
};

TEST_F(Storyboard, ViewIsMadeOnFirstUseWithItsOutletsConnectedBeforeViewDidLoad) {
    // The cast succeeds only if the class named in "customClass" was made and not a plain
    // UIViewController.
    auto controller = std::dynamic_pointer_cast<FormController>(instantiate(formDocument()));
    ASSERT_NE(controller, nullptr);
    // Has to come before the first call of view(), since that call is what loads the view.
    EXPECT_FALSE(controller->isViewLoaded());
    EXPECT_EQ(controller->storyboard()->name(), "Form");

    auto view = controller->view();
    EXPECT_TRUE(controller->fieldConnectedAtLoad);
    ASSERT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(controller->nameField.lock(), view->subviews()[0]);
    EXPECT_EQ(controller->nameField.lock()->placeholder(), "Name");
}

TEST_F(Storyboard, ActionsReachTheControllerWithTheControlAsSender) {
    auto controller = std::dynamic_pointer_cast<FormController>(instantiate(formDocument()));
    App app(controller->view()->node());
    // Typing sends editingChanged once per character, and the action reads the field each time,
    // hence "A" and then "Al" rather than a single "Al".
    app.textFields("nameField").typeText("Al");
    app.buttons("Save").tap();

    EXPECT_EQ(controller->edits, (std::vector<std::string>{"A", "Al"}));
    ASSERT_EQ(controller->saveSenders.size(), 1u);
    // Compares addresses: the sender must be the very button in the view, not a copy or the
    // controller.
    EXPECT_EQ(controller->saveSenders[0], controller->view()->subviews()[1].get());
}

TEST_F(Storyboard, ControlsDoNotKeepTheirTargetAlive) {
    auto controller = instantiate(formDocument());
    // This strong reference lets the button outlive the controller, which is the situation under
    // test.
    auto button = std::dynamic_pointer_cast<UIButton>(controller->view()->subviews()[1]);
    std::weak_ptr<UIViewController> watch = controller;
    controller.reset();
    // If the button's action connection held its target strongly, the controller would still be
    // alive here.
    EXPECT_TRUE(watch.expired());
    button->sendActionsForControlEvents(UIControl::Event::TouchUpInside); // goes nowhere
}

// Each case breaks one entry of the valid document. Instantiation stays outside the try block on
// purpose: these faults must come from view(), and an earlier exception would fail the test.
TEST_F(Storyboard, ConnectionsTheClassCannotTakeAreReportedWhenTheViewLoads) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        std::string exception;
        // Only a part of the reason, searched for as a substring, so the wording around it may
        // change.
        std::string expected;
    };
    const std::vector<Case> cases{
        {"unknown outlet",
         [](json& d) { d["viewControllers"][0]["outlets"][0]["property"] = "title"; },
         "NSUnknownKeyException", "not key value coding-compliant for the key title"},
        {"outlet of the wrong class",
         [](json& d) { d["viewControllers"][0]["outlets"][0]["destination"] = "save"; },
         "NSInvalidArgumentException", "cannot hold an object of class UIButton"},
        {"unknown action",
         [](json& d) { d["viewControllers"][0]["actions"][0]["selector"] = "send:"; },
         "NSInvalidArgumentException", "FormController has no action send:"},
        {"action from a plain view",
         [](json& d) { d["viewControllers"][0]["actions"][0]["source"] = "root"; },
         "NSInvalidArgumentException", "\"root\": is not a control"},
        {"unknown view class",
         [](json& d) { d["viewControllers"][0]["view"]["subviews"][0]["class"] = "UISlider"; },
         "NSInvalidArgumentException", "the class UISlider is unknown or not a view"},
        {"title on a text field",
         [](json& d) { d["viewControllers"][0]["view"]["subviews"][0]["title"] = "x"; },
         "NSInvalidArgumentException", "only a button has a title"},
    };
    for (const auto& testCase : cases) {
        // A fresh document for each round keeps one case's damage out of the next.
        auto document = formDocument();
        testCase.spoil(document);
        auto controller = instantiate(document);
        try {
            controller->view();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << testCase.what << ": no exception";
        } catch (const ObjCException& error) {
            EXPECT_EQ(error.name(), testCase.exception) << testCase.what;
            EXPECT_NE(error.reason().find(testCase.expected), std::string::npos)
                << testCase.what << ": " << error.reason();
        }
    }
}

TEST_F(Storyboard, UnknownControllerClassOrFileIsReportedAtOnce) {
    auto document = formDocument();
    // The document itself uses UIButton for a view, so this shows that a known class is not
    // enough: it has to be a controller.
    document["viewControllers"][0]["customClass"] = "UIButton";
    EXPECT_THROW(instantiate(document), ObjCException);
    try {
        UIStoryboard::storyboardWithName("Missing", Bundle(bundle_.path()));
        FAIL() << "expected a missing file to be reported";
    } catch (const ObjCException& error) {
        EXPECT_NE(error.reason().find("Could not find an interface file named "
                                      "'Missing.interface.json'"),
                  std::string::npos)
            << error.reason();
    }
}

// The key "name.placeholder" joins the view's id and the property, and Form.strings shares its
// base name with Form.interface.json. With the language de_DE the table is taken from de.lproj.
TEST_F(Storyboard, ViewTextsComeFromTheTableNamedAfterTheFile) {
    bundle_.write("de.lproj/Form.strings", "\"name.placeholder\" = \"Vorname\";\n");
    // Replaces the English setting of SetUp before the controller is made.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    auto controller = instantiate(formDocument());
    App app(controller->view()->node());
    EXPECT_EQ(app.textFields("nameField").label(), "Vorname");
    EXPECT_EQ(app.buttons("saveButton").label(), "Save"); // not in the table: as the file says
}

} // namespace
