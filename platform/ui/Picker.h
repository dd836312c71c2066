/*
 * Resolves a picker into one element with an option child per entry. The binding is read while
 * resolving to mark the selected option, and a tap writes the option's tag back through it. The
 * selection is not stored here, so a new choice shows once the picker is resolved again.
 */
#pragma once

#include "platform/ui/Binding.h"
#include "platform/ui/Node.h"
#include "platform/ui/detail/Resolver.h"

#include <vector>

namespace platform::ui {

// A single choice among entries; each entry carries its value with tag(). The picker's value is
// the name of the chosen entry; choosing an entry writes its tag through the binding.
template <class T>
class PickerNode final : public NodeImpl {
public:
    PickerNode(TextContent title, Binding<T> selection, std::vector<Node> entries)
        : title_(std::move(title)), selection_(std::move(selection)), entries_(std::move(entries)) {
    }

    std::string_view kind() const override { return "picker"; }

    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode picker = resolver.makeElement(Role::Picker, scope);
        picker.element.label = resolver.text(title_, scope);
        // Read once, so all options are compared with the same value.
        const T current = selection_.get();
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Node& entry = entries_[i];
            // The colon keeps ids apart from positions: an entry with id "2" becomes "option:2",
            // while the third entry without an id becomes "option2".
            std::string segment =
                entry.explicitId() ? "option:" + *entry.explicitId() : "option" + std::to_string(i);
            ResolveScope optionScope = resolver.childScope(scope, segment);
            RenderNode option = resolver.makeElement(Role::Option, optionScope);
            // The tag's type must be exactly T. An entry with no tag, or a tag of another type,
            // still shows, but is not marked selected here and gets no tap action.
            if (auto tag = entry.template tagValue<T>()) {
                option.element.selected = *tag == current;
                auto actions = std::make_shared<ActionHandlers>();
                actions->tap = [selection = selection_, value = *tag] { selection.set(value); };
                option.element.actions = std::move(actions);
            }
            option.children = resolver.resolve(entry, optionScope, 0);
            picker.children.push_back(std::move(option));
        }
        return {std::move(picker)};
    }

private:
    TextContent title_;
    Binding<T> selection_;
    std::vector<Node> entries_;
};

template <class T>
struct Picker : Node {
    Picker(TextContent title, Binding<T> selection, std::vector<Node> entries)
        : Node(std::make_shared<PickerNode<T>>(std::move(title), std::move(selection),
                                               std::move(entries))) {}
};

} // namespace platform::ui
