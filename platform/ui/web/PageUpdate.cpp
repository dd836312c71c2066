#include "platform/ui/web/PageUpdate.h"

#include "platform/ui/web/HtmlRenderer.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace platform::ui::web {

namespace {

using Placement = HtmlRenderer::Placement;

// What the drawing of an element depends on besides the element itself.
struct Surroundings {
    bool insideRow = false; // rows are patched whole
    bool insideBar = false;
    bool insidePresentation = false;
    const Element* alert = nullptr;
    const Element* alertTitle = nullptr;
};

bool isPresentation(const Element& element) {
    return element.role == Role::Sheet || element.role == Role::Alert;
}

Surroundings inside(const Element& parent, Surroundings around) {
    switch (parent.role) {
    case Role::Row:
    case Role::HeaderRow:
    case Role::ListItem:
        around.insideRow = true;
        break;
    case Role::NavigationBar:
        around.insideBar = true;
        break;
    case Role::Sheet:
        around.insidePresentation = true;
        break;
    case Role::Alert:
        around.insidePresentation = true;
        around.alert = &parent;
        around.alertTitle = HtmlRenderer::alertTitle(parent);
        break;
    default:
        break;
    }
    return around;
}

size_t firstHeading(const Element& parent) {
    for (size_t i = 0; i < parent.children.size(); ++i) {
        if (parent.children[i].role == Role::Heading) {
            return i;
        }
    }
    return parent.children.size();
}

// How the child at `index` is drawn: as a marked part (mirroring HtmlRenderer), or nullopt when
// its parent draws it as part of itself.
std::optional<Placement> placementOf(const Element& parent, size_t index,
                                     const Surroundings& around) {
    const Element& child = parent.children[index];
    if (around.insideRow || child.role == Role::NavigationBar) {
        return std::nullopt;
    }
    switch (parent.role) {
    case Role::Window:
        return isPresentation(child) ? Placement::Layer : Placement::Element;
    case Role::Table:
        return Placement::TableRow;
    case Role::List:
        return child.role == Role::ListItem ? Placement::ListRow : Placement::Element;
    case Role::Grid:
        return child.role == Role::GridRow ? std::nullopt : std::optional(Placement::Element);
    case Role::Section:
        return index == 0 && child.role == Role::Heading ? std::nullopt
                                                         : std::optional(Placement::Element);
    case Role::NavigationBar:
        return index == firstHeading(parent) ? std::nullopt : std::optional(Placement::Element);
    case Role::TabBar:
    case Role::Picker:
    case Role::Text:
    case Role::Image:
    case Role::Label:
    case Role::TextField:
    case Role::Switch:
    case Role::Divider:
    case Role::Spacer:
    case Role::Heading:
        return std::nullopt;
    default:
        return parent.fact("kind") == "navigationBack" ? std::nullopt
                                                       : std::optional(Placement::Element);
    }
}

// Containers whose marked children stand side by side in one HTML parent, so that one can come
// or go without drawing the others again.
bool takesKeyedChildren(const Element& element) {
    switch (element.role) {
    case Role::VStack:
    case Role::HStack:
    case Role::List:
    case Role::Table:
    case Role::Form:
    case Role::Section:
        return !element.fact("kind");
    default:
        return false;
    }
}

// A table's header rows and a section's header stand apart from the rows after them.
bool sameGroup(const Element& a, const Element& b) {
    return (a.role == Role::HeaderRow || a.role == Role::Heading) ==
           (b.role == Role::HeaderRow || b.role == Role::Heading);
}

unsigned acceptedActions(const Element& element) {
    unsigned mask = 0;
    for (auto kind : {ActionKind::Tap, ActionKind::SetText, ActionKind::SetOn,
                      ActionKind::SwipeDelete, ActionKind::Dismiss, ActionKind::Back}) {
        mask = (mask << 1) | (element.accepts(kind) ? 1 : 0);
    }
    return mask;
}

// Layout changes (role, facts) can change how the parent draws its children; content changes
// stay within the element.
enum class Change { None, Content, Layout };

Change ownChange(const Element& a, const Element& b) {
    if (a.role != b.role || a.facts != b.facts) {
        return Change::Layout;
    }
    if (a.label != b.label || a.value != b.value || a.identifier != b.identifier ||
        a.enabled != b.enabled || a.selected != b.selected ||
        acceptedActions(a) != acceptedActions(b)) {
        return Change::Content;
    }
    return Change::None;
}

bool sameKeys(const std::vector<Element>& a, const std::vector<Element>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key) {
            return false;
        }
    }
    return true;
}

class Differ {
public:
    std::vector<PagePatch> patches;

