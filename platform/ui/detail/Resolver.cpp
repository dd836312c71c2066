/*
 * Walks the nodes of one view's body and gives each a path, an environment and render nodes.
 * resolve() settles path and environment first because the later steps read them, then resolves
 * the content, decorates it, collects reactions and adds toolbars and sheets. What the previous
 * pass left is looked up in the host, while the findings of this pass gather in the resolver's
 * public members. Paths tie the passes together: a child host, appear key or change value is found
 * again only under the same path. Paths handed out stay taken, so each pass needs a fresh
 * Resolver.
 */
#include "platform/ui/detail/Resolver.h"

namespace platform::ui {

Resolver::Resolver(ViewHost& host, std::vector<Reaction>& reactions)
    : host_(host), reactions_(reactions) {}

std::vector<RenderNode> Resolver::resolve(const Node& node, const ResolveScope& parent,
                                          size_t index) {
    // An explicit id makes the path independent of position, so a row with its own id keeps its
    // state when it moves among its siblings. Without one both index and kind count, and another
    // kind of node at the same index gets a new path.
    std::string segment = node.explicitId()
                              ? "id:" + *node.explicitId()
                              : std::to_string(index) + ":" + std::string(node.kind());
    ResolveScope scope{uniquePath(parent.path + "/" + segment), parent.env};

    // The parent's environment is shared with siblings, so the first environment modifier makes a
    // copy and later ones change that same copy. Nodes without such a modifier go on sharing the
    // parent's.
    std::shared_ptr<EnvironmentValues> changed;
    for (const auto& modifier : node.modifiers()) {
        if (const auto* environment = std::get_if<EnvironmentModifier>(&modifier)) {
            if (!changed) {
                changed = std::make_shared<EnvironmentValues>(*parent.env);
            }
            environment->apply(*changed);
        }
    }
    if (changed) {
        scope.env = std::move(changed);
    }

    std::vector<RenderNode> out;
    if (const auto* view = node.customView()) {
        out.push_back(adoptCustomView(*view, scope));
    } else {
        out = node.impl()->resolve(*this, scope);
    }
    // Comes before placeToolbarAndSheets so that this node's identifier and facts stay off its own
    // toolbar and sheets. Reactions of nodes resolved inside the content are already queued, ahead
    // of this node's.
    applyDecorations(out, node, scope);
    registerReactions(node, scope.path);
    placeToolbarAndSheets(out, node, scope);
    return out;
}

std::vector<RenderNode> Resolver::resolveAll(const std::vector<Node>& nodes,
                                             const ResolveScope& parent) {
    std::vector<RenderNode> out;
    for (size_t i = 0; i < nodes.size(); ++i) {
        auto resolved = resolve(nodes[i], parent, i);
        std::move(resolved.begin(), resolved.end(), std::back_inserter(out));
    }
    return out;
}

// Uses the path as the key unchanged, so callers need a scope of its own for each element, as
// resolve() and childScope() hand out.
RenderNode Resolver::makeElement(Role role, const ResolveScope& scope) const {
    RenderNode node;
    node.element.key = scope.path;
    node.element.role = role;
    node.element.enabled = scope.env->enabled;
    return node;
}

ResolveScope Resolver::childScope(const ResolveScope& scope, const std::string& segment) {
    return {uniquePath(scope.path + "/" + segment), scope.env};
}

std::string Resolver::text(const TextContent& content, const ResolveScope& scope) const {
    return content.isLocalized() ? scope.env->localized(content.text()) : content.text();
}

std::string Resolver::uniquePath(std::string path) {
    // Rows that share an id still need identities of their own.
    if (usedPaths_.insert(path).second) {
        return path;
    }
    // Counting starts at 2: three rows with the path "p" become "p", "p#2" and "p#3". The number
    // follows the order of calls, so rows sharing an id trade identities when they trade places.
    for (int occurrence = 2;; ++occurrence) {
        std::string candidate = path + "#" + std::to_string(occurrence);
        if (usedPaths_.insert(candidate).second) {
            return candidate;
        }
    }
}

// Reuses the host under this path only if the view type matches, and its state then lives on.
// Otherwise a new host takes the path; it is dirty by default and so joins the evaluation list.
RenderNode Resolver::adoptCustomView(const AnyView& view, const ResolveScope& scope) {
    std::shared_ptr<ViewHost> child;
    auto existing = host_.children.find(scope.path);
    if (existing != host_.children.end() && existing->second->view.type() == view.type()) {
        child = existing->second;
        // Compared before the new view and environment overwrite the old ones. An earlier dirty
        // mark is kept even if nothing changed here, or a pending update would be lost.
        bool changed = !view.equals(child->view) || !child->env->sameAs(*scope.env);
        child->view = view;
        child->env = scope.env;
        child->dirty = child->dirty || changed;
    } else {
        child = std::make_shared<ViewHost>(scope.path, view, &host_);
        child->env = scope.env;
    }
    if (child->dirty) {
        childrenToEvaluate.push_back(child.get());
    }
    // This entry keeps a new child alive; the evaluation list and the placeholder hold bare
    // pointers to it.
    children[scope.path] = child;
    RenderNode placeholder;
    placeholder.host = child.get();
    return placeholder;
}

void Resolver::applyDecorations(std::vector<RenderNode>& roots, const Node& node,
                                const ResolveScope& scope) const {
    for (const auto& modifier : node.modifiers()) {
        if (const auto* identifier = std::get_if<IdentifierModifier>(&modifier)) {
            for (auto& root : roots) {
                // An identifier already there is kept, so an inner node's beats an outer one's,
                // and of several on one node the first in modifier order wins. On a placeholder it
                // is only noted, for flattenInto to put on the view's roots.
                if (root.host != nullptr && !root.identifier) {
                    root.identifier = identifier->identifier;
                } else if (root.host == nullptr && root.element.identifier.empty()) {
                    root.element.identifier = identifier->identifier;
                }
            }
        } else if (const auto* fact = std::get_if<FactModifier>(&modifier)) {
            LayoutFact resolved = fact->fact;
            if (fact->localizeValue) {
                resolved.value = scope.env->localized(resolved.value);
            }
            for (auto& root : roots) {
                (root.host != nullptr ? root.facts : root.element.facts).push_back(resolved);
            }
        }
    }
}

void Resolver::registerReactions(const Node& node, const std::string& path) {
    const std::string& owner = host_.view.typeName();
    size_t index = 0;
    for (const auto& modifier : node.modifiers()) {
        // Counts modifiers of every kind, so the second one on a node gets "#appear2" or
        // "#change2" whatever the first is. A modifier added or removed ahead of it changes the
        // key.
        ++index;
        if (const auto* appear = std::get_if<AppearModifier>(&modifier)) {
            std::string key = path + "#appear" + std::to_string(index);
            if (!host_.appeared.contains(key)) {
                reactions_.push_back({owner, "onAppear", appear->action});
            }
            // Recorded on each pass, whether or not the reaction was queued, since this set lists
            // the keys that are live now.
            appeared.insert(std::move(key));
        } else if (const auto* change = std::get_if<ChangeModifier>(&modifier)) {
            std::string key = path + "#change" + std::to_string(index);
            auto previous = host_.changeValues.find(key);
            // A key seen for the first time has nothing to compare with, so its value is only
            // stored. The reaction shares ownership of both values, which keeps them valid until
            // it runs.
            if (previous != host_.changeValues.end() &&
                !change->equal(previous->second.get(), change->value.get())) {
                reactions_.push_back(
                    {owner, "onChange",
                     [action = change->action, oldValue = previous->second,
                      newValue = change->value] { action(oldValue.get(), newValue.get()); }});
            }
            changeValues[key] = change->value;
        }
    }
}

void Resolver::placeToolbarAndSheets(std::vector<RenderNode>& out, const Node& node,
                                     const ResolveScope& scope) {
    for (const auto& modifier : node.modifiers()) {
        if (const auto* toolbar = std::get_if<ToolbarModifier>(&modifier)) {
            // A second toolbar modifier on the same node gets "/toolbar#2" through uniquePath. The
            // bar goes out as a sibling of the content, from where collectBarContent moves its
            // items into the enclosing stack's bar.
            ResolveScope barScope = childScope(scope, "toolbar");
            RenderNode bar = makeElement(Role::Toolbar, barScope);
            bar.children = resolveAll(*toolbar->items, barScope);
            out.push_back(std::move(bar));
        } else if (const auto* sheet = std::get_if<SheetModifier>(&modifier)) {
            // The content of a sheet that isn't presented is never made, so nothing in it gets a
            // path, host or reaction.
            if (!sheet->isPresented.get()) {
                continue;
            }
            ResolveScope sheetScope = childScope(scope, "sheet");
            // The sheet inherits a copy of the environment but not a disabled state, so one shown
            // from a disabled view starts out enabled. The copy must be in the scope before
            // makeElement, which reads `enabled` from it.
            auto env = std::make_shared<EnvironmentValues>(*scope.env);
            auto isPresented = sheet->isPresented;
            env->dismiss = DismissAction([isPresented] { isPresented.set(false); });
            env->dismissToken = sheetScope.path;
            env->enabled = true;
            sheetScope.env = env;
            RenderNode presented = makeElement(Role::Sheet, sheetScope);
            auto actions = std::make_shared<ActionHandlers>();
            // Clears the same flag as the environment's dismiss above. That one serves code inside
            // the sheet, this one a Dismiss event sent to the sheet element, as App::dismissSheet
            // does.
            actions->dismiss = [isPresented] { isPresented.set(false); };
            presented.element.actions = std::move(actions);
            presented.children = resolve(sheet->content(), sheetScope, 0);
            out.push_back(std::move(presented));
        }
    }
}

} // namespace platform::ui
