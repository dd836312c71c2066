#pragma once

#include "platform/uikit/UIControl.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::uikit {

// The contents of an interface file (NAME.interface.json): view controllers, their view
// hierarchies, and the outlets and actions that connect the views to the controller.
//
//   { "initialViewController": "main",
//     "viewControllers": [ { "id": "main", "customClass": "ViewController",
//         "view": { "id": "root", "class": "UIView", "layoutMargins": 20, "subviews": [
//             { "id": "field", "class": "UITextField", "placeholder": "Name" } ] },
//         "outlets": [ { "property": "textField", "destination": "field" } ],
//         "actions": [ { "selector": "done:", "source": "field", "event": "editingChanged" } ] } ]
//         }
struct InterfaceFile {
    struct View {
        std::string id;
        std::string className;
        std::optional<std::string> accessibilityIdentifier;
        std::optional<double> layoutMargins;
        std::optional<std::string> placeholder; // text fields
        std::optional<std::string> text;        // text fields
        std::optional<std::string> title;       // buttons
        std::vector<View> subviews;
    };
    struct Outlet {
        std::string property;
        std::string destination; // a view's id
    };
    struct Action {
        std::string selector;
        std::string source; // a control's id
        UIControl::Event event;
    };
    struct ViewController {
        std::string id;
        std::string customClass;
        std::optional<View> view;
        std::vector<Outlet> outlets;
        std::vector<Action> actions;
    };

    std::string initialViewController;
    std::vector<ViewController> viewControllers;

    const ViewController* viewController(std::string_view id) const;

    // Throws ObjCException "NSInvalidArgumentException" naming the file and the place of the
    // first fault: malformed JSON, an unknown or mistyped key, a missing id, a repeated id, a
    // connection to an id that is not there, an unknown event, a view hierarchy too deep.
    static InterfaceFile parse(std::string_view text, const std::string& fileName);
};

} // namespace platform::uikit