    // Patches for one element and what it holds. True when they cover every change; false when
    // whoever draws it must draw it again (it has no mark of its own, or its layout changed).
    bool compare(const Element& before, const Element& after, std::optional<Placement> placement,
                 const Surroundings& around) {
        size_t mark = patches.size();
        Change own = ownChange(before, after);
        // A presentation is named by its title, so the whole layer follows a change of it.
        if (own != Change::None && namesPresentation(after, around)) {
            renamesLayer_ = true;
        }
        if (own == Change::None && childrenCovered(before, after, inside(after, around))) {
            return true;
        }
        patches.resize(mark);
        bool layer = placement == Placement::Layer;
        if (!placement || (!layer && (own == Change::Layout || renamesLayer_))) {
            return false;
        }
        renamesLayer_ = false;
        replace(after, *placement, around);
        return true;
    }

    void replace(const Element& element, Placement placement, const Surroundings& around) {
        patches.push_back(
            {PagePatch::Kind::Replace, patchMark(element.key), draw(element, placement, around)});
    }

    void insert(PagePatch::Kind kind, std::string neighbour, const Element& element,
                Placement placement, const Surroundings& around) {
        patches.push_back({kind, std::move(neighbour), draw(element, placement, around)});
    }

    void remove(const Element& element) {
        patches.push_back({PagePatch::Kind::Remove, patchMark(element.key), {}});
    }

    // Patches for one element replaced in place, `path` leading to it from the window. When it
    // cannot be patched alone (or `redraw` says it must not be compared), the nearest ancestor
    // that can be drawn on its own is drawn again, as compare() would do on the way up. False
    // when only a whole page will do.
    bool replaced(const Element& window, const std::vector<size_t>& path, const Element* before,
                  bool redraw) {
        std::vector<const Element*> chain{&window};
        std::vector<Surroundings> around{{}};
        for (size_t index : path) {
            const Element& parent = *chain.back();
            if (index >= parent.children.size()) {
                return false;
            }
            around.push_back(inside(parent, around.back()));
            chain.push_back(&parent.children[index]);
        }
        size_t last = path.size() - 1;
        if (redraw || before == nullptr || before->key != chain.back()->key) {
            renamesLayer_ = renamesLayer_ || around.back().insidePresentation;
        } else if (compare(*before, *chain.back(), placementIn(chain, path, around, last),
                           around.back())) {
            return true;
        }
        for (size_t level = last; level-- > 0;) {
            auto placement = placementIn(chain, path, around, level);
            bool layer = placement == Placement::Layer;
            if (placement && (layer || !renamesLayer_)) {
                renamesLayer_ = false;
                replace(*chain[level + 1], *placement, around[level + 1]);
                return true;
            }
        }
        return false;
    }

private:
    static std::string draw(const Element& element, Placement placement,
                            const Surroundings& around) {
        return HtmlRenderer::part(element, placement, {around.insideBar, around.alertTitle});
    }

    static bool namesPresentation(const Element& element, const Surroundings& around) {
        return (element.role == Role::Heading && around.insidePresentation) ||
               (element.role == Role::Text && around.alert != nullptr);
    }

    bool childrenCovered(const Element& before, const Element& after, const Surroundings& around) {
        if (!sameKeys(before.children, after.children)) {
            return keyedChildrenCovered(before, after, around);
        }
        for (size_t i = 0; i < after.children.size(); ++i) {
            if (!compare(before.children[i], after.children[i], placementOf(after, i, around),
                         around)) {
                return false;
            }
        }
        return true;
    }

    // Children that came, went or stayed, matched by key; false when they moved or cannot be
    // placed on their own.
    bool keyedChildrenCovered(const Element& before, const Element& after,
                              const Surroundings& around) {
        if (!takesKeyedChildren(after)) {
            return false;
        }
        std::unordered_map<std::string_view, size_t> oldIndex;
        for (size_t i = 0; i < before.children.size(); ++i) {
            oldIndex.emplace(before.children[i].key, i);
        }
        std::unordered_set<std::string_view> newKeys;
        std::optional<size_t> lastOld;
        for (const auto& child : after.children) {
            newKeys.insert(child.key);
            if (auto found = oldIndex.find(child.key); found != oldIndex.end()) {
                if (lastOld && found->second < *lastOld) {
                    return false; // reordered
                }
                lastOld = found->second;
            }
        }
        for (size_t i = 0; i < before.children.size(); ++i) {
            if (!newKeys.contains(before.children[i].key)) {
                if (!placementOf(before, i, around)) {
                    return false;
                }
                remove(before.children[i]);
            }
        }
        for (size_t i = 0; i < after.children.size(); ++i) {
            const Element& child = after.children[i];
            auto placement = placementOf(after, i, around);
            if (auto found = oldIndex.find(child.key); found != oldIndex.end()) {
                if (!compare(before.children[found->second], child, placement, around)) {
                    return false;
                }
            } else if (!placement || !insertNew(after, i, *placement, oldIndex, around)) {
                return false;
            }
        }
        return true;
    }

