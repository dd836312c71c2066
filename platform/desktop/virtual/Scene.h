#pragma once

#include "platform/desktop/Desktop.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::desktop {

// What a scene file describes, checked and resolved: the virtual desktop's starting state.

struct SceneAction {
    std::string name;
    std::string description;
    ValueDictionary sets;              // attributes written, with their notifications
    std::vector<std::string> notifies; // notifications emitted by the element afterwards
    bool removes = false;              // the element and its subtree go away
    bool postsDistributed = false;
    std::optional<std::string> distributedName;
};

struct SceneElement {
    int parent = -1;
    std::string role;
    std::optional<std::string> identifier;
    ValueDictionary attributes;
    std::set<std::string> settable;
    std::vector<std::string> parameterizedAttributes;
    std::vector<SceneAction> actions;
    std::vector<int> children;
    bool alive = true;
};

struct SceneApplication {
    RunningApplication info;
    std::vector<SceneElement> elements; // element 0 is the application element
};

struct SceneColor {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};

struct ScenePaint {
    Rect rect; // in points, relative to the display's top-left corner
    SceneColor color;
};

struct SceneDisplay {
    Display display;
    bool rgb = false; // captured as 24-bit RGB instead of 32-bit BGRA
    SceneColor fill;
    std::vector<ScenePaint> paint;
};

struct SceneWindow {
    std::uint32_t number = 0;
    int pid = 0;
    std::optional<std::string> name;
    Rect bounds;
    int layer = 0;
    bool onScreen = true;
    double alpha = 1;
};

struct Scene {
    std::vector<SceneDisplay> displays; // the main display first
    std::vector<SceneApplication> applications;
    std::vector<SceneWindow> windows; // front to back
    std::optional<KeyboardLayout> keyboardLayout;
    InputSettings input;
    Point pointer; // display coordinates
    std::uint64_t modifierFlags = 0;
    ValueDictionary userDefaults;
    std::string appearance = "NSAppearanceNameAqua";
    bool accessibilityTrusted = true;
    bool screenCaptureAllowed = true;
    bool screenCaptureGrantedOnRequest = false;
    std::string home = "/Users/tester";
};

} // namespace platform::desktop
