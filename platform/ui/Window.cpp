/*
 * Runs a tree of views: evaluates their bodies, tracks what they read, and keeps an element tree
 * up to date for the host. A changed value puts the views that read it on a dirty list, or puts
 * selection marks on a list of their own. Before the tree is handed out, settle alternates between
 * evaluating invalid views and running reactions until nothing is pending, and then only the
 * changed parts of the tree are replaced where possible. Events are looked up in that settled
 * tree, and their effects are settled before perform returns.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Context.h"
#include "platform/ui/detail/ElementTree.h"
#include "platform/ui/detail/Resolver.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>

namespace platform::ui {

namespace {

// The window's content, held as the root of the view tree.
class RootView final : public View {
public:
    explicit RootView(Node content) : content_(std::move(content)) {}
    Node body(Context&) const override { return content_; }

private:
    Node content_;
};

// Takes a host and everything below it out of use. Cancelling the observation stops further
// invalidation, and clearing attached makes the update loop skip a host that is already queued.
void detach(ViewHost& host) {
    host.observation.cancel();
    host.selections.clear();
    host.attached = false;
    for (auto& [path, child] : host.children) {
        detach(*child);
    }
}

// The set gives sorted names without repeats: A and B become "A, B", and an empty set becomes an
// empty string.
std::string joinNames(const std::set<std::string>& names) {
    std::string out;
    for (const auto& name : names) {
        out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

} // namespace

struct Window::Impl {
    WindowOptions options;
    // Owns the whole host tree through the children of each host.
    std::shared_ptr<ViewHost> root;
    // Weak, so that a queued view which has since left the tree is neither kept alive nor
    // evaluated.
    std::vector<std::weak_ptr<ViewHost>> dirty;
    std::vector<std::weak_ptr<SelectionMarks>> dirtySelections;
    std::vector<Reaction> reactions;
    UpdateStatistics statistics;
    ElementTree tree;
    // What changed since the tree was last brought up to date.
    std::vector<std::weak_ptr<ViewHost>> ranAgain;
    // Rows whose selection mark changed; gone with their marks if their table's view ran again.
    std::vector<std::pair<std::weak_ptr<SelectionMarks>, const RenderNode*>> markedRows;
    // Set when any output or selection mark changes and cleared once the element tree has caught
    // up.
    bool treeStale = true;
    // Stays 0 until the first tree is built, then grows by one for each update of the tree; asking
    // for an unchanged tree leaves it alone.
    uint64_t revision = 0;

    // The flag keeps a host from being queued twice, however many of the values it read have
    // changed.
    void markDirty(const std::shared_ptr<ViewHost>& host) {
        if (!host->dirty) {
            host->dirty = true;
            dirty.push_back(host);
        }
    }

    std::shared_ptr<EnvironmentValues> rootEnvironment() const {
        auto env = std::make_shared<EnvironmentValues>();
        env->horizontalSizeClass = options.horizontalSizeClass;
        env->localize = options.localize;
        return env;
    }

    // Runs one body, stores its results in the host, and then evaluates those children that need
    // it. Children that stay valid keep their output and are not run.
    void evaluate(ViewHost& host) {
        // Cleared before the body runs, so that a later invalidation can queue the host again.
        host.dirty = false;
        ++statistics.bodyEvaluations;
        ++statistics.evaluationsByView[host.view.typeName()];

        Resolver resolver(host, reactions);
        std::vector<RenderNode> output;
        observation::AccessList accessList;
        // Only this body's reads count for this view; each child is tracked on its own below.
        observation::TrackingScope::untracked([&] {
            observation::TrackingScope scope;
            Context cx(host);
            Node body = host.view.view().body(cx);
            output = resolver.resolve(body, ResolveScope{host.path, host.env}, 0);
            accessList = scope.accessList();
        });
        std::weak_ptr<ViewHost> weak = host.shared_from_this();
        // The callback holds the host weakly, as the host itself owns the observation and a strong
        // reference would form a cycle.
        host.observation = observation::Observation(accessList, [this, weak] {
            if (auto invalidated = weak.lock(); invalidated && invalidated->attached) {
                markDirty(invalidated);
            }
        });
        host.output = std::move(output);
        for (auto& [path, child] : host.children) {
            auto kept = resolver.children.find(path);
            // A path can be present in both maps and still name a different host, for instance
            // when another view took its place; the old host is detached in that case too.
            if (kept == resolver.children.end() || kept->second != child) {
                detach(*child);
            }
        }
        host.children = std::move(resolver.children);
        host.changeValues = std::move(resolver.changeValues);
        host.appeared = std::move(resolver.appeared);
        host.selections = std::move(resolver.selections);
        for (const auto& marks : host.selections) {
            // Bound to the output stored in the host, since the local vector has been moved from.
            // Binding earlier would refer to nodes that are not the ones kept.
            marks->bind(host.output);
            follow(marks);
        }
        treeStale = true;

        for (ViewHost* child : resolver.childrenToEvaluate) {
            // A child evaluated here has its flag cleared, so updateInvalidViews passes over it if
            // it was queued as well.
            if (child->dirty) {
                evaluate(*child);
            }
        }
    }

    // Watches the values that reading the selection touches. A change only queues the marks; the
    // view's body is not invalidated by it. updateSelections calls this again after each refresh
    // to watch the new read.
    void follow(const std::shared_ptr<SelectionMarks>& marks) {
        std::weak_ptr<SelectionMarks> weak = marks;
        marks->observation = observation::withObservationTracking(
            [&] { marks->read(); }, [this, weak] { dirtySelections.push_back(weak); });
    }

    // Marks the rows of tables whose selection alone changed.
    void updateSelections() {
        // Taken out of the member first, because following the marks again may add entries to it.
        auto pending = std::move(dirtySelections);
        dirtySelections.clear();
        for (const auto& weak : pending) {
            if (auto marks = weak.lock()) {
                for (const RenderNode* row : marks->refresh()) {
                    markedRows.emplace_back(marks, row);
                    treeStale = true;
                }
                follow(marks);
            }
        }
    }

    // Evaluates every invalid view, parents first; returns the names of the views evaluated.
    std::set<std::string> updateInvalidViews() {
        std::vector<std::shared_ptr<ViewHost>> hosts;
        for (const auto& weak : dirty) {
            if (auto host = weak.lock()) {
                hosts.push_back(std::move(host));
            }
        }
        dirty.clear();
        // With a parent at depth 1 and its child at depth 2 both invalid, the parent goes first.
        // It may evaluate the child itself or detach it, and the check below then skips the child,
        // which saves a second or pointless run.
        std::stable_sort(hosts.begin(), hosts.end(),
                         [](const auto& a, const auto& b) { return a->depth < b->depth; });
        std::set<std::string> evaluated;
        for (const auto& host : hosts) {
            if (host->dirty && host->attached) {
                evaluated.insert(host->view.typeName());
                evaluate(*host);
                ranAgain.push_back(host);
            }
        }
        // Comes after the views, so marks replaced by a fresh evaluation have expired and are
        // skipped.
        updateSelections();
        return evaluated;
    }

    void settle() {
        std::set<std::string> lastEvaluated;
        std::set<std::string> lastReactions;
        // A limit of 2 allows two passes; if work is still pending when the third would start, the
        // error names the views and reactions of the last pass.
        for (unsigned pass = 0; !dirty.empty() || !dirtySelections.empty() || !reactions.empty();
             ++pass) {
            if (pass >= options.maxUpdatePasses) {
                throw UpdateLoopError(
                    "The screen did not settle after " + std::to_string(options.maxUpdatePasses) +
                    " update passes. Still changing: views " + joinNames(lastEvaluated) +
                    "; reactions of " + joinNames(lastReactions) +
                    ". A reaction probably writes a value that makes it run again.");
            }
            ++statistics.updatePasses;
            lastEvaluated = updateInvalidViews();
            // Moved out before running, so that whatever the reactions cause is queued for the
            // next pass and does not alter the list being walked.
            auto pending = std::move(reactions);
            reactions.clear();
            lastReactions.clear();
            for (const auto& reaction : pending) {
                lastReactions.insert(reaction.owner + " (" + reaction.kind + ")");
                reaction.run();
            }
        }
    }

    const Element& currentTree() {
        settle();
        // Reached only once nothing is pending, so the element tree is never built from
        // half-updated views.
        if (treeStale) {
            updateTree();
            treeStale = false;
            ++revision;
        }
        return tree.root();
    }

    // The views that ran again and are still shown, none inside another; empty when the root ran.
    std::optional<std::vector<ViewHost*>> outermostRan() const {
        std::set<const ViewHost*> ran;
        std::vector<ViewHost*> hosts;
        for (const auto& weak : ranAgain) {
            // A host that ran in several passes is listed several times; the insert lets it
            // through once.
            if (auto host = weak.lock(); host && host->attached && ran.insert(host.get()).second) {
                hosts.push_back(host.get());
            }
        }
        std::vector<ViewHost*> outermost;
        for (ViewHost* host : hosts) {
            if (host == root.get()) {
                return std::nullopt;
            }
            bool inside = false;
            // Walks up the parents: if A contains B and both ran, only A is returned, as replacing
            // A's part covers B. With only a selection change the result is an empty list, unlike
            // the nullopt that asks for a full rebuild.
            for (const ViewHost* above = host->parent; above != nullptr && !inside;
                 above = above->parent) {
                inside = ran.contains(above);
            }
            if (!inside) {
                outermost.push_back(host);
            }
        }
        return outermost;
    }

    void updateTree() {
        auto hosts = outermostRan();
        tree.beginChange();
        // The whole tree is built when the root ran, when there is no earlier tree, or when the
        // tree reports that it could not replace the parts.
        if (!hosts || revision == 0 || !tree.replaceOutputs(*hosts)) {
            tree.rebuild(*root);
        } else {
            for (const auto& [marks, row] : markedRows) {
                // The row pointer leads into the output of the view that owns the marks. Both are
                // replaced together, so expired marks mean the pointer must not be followed.
                if (!marks.expired()) {
                    tree.markSelected(*row);
                }
            }
        }
        ranAgain.clear();
        markedRows.clear();
    }
};

Window::Window(Node content, WindowOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    // The root has no parent, which ends the upward walk in outermostRan.
    impl_->root =
        std::make_shared<ViewHost>("root", AnyView(RootView(std::move(content))), nullptr);
    impl_->root->env = impl_->rootEnvironment();
    impl_->dirty.push_back(impl_->root);
    // Settles at once, so the window has a complete tree, and a revision of 1, when the
    // constructor returns.
    impl_->currentTree();
}

// Observation callbacks hold a plain pointer to the Impl, so the hosts are detached while it still
// exists.
Window::~Window() {
    if (impl_ && impl_->root) {
        detach(*impl_->root);
    }
}

const Element& Window::tree() {
    return impl_->currentTree();
}

uint64_t Window::revision() const {
    return impl_->revision;
}

const TreeChange& Window::lastChange() const {
    return impl_->tree.change();
}

// Throws EventError, without running any handler, if the element is missing, disabled or does not
// take this kind of event. These checks must precede the switch, which calls the handler without
// testing it again.
void Window::perform(const Event& event) {
    // Settles first, so the key is looked up among the elements as they are now and not as they
    // were before pending changes.
    impl_->currentTree();
    const Element* target = impl_->tree.find(event.elementKey);
    if (target == nullptr) {
        throw EventError("No element \"" + event.elementKey + "\" on the current screen.");
    }
    if (!target->enabled) {
        throw EventError("The " + std::string(roleName(target->role)) + " \"" + target->label +
                         "\" is disabled.");
    }
    if (!target->accepts(event.kind)) {
        throw EventError("The " + std::string(roleName(target->role)) + " \"" + target->label +
                         "\" does not accept " + std::string(actionName(event.kind)) + ".");
    }
    // The handlers stay alive even if the action rebuilds the tree.
    std::shared_ptr<const ActionHandlers> actions = target->actions;
    switch (event.kind) {
    case ActionKind::Tap:
        actions->tap();
        break;
    case ActionKind::SetText:
        actions->setText(event.text);
        break;
    case ActionKind::SetOn:
        actions->setOn(event.on);
        break;
    case ActionKind::SwipeDelete:
        actions->swipeDelete();
        break;
    case ActionKind::Dismiss:
        actions->dismiss();
        break;
    case ActionKind::Back:
        actions->back();
        break;
    }
    impl_->currentTree();
}

// Replaces the root's environment and runs the root again. The new class is not compared with the
// old one, so setting the same class also costs an evaluation.
void Window::setHorizontalSizeClass(std::optional<SizeClass> sizeClass) {
    impl_->options.horizontalSizeClass = sizeClass;
    impl_->root->env = impl_->rootEnvironment();
    impl_->markDirty(impl_->root);
    impl_->currentTree();
}

std::optional<SizeClass> Window::horizontalSizeClass() const {
    return impl_->options.horizontalSizeClass;
}

void Window::settle() {
    impl_->currentTree();
}

// Searches the hosts level by level from the root, so if several views provide an object of this
// type, the one nearest the root is returned. Gives nullptr when none does.
std::shared_ptr<void> Window::environmentObject(std::type_index type) {
    impl_->currentTree();
    std::deque<const ViewHost*> pending{impl_->root.get()};
    while (!pending.empty()) {
        const ViewHost* host = pending.front();
        pending.pop_front();
        if (auto found = host->env->objects.find(type); found != host->env->objects.end()) {
            return found->second;
        }
        for (const auto& [path, child] : host->children) {
            pending.push_back(child.get());
        }
    }
    return nullptr;
}

const UpdateStatistics& Window::statistics() const {
    return impl_->statistics;
}

// Only the counters start over; pending work and the revision are untouched.
void Window::resetStatistics() {
    impl_->statistics = {};
}

} // namespace platform::ui
