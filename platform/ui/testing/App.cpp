/*
 * Owns a window and offers it to tests as queries and actions. Queries start at root(), which the
 * shorthands narrow by identifier, role or name. dismissSheet() and back() pick an element from
 * the current tree and send its key through perform(), which turns a refused event into a
 * QueryError showing the tree.
 */
#include "platform/ui/testing/App.h"

namespace platform::ui::testing {

App::App(Node content, WindowOptions options) : window_(std::move(content), std::move(options)) {}

// The scene supplies the localizer along with the content; window options not named here keep
// their defaults.
App::App(const WindowGroup& scene, std::optional<SizeClass> horizontalSizeClass)
    : window_(scene.makeContent(),
              {.horizontalSizeClass = horizontalSizeClass, .localize = scene.localizer()}) {}

Query App::root() {
    return Query(*this, {});
}

Query App::element(std::string identifier) {
    return root().element(std::move(identifier));
}
Query App::descendants(Role role) {
    return root().descendants(role);
}
Query App::descendants(Role role, std::string identifierOrLabel) {
    return root().descendants(role, std::move(identifierOrLabel));
}
Query App::buttons(std::string identifierOrLabel) {
    return root().buttons(std::move(identifierOrLabel));
}
Query App::switches(std::string identifierOrLabel) {
    return root().switches(std::move(identifierOrLabel));
}
Query App::textFields(std::string identifierOrLabel) {
    return root().textFields(std::move(identifierOrLabel));
}
Query App::staticTexts(std::string identifierOrLabel) {
    return root().staticTexts(std::move(identifierOrLabel));
}
// An empty name, the default, asks for the role alone instead of a match on an empty string.
// pickers() and tabs() do the same.
Query App::tables(std::string identifierOrLabel) {
    return identifierOrLabel.empty() ? descendants(Role::Table)
                                     : descendants(Role::Table, std::move(identifierOrLabel));
}
Query App::pickers(std::string identifierOrLabel) {
    return identifierOrLabel.empty() ? descendants(Role::Picker)
                                     : descendants(Role::Picker, std::move(identifierOrLabel));
}
Query App::tabs(std::string identifierOrLabel) {
    return identifierOrLabel.empty() ? descendants(Role::Tab)
                                     : descendants(Role::Tab, std::move(identifierOrLabel));
}
Query App::sheets() {
    return descendants(Role::Sheet);
}
Query App::alerts() {
    return descendants(Role::Alert);
}

void App::dismissSheet() {
    const Element& tree = window_.tree();
    // Looking at the window's direct children is enough, because buildElementTree moves sheets
    // there from wherever they were declared. Alerts among them are passed over.
    for (auto sheet = tree.children.rbegin(); sheet != tree.children.rend(); ++sheet) {
        if (sheet->role == Role::Sheet) {
            perform({sheet->key, ActionKind::Dismiss}, "dismissSheet()");
            return;
        }
    }
    throw QueryError("dismissSheet(): no sheet is presented.\n" + dump());
}

void App::back() {
    std::vector<const Element*> pending{&window_.tree()};
    const Element* target = nullptr;
    while (!pending.empty()) {
        const Element* element = pending.back();
        pending.pop_back();
        // Later matches replace earlier ones, so the last accepting element in tree order is used.
        // Sheets follow the window's content, so a back control in a sheet is preferred to one
        // beneath it.
        if (element->accepts(ActionKind::Back)) {
            target = element;
        }
        // Pushed in reverse so that the first child is popped first and the walk keeps tree order.
        for (auto child = element->children.rbegin(); child != element->children.rend(); ++child) {
            pending.push_back(&*child);
        }
    }
    if (target == nullptr) {
        throw QueryError("back(): no screen has been pushed.\n" + dump());
    }
    perform({target->key, ActionKind::Back}, "back()");
}

void App::setHorizontalSizeClass(std::optional<SizeClass> sizeClass) {
    window_.setHorizontalSizeClass(sizeClass);
}

// Only EventError is translated; other exceptions pass through unchanged. The dump is taken after
// the refusal, so it shows the tree as it stands then.
void App::perform(const Event& event, const std::string& what) {
    try {
        window_.perform(event);
    } catch (const EventError& error) {
        throw QueryError(what + ": " + error.what() + "\n" + dump());
    }
}

} // namespace platform::ui::testing
