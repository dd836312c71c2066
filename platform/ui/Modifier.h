#pragma once

#include "platform/ui/Binding.h"
#include "platform/ui/Element.h"
#include "platform/ui/Environment.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <variant>
#include <vector>

namespace platform::ui {

class Node;

// Decorations of the element a node produces.
struct IdentifierModifier {
    std::string identifier;
};
struct FactModifier {
    LayoutFact fact;
    bool localizeValue = false; // the value is a localization key (a navigation title)
};

// Changes what flows down to the node's subtree.
struct EnvironmentModifier {
    std::function<void(EnvironmentValues&)> apply;
};

// Reactions, owned by the view whose body attached them.
struct AppearModifier {
    std::function<void()> action;
};
struct ChangeModifier {
    std::shared_ptr<const void> value;
    bool (*equal)(const void*, const void*);
    std::function<void(const void* oldValue, const void* newValue)> action;
};

// Read by the container that holds the node.
struct TagModifier {
    std::shared_ptr<const void> value;
    std::type_index type;
};
struct TabItemModifier {
    std::shared_ptr<const Node> label;
};

// Content placed elsewhere: in the navigation bar, or presented modally over the window.
struct ToolbarModifier {
    std::shared_ptr<const std::vector<Node>> items;
};
struct SheetModifier {
    Binding<bool> isPresented;
    std::function<Node()> content;
};

using Modifier =
    std::variant<IdentifierModifier, FactModifier, EnvironmentModifier, AppearModifier,
                 ChangeModifier, TagModifier, TabItemModifier, ToolbarModifier, SheetModifier>;

} // namespace platform::ui
