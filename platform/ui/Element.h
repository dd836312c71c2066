#pragma once

#include "platform/ui/LayoutValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// What an element is to a user (and to assistive technology, tests and the web host).
enum class Role {
    Window,
    VStack,
    HStack,
    Grid,
    GridRow,
    Text,
    Image,
    Label,
    Button,
    TextField,
    Switch,
    Picker,
    Option,
    Table,
    HeaderRow,
    Row,
    Cell,
    ColumnHeader,
    TabView,
    TabBar,
    Tab,
    NavigationStack,
    NavigationBar,
    Heading,
    Toolbar,
    Sheet,
    Alert,
    Divider,
    Spacer,
    List,
    ListItem,
    Form,
    Section,
    SplitView,
};

std::string_view roleName(Role role);

// The user actions an element can accept.
enum class ActionKind { Tap, SetText, SetOn, SwipeDelete, Dismiss, Back };

std::string_view actionName(ActionKind kind);

struct ActionHandlers {
    std::function<void()> tap;
    std::function<void(const std::string&)> setText;
    std::function<void(bool)> setOn;
    std::function<void()> swipeDelete;
    std::function<void()> dismiss;
    std::function<void()> back;

    bool accepts(ActionKind kind) const;
};

// A layout or style fact fixed by the design ("padding" = "all 10", "font" = "body.bold").
// Layout modifiers also keep their typed value, which is what hosts draw from; the text is
// what the tree shows.
struct LayoutFact {
    std::string name;
    std::string value;
    LayoutValue layout;

    static LayoutFact of(LayoutValue layout);

    bool operator==(const LayoutFact&) const = default;
};

// One node of the element tree: the accessible picture of the screen. `key` is the element's
// structural identity; it stays the same across updates for as long as the element is shown, so
// events can be addressed to it.
struct Element {
    std::string key;
    Role role = Role::VStack;
    std::string label;
    std::string value;
    std::string identifier;
    bool enabled = true;
    bool selected = false;
    std::vector<LayoutFact> facts;
    std::shared_ptr<const ActionHandlers> actions;
    std::vector<Element> children;

    bool accepts(ActionKind kind) const { return actions && actions->accepts(kind); }
    // The value of the first fact with this name.
    std::optional<std::string> fact(std::string_view name) const;
    void setFact(std::string name, std::string value);

    // Readable indented picture of this subtree, for failure messages.
    std::string dump() const;
};

} // namespace platform::ui
