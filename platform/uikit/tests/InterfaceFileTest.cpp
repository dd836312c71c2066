// Reading interface files: what a correct file gives, and where a faulty one is reported.
#include "platform/uikit/InterfaceFile.h"

#include "platform/foundation/ObjCException.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using platform::ObjCException;
using platform::uikit::InterfaceFile;
using platform::uikit::UIControl;

// The tests read this document or spoil a copy of it by position, so the order matters:
// subviews[0] is the text field with the id name, and subviews[1] the button with the id save.
json validDocument() {
    return json::parse(R"({
      "initialViewController": "main",
      "viewControllers": [ {
        "id": "main", "customClass": "FormController",
        "view": { "id": "root", "class": "UIView", "layoutMargins": 12, "subviews": [
          { "id": "name", "class": "UITextField", "placeholder": "Name", "text": "Ann",
            "accessibilityIdentifier": "nameField" },
          { "id": "save", "class": "UIButton", "title": "Save" } ] },
        "outlets": [ { "property": "nameField", "destination": "name" } ],
        "actions": [ { "selector": "save:", "source": "save", "event": "touchUpInside" } ] } ] })");
}

// Returns the reason of the fault that parsing `text` raises. Text that parses gives "(no fault)",
// which contains none of the expected messages, so a fault that fails to appear also fails the
// test.
std::string faultOf(const std::string& text) {
    try {
        InterfaceFile::parse(text, "Form.interface.json");
    } catch (const ObjCException& error) {
        EXPECT_EQ(error.name(), "NSInvalidArgumentException");
        return error.reason();
    }
    return "(no fault)";
}

TEST(InterfaceFile, ReadsControllersViewsAndConnections) {
    auto file = InterfaceFile::parse(validDocument().dump(), "Form.interface.json");
    const auto* controller = file.viewController(file.initialViewController);
    // ASSERT and not EXPECT, here and for the sizes below: the lines that follow would dereference
    // a null controller or index past the end of a list.
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->customClass, "FormController");
    ASSERT_TRUE(controller->view);
    EXPECT_EQ(controller->view->layoutMargins, 12);
    ASSERT_EQ(controller->view->subviews.size(), 2u);
    const auto& field = controller->view->subviews[0];
    EXPECT_EQ(field.className, "UITextField");
    EXPECT_EQ(field.placeholder, "Name");
    EXPECT_EQ(field.text, "Ann");
    EXPECT_EQ(field.accessibilityIdentifier, "nameField");
    EXPECT_EQ(controller->view->subviews[1].title, "Save");
    ASSERT_EQ(controller->outlets.size(), 1u);
    EXPECT_EQ(controller->outlets[0].destination, "name");
    ASSERT_EQ(controller->actions.size(), 1u);
    EXPECT_EQ(controller->actions[0].selector, "save:");
    // Parsing has turned the text touchUpInside into the enumerator.
    EXPECT_EQ(controller->actions[0].event, UIControl::Event::TouchUpInside);
}

TEST(InterfaceFile, ControllerWithoutClassIsAPlainViewController) {
    auto document = validDocument();
    // Leaving out customClass is allowed and gives the name of the base class, so customClass
    // holds a usable class name either way.
    document["viewControllers"][0].erase("customClass");
    auto file = InterfaceFile::parse(document.dump(), "Form.interface.json");
    EXPECT_EQ(file.viewControllers[0].customClass, "UIViewController");
}

TEST(InterfaceFile, FaultsNameTheFileThePlaceAndTheProblem) {
    struct Case {
        const char* what;
        // Changes the valid document in one place, so the expected message can only come from that
        // change.
        std::function<void(json&)> spoil;
        std::string expected;
    };
    // The expected texts are substrings, and some begin midway in the path, such as
    // view.layoutMargins. For the repeated id, the button takes the id name that the field before
    // it already has, and the fault is reported at the button, the second use.
    const std::vector<Case> cases{
        {"no initial controller", [](json& d) { d.erase("initialViewController"); },
         "Form.interface.json: No value associated with key \"initialViewController\"."},
        {"initial controller unknown", [](json& d) { d["initialViewController"] = "other"; },
         "initialViewController: no view controller has the id \"other\""},
        {"misspelt key",
         [](json& d) { d["viewControllers"][0]["view"]["subviews"][1]["titel"] = "x"; },
         "viewControllers[0].view.subviews[1]: Unknown key \"titel\"."},
        {"view without class", [](json& d) { d["viewControllers"][0]["view"].erase("class"); },
         "viewControllers[0].view: No value associated with key \"class\"."},
        {"number as text", [](json& d) { d["viewControllers"][0]["view"]["layoutMargins"] = "12"; },
         "view.layoutMargins: Expected to decode Double but found a string instead."},
        {"repeated id",
         [](json& d) { d["viewControllers"][0]["view"]["subviews"][1]["id"] = "name"; },
         "viewControllers[0].view.subviews[1]: the id \"name\" is used twice"},
        {"outlet to nothing",
         [](json& d) { d["viewControllers"][0]["outlets"][0]["destination"] = "gone"; },
         "viewControllers[0].outlets[0]: no view of this controller has the id \"gone\""},
        {"unknown event", [](json& d) { d["viewControllers"][0]["actions"][0]["event"] = "tap"; },
         "viewControllers[0].actions[0]: unknown event \"tap\""},
        {"subviews not a list", [](json& d) { d["viewControllers"][0]["view"]["subviews"] = 3; },
         "view.subviews: Expected to decode Array but found a number instead."},
    };
    for (const auto& testCase : cases) {
        // Built anew for each case, so that the faults do not add up.
        auto document = validDocument();
        testCase.spoil(document);
        EXPECT_NE(faultOf(document.dump()).find(testCase.expected), std::string::npos)
            << testCase.what << ": " << faultOf(document.dump());
    }
}

TEST(InterfaceFile, MalformedOrTooDeepFilesAreRefused) {
    EXPECT_NE(faultOf("{\"initialViewController\": ").find("not valid JSON"), std::string::npos);

    json view = {{"id", "v0"}, {"class", "UIView"}};
    // Wraps the view 70 times. Each wrap adds a subviews array and a view object, two levels; the
    // document, the viewControllers array, the controller and the outermost view make four more.
    // So v0 lies 144 levels deep, past the limit of 100.
    for (int depth = 1; depth <= 70; ++depth) {
        view = {{"id", "v" + std::to_string(depth)}, {"class", "UIView"}, {"subviews", {view}}};
    }
    json document = {{"initialViewController", "main"},
                     {"viewControllers", {{{"id", "main"}, {"view", view}}}}};
    EXPECT_NE(faultOf(document.dump()).find("nests deeper than 100 arrays and objects"),
              std::string::npos);
    // The 10000 brackets are correctly closed, so the fault to report is the depth and not the
    // syntax.
    EXPECT_NE(faultOf(std::string(10000, '[') + std::string(10000, ']')).find("deep"),
              std::string::npos);
}

} // namespace
