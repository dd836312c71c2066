#include "platform/uikit/UIView.h"

#include "platform/ui/Context.h"
#include "platform/ui/Stack.h"

namespace platform::uikit {

namespace {

// A retained view as a view of the UI runtime. Equal while it stands for the same object, so a
// parent's redraw leaves it alone; its own body is redrawn when what it read changes.
class RetainedView final : public ui::View {
public:
    explicit RetainedView(std::shared_ptr<UIView> view) : view_(std::move(view)) {}
    ui::Node body(ui::Context&) const override { return view_->content(); }
    bool operator==(const RetainedView& other) const { return view_ == other.view_; }

private:
    std::shared_ptr<UIView> view_;
};

} // namespace

UIView::UIView()
    : subviews_(registrar_), accessibilityIdentifier_(registrar_), layoutMargins_(registrar_, 0) {}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
    if (auto previous = view->superview()) {
        previous->subviews_.modify([&view](auto& list) { std::erase(list, view); });
    }
    view->superview_ = self<UIView>();
    subviews_.modify([&view](auto& list) { list.push_back(view); });
}

void UIView::setAccessibilityIdentifier(std::string identifier) {
    accessibilityIdentifier_.set(std::move(identifier));
}

ui::Node UIView::node() {
    ui::Node drawn{RetainedView(self<UIView>())};
    auto identifier = accessibilityIdentifier();
    return identifier.empty() ? drawn : drawn.accessibilityIdentifier(std::move(identifier));
}

ui::Node UIView::content() {
    std::vector<ui::Node> children;
    for (const auto& subview : subviews()) {
        children.push_back(subview->node());
    }
    ui::Node stack = ui::VStack(std::move(children));
    double margins = layoutMargins();
    return margins > 0 ? stack.padding(margins) : stack;
}

} // namespace platform::uikit