    // Places a new child next to a marked sibling of its group: after the one before it (already
    // on the page, as patches apply in order), or before the next one that was there.
    bool insertNew(const Element& parent, size_t index, Placement placement,
                   const std::unordered_map<std::string_view, size_t>& oldIndex,
                   const Surroundings& around) {
        const Element& child = parent.children[index];
        if (index > 0 && placementOf(parent, index - 1, around) &&
            sameGroup(parent.children[index - 1], child)) {
            insert(PagePatch::Kind::InsertAfter, patchMark(parent.children[index - 1].key), child,
                   placement, around);
            return true;
        }
        for (size_t next = index + 1; next < parent.children.size(); ++next) {
            const Element& sibling = parent.children[next];
            if (oldIndex.contains(sibling.key) && placementOf(parent, next, around) &&
                sameGroup(sibling, child)) {
                insert(PagePatch::Kind::InsertBefore, patchMark(sibling.key), child, placement,
                       around);
                return true;
            }
        }
        return false;
    }

    // How the element at `level` of a chain (below the window) is drawn; the window's own children
    // are drawn as its content or as layers over it.
    static std::optional<Placement> placementIn(const std::vector<const Element*>& chain,
                                                const std::vector<size_t>& path,
                                                const std::vector<Surroundings>& around,
                                                size_t level) {
        const Element& parent = *chain[level];
        if (level == 0) {
            return isPresentation(parent.children[path[0]]) ? Placement::Layer : Placement::Element;
        }
        return placementOf(parent, path[level], around[level + 1]);
    }

    bool renamesLayer_ = false;
};

bool startsWith(const std::vector<size_t>& path, const std::vector<size_t>& prefix) {
    return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

std::vector<const Element*> childrenWhere(const Element& window, bool presentations) {
    std::vector<const Element*> out;
    for (const auto& child : window.children) {
        if (isPresentation(child) == presentations) {
            out.push_back(&child);
        }
    }
    return out;
}

} // namespace

std::optional<std::vector<PagePatch>> pageUpdate(const Element& before, const Element& after) {
    if (before.key != after.key || ownChange(before, after) != Change::None) {
        return std::nullopt;
    }
    Differ differ;
    auto oldContent = childrenWhere(before, false);
    auto newContent = childrenWhere(after, false);
    if (oldContent.size() != newContent.size()) {
        return std::nullopt;
    }
    for (size_t i = 0; i < newContent.size(); ++i) {
        if (oldContent[i]->key != newContent[i]->key ||
            !differ.compare(*oldContent[i], *newContent[i], Placement::Element, {})) {
            return std::nullopt;
        }
    }

    // Layers over the content: the ones that stay keep their order; new ones go on top.
    auto oldLayers = childrenWhere(before, true);
    auto newLayers = childrenWhere(after, true);
    std::unordered_map<std::string_view, const Element*> kept;
    for (const Element* layer : newLayers) {
        kept.emplace(layer->key, layer);
    }
    std::vector<const Element*> staying;
    for (const Element* layer : oldLayers) {
        if (kept.contains(layer->key)) {
            staying.push_back(layer);
        } else {
            differ.remove(*layer);
        }
    }
    std::string below = "content";
    for (size_t i = 0; i < newLayers.size(); ++i) {
        const Element& layer = *newLayers[i];
        if (i < staying.size()) {
            if (staying[i]->key != layer.key) {
                return std::nullopt; // reordered
            }
            differ.compare(*staying[i], layer, Placement::Layer, {});
        } else {
            differ.insert(PagePatch::Kind::InsertAfter, below, layer, Placement::Layer, {});
        }
        below = patchMark(layer.key);
    }
    return std::move(differ.patches);
}

std::optional<std::vector<PagePatch>> pageUpdate(const TreeChange& change, const Element& after) {
    if (change.previousTree) {
        return pageUpdate(*change.previousTree, after);
    }
    Differ differ;
    const auto& replaced = change.replaced;
    for (size_t i = 0; i < replaced.size(); ++i) {
        const auto& path = replaced[i].path;
        if (path.empty()) {
            return std::nullopt;
        }
        // A part inside another (or the same part again) is drawn with it; the outer part is
        // drawn rather than compared, as its record may already hold the inner change.
        bool covered = false;
        bool holdsAnother = false;
        for (size_t j = 0; j < replaced.size(); ++j) {
            const auto& other = replaced[j].path;
            if (j != i && startsWith(path, other) && (other.size() < path.size() || j < i)) {
                covered = true;
            } else if (j != i && other.size() > path.size() && startsWith(other, path)) {
                holdsAnother = true;
            }
        }
        if (!covered && !differ.replaced(after, path, &replaced[i].before, holdsAnother)) {
            return std::nullopt;
        }
    }
    return std::move(differ.patches);
}

} // namespace platform::ui::web
