/*
 * Shows the top screen of a navigation path, or the root when nothing is pushed. The path lives in
 * the view's state and is placed in the environment, so views below can reach the same object. A
 * pushed screen is wrapped in a node that rebinds dismiss to popping the path and puts a toolbar
 * with a back button before the content.
 */
#include "platform/ui/NavigationHost.h"

#include "platform/ui/Context.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/detail/Resolver.h"

namespace platform::ui {

namespace {

// A pushed screen: its content, with dismiss bound to popping it and a back control for the bar.
class PushedScreenNode final : public NodeImpl {
public:
    PushedScreenNode(Node content, std::shared_ptr<NavigationPath> path, size_t depth)
        : content_(std::move(content)), path_(std::move(path)), depth_(depth) {}

    std::string_view kind() const override { return "pushedScreen"; }

    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        // The depth goes into the scope's name, so screens at different depths have separate
        // identities.
        ResolveScope screenScope = resolver.childScope(scope, "screen" + std::to_string(depth_));
        auto env = std::make_shared<EnvironmentValues>(*scope.env);
        // Held weakly, so handlers kept by elements or the environment do not keep the path alive;
        // once it is gone, pop does nothing.
        std::weak_ptr<NavigationPath> weakPath = path_;
        auto pop = [weakPath] {
            if (auto path = weakPath.lock()) {
                path->pop();
            }
        };
        env->dismiss = DismissAction(pop);
        // EnvironmentValues::sameAs() compares this token in place of the dismiss function, so it
        // has to identify the screen.
        env->dismissToken = screenScope.path;
        screenScope.env = env;

        ResolveScope barScope = resolver.childScope(screenScope, "toolbar");
        RenderNode toolbar = resolver.makeElement(Role::Toolbar, barScope);
        RenderNode back = resolver.makeElement(Role::Button, resolver.childScope(barScope, "back"));
        back.element.label = resolver.text("Back", scope);
        back.element.facts.push_back({"kind", "navigationBack"});
        // depth_ is at least 1, as body() wraps a screen only when the path is not empty; at depth
        // 2 the fact reads "1".
        back.element.facts.push_back({"backToDepth", std::to_string(depth_ - 1)});
        auto actions = std::make_shared<ActionHandlers>();
        actions->tap = pop;
        actions->back = pop;
        back.element.actions = std::move(actions);
        toolbar.children.push_back(std::move(back));

        std::vector<RenderNode> out;
        out.push_back(std::move(toolbar));
        auto content = resolver.resolve(content_, screenScope, 0);
        std::move(content.begin(), content.end(), std::back_inserter(out));
        return out;
    }

private:
    Node content_;
    std::shared_ptr<NavigationPath> path_;
    size_t depth_;
};

} // namespace

Node NavigationHost::body(Context& cx) const {
    // Made on first display and kept in state, so later evaluations get the same path with its
    // pushed screens.
    auto path = cx.stateWith<std::shared_ptr<NavigationPath>>("path", [] {
                      return std::make_shared<NavigationPath>();
                  }).get();
    const auto& screens = path->screens();
    // Only the last screen enters the tree; the number of screens is its depth, counted from 1.
    Node shown =
        screens.empty()
            ? root_
            : Node(std::make_shared<PushedScreenNode>(screens.back(), path, screens.size()));
    return NavigationStack(shown).environment(path);
}

} // namespace platform::ui
