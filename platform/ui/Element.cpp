/*
 * Supplies the text side of the element tree: names for roles and actions, lookup and replacement
 * of facts, and the indented dump. It also answers whether an action is accepted, which depends on
 * the handler for that action being set. The name tables are indexed by enum value, so their order
 * has to follow the enum declarations.
 */
#include "platform/ui/Element.h"

#include <array>

namespace platform::ui {

std::string_view roleName(Role role) {
    static constexpr std::array names{"window",        "vstack",
                                      "hstack",        "grid",
                                      "gridRow",       "text",
                                      "image",         "label",
                                      "button",        "textField",
                                      "switch",        "picker",
                                      "option",        "table",
                                      "headerRow",     "row",
                                      "cell",          "columnHeader",
                                      "tabView",       "tabBar",
                                      "tab",           "navigationStack",
                                      "navigationBar", "heading",
                                      "toolbar",       "sheet",
                                      "alert",         "divider",
                                      "spacer",        "list",
                                      "listItem",      "form",
                                      "section",       "splitView"};
    // Catches a missing or extra name as long as SplitView stays the last Role; two names in
    // swapped places still compile.
    static_assert(names.size() == static_cast<size_t>(Role::SplitView) + 1);
    return names.at(static_cast<size_t>(role));
}

std::string_view actionName(ActionKind kind) {
    // A new ActionKind needs its name here at the same position, since at() throws
    // std::out_of_range past the end.
    static constexpr std::array names{"tap", "setText", "setOn", "swipeDelete", "dismiss", "back"};
    return names.at(static_cast<size_t>(kind));
}

bool ActionHandlers::accepts(ActionKind kind) const {
    switch (kind) {
    case ActionKind::Tap:
        return static_cast<bool>(tap);
    case ActionKind::SetText:
        return static_cast<bool>(setText);
    case ActionKind::SetOn:
        return static_cast<bool>(setOn);
    case ActionKind::SwipeDelete:
        return static_cast<bool>(swipeDelete);
    case ActionKind::Dismiss:
        return static_cast<bool>(dismiss);
    case ActionKind::Back:
        return static_cast<bool>(back);
    }
    // Reached only if kind holds a value outside the enumerators, as the switch lists them all.
    return false;
}

LayoutFact LayoutFact::of(LayoutValue layout) {
    // Name and text are taken first because the return statement moves layout away.
    std::string name(layoutName(layout));
    std::string value = layoutText(layout);
    return {std::move(name), std::move(value), std::move(layout)};
}

std::optional<std::string> Element::fact(std::string_view name) const {
    for (const auto& fact : facts) {
        if (fact.name == name) {
            return fact.value;
        }
    }
    return std::nullopt;
}

// Overwrites the first match in place, which is also the one fact() reads, so the order of facts
// holds; an unknown name is appended.
void Element::setFact(std::string name, std::string factValue) {
    for (auto& fact : facts) {
        if (fact.name == name) {
            fact.value = std::move(factValue);
            return;
        }
    }
    facts.push_back({std::move(name), std::move(factValue)});
}

namespace {

// A line break is written as a backslash and an n, which keeps each element on one line of the
// dump.
void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    out += '"';
}

// Writes one line for the element, then its children one level deeper. Empty texts and default
// states are left out: a disabled button labelled Save at depth 1 gives two spaces, then button
// "Save" [disabled].
void dumpInto(const Element& element, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += roleName(element.role);
    if (!element.label.empty()) {
        out += ' ';
        appendQuoted(out, element.label);
    }
    if (!element.value.empty()) {
        out += " value=";
        appendQuoted(out, element.value);
    }
    if (!element.identifier.empty()) {
        out += " id=";
        appendQuoted(out, element.identifier);
    }
    if (!element.enabled) {
        out += " [disabled]";
    }
    if (element.selected) {
        out += " [selected]";
    }
    out += '\n';
    for (const auto& child : element.children) {
        dumpInto(child, depth + 1, out);
    }
}

} // namespace

std::string Element::dump() const {
    std::string out;
    dumpInto(*this, 0, out);
    return out;
}

} // namespace platform::ui
