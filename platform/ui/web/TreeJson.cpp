/*
 * Turns an element tree into one JSON document by walking it recursively, parents before children.
 * The result wraps the tree with the revision the caller passes in.
 */
#include "platform/ui/web/TreeJson.h"

#include <nlohmann/json.hpp>

namespace platform::ui::web {

namespace {

using nlohmann::json;

// Fixes the order of the "actions" array; a kind not listed here is not reported.
constexpr ActionKind allActions[] = {ActionKind::Tap,     ActionKind::SetText,
                                     ActionKind::SetOn,   ActionKind::SwipeDelete,
                                     ActionKind::Dismiss, ActionKind::Back};

json elementJson(const Element& element) {
    json out = {{"key", element.key},
                {"role", roleName(element.role)},
                {"label", element.label},
                {"value", element.value},
                {"identifier", element.identifier},
                {"enabled", element.enabled},
                {"selected", element.selected}};
    // An object keyed by fact name, so if a name repeats the last value wins.
    json facts = json::object();
    for (const auto& fact : element.facts) {
        facts[fact.name] = fact.value;
    }
    out["facts"] = std::move(facts);
    json actions = json::array();
    for (ActionKind kind : allActions) {
        if (element.accepts(kind)) {
            actions.push_back(actionName(kind));
        }
    }
    out["actions"] = std::move(actions);
    // A leaf still gets an empty array, so readers find the key on every element.
    json children = json::array();
    for (const auto& child : element.children) {
        children.push_back(elementJson(child));
    }
    out["children"] = std::move(children);
    return out;
}

} // namespace

std::string treeJson(const Element& root, uint64_t revision) {
    json out = {{"revision", revision}, {"tree", elementJson(root)}};
    // Texts are the app's own, but replace rather than throw on bytes that are not UTF-8.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace platform::ui::web
