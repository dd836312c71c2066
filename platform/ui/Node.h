#pragma once

#include "platform/ui/Modifier.h"
#include "platform/ui/Style.h"
#include "platform/ui/TextContent.h"
#include "platform/ui/View.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class Resolver;
struct RenderNode;
struct ResolveScope;

// How a built-in view turns into elements.
class NodeImpl {
public:
    virtual ~NodeImpl() = default;
    virtual std::string_view kind() const = 0;
    virtual std::vector<RenderNode> resolve(Resolver& resolver,
                                            const ResolveScope& scope) const = 0;
};

// A description of part of a screen: a built-in view or a custom view, with its modifiers in the
// order they were applied (innermost first). Cheap to copy.
class Node {
public:
    Node(); // shows nothing
    explicit Node(std::shared_ptr<const NodeImpl> impl) : impl_(std::move(impl)) {}

    template <class V>
    requires std::derived_from<V, View> Node(V view)
        : view_(std::make_shared<const AnyView>(std::move(view))) {}

    const NodeImpl* impl() const { return impl_.get(); }
    const AnyView* customView() const { return view_.get(); }
    std::string_view kind() const;
    const std::vector<Modifier>& modifiers() const { return modifiers_; }
    const std::optional<std::string>& explicitId() const { return explicitId_; }

    template <class M>
    const M* modifier() const {
        for (const auto& modifier : modifiers_) {
            if (const auto* found = std::get_if<M>(&modifier)) {
                return found;
            }
        }
        return nullptr;
    }

    // The value given by tag(), if it has type T.
    template <class T>
    std::optional<T> tagValue() const {
        const auto* tag = modifier<TagModifier>();
        if (tag == nullptr || tag->type != typeid(T)) {
            return std::nullopt;
        }
        return *static_cast<const T*>(tag->value.get());
    }

    // Identity among its siblings (a row's id); by default a node is known by its position.
    Node id(std::string identity) const;

    Node accessibilityIdentifier(std::string identifier) const;
    Node disabled(bool isDisabled) const;
    Node horizontalSizeClass(std::optional<SizeClass> sizeClass) const;
    template <class T>
    Node environment(std::shared_ptr<T> object) const {
        std::shared_ptr<void> erased = std::move(object);
        return with(EnvironmentModifier{
            [erased](EnvironmentValues& env) { env.objects[typeid(T)] = erased; }});
    }

    Node onAppear(std::function<void()> action) const;
    // Runs `action` (with the old and new value, or with none) after an update in which `value`
    // changed, compared by ==; never on first display.
    template <class T, class F>
    Node onChange(T value, F action) const {
        ChangeModifier change;
        change.value = std::make_shared<const T>(std::move(value));
        change.equal = [](const void* a, const void* b) {
            return *static_cast<const T*>(a) == *static_cast<const T*>(b);
        };
        change.action = [action](const void* oldValue, const void* newValue) {
            if constexpr (std::is_invocable_v<F, const T&, const T&>) {
                action(*static_cast<const T*>(oldValue), *static_cast<const T*>(newValue));
            } else {
                action();
            }
        };
        return with(std::move(change));
    }

    template <class T>
    Node tag(T value) const {
        return with(TagModifier{std::make_shared<const T>(std::move(value)), typeid(T)});
    }
    Node tabItem(Node label) const;
    Node toolbar(std::vector<Node> items) const;
    Node sheet(Binding<bool> isPresented, std::function<Node()> content) const;
    Node navigationTitle(TextContent title) const;
    Node navigationBarTitleDisplayMode(TitleDisplayMode mode) const;

    Node padding() const; // the platform's default amount on all edges
    Node padding(double amount) const;
    Node padding(Edges edges) const;
    Node padding(Edges edges, double amount) const;
    Node frame(Frame frame) const;
    Node background(ShapeStyle style, IgnoresSafeArea ignores = IgnoresSafeArea::None) const;
    Node clipShape(RoundedRectangle shape) const;
    Node multilineTextAlignment(HorizontalAlignment alignment) const;
    Node labelsHidden() const;
    Node fixedSize() const;
    Node font(const Font& font) const;
    Node foregroundStyle(ShapeStyle style) const;
    Node tint(ShapeStyle style) const;
    Node lineLimit(int lines) const;
    Node keyboardType(KeyboardType type) const;
    Node buttonStyle(ButtonStyle style) const;
    Node controlSize(ControlSize size) const;
    Node textFieldStyle(TextFieldStyle style) const;
    Node gridColumnAlignment(HorizontalAlignment alignment) const;
    Node gridCellUnsizedAxes(Axis axis) const;
    // Any other design fact, by name.
    Node fact(std::string name, std::string value) const;

private:
    Node with(Modifier modifier) const;
    Node layout(LayoutValue value) const;

    std::shared_ptr<const NodeImpl> impl_;
    std::shared_ptr<const AnyView> view_;
    std::vector<Modifier> modifiers_;
    std::optional<std::string> explicitId_;
};

} // namespace platform::ui
