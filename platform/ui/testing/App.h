#pragma once

#include "platform/ui/Window.h"
#include "platform/ui/WindowGroup.h"
#include "platform/ui/testing/Query.h"

#include <string>

namespace platform::ui::testing {

// Drives one app window in-process, as a user would: queries find elements by identifier, label
// and role; actions go through the window's event path and return with the screen settled.
class App {
public:
    explicit App(Node content, WindowOptions options = {});
    // A new window of the scene, in the given width.
    App(const WindowGroup& scene, std::optional<SizeClass> horizontalSizeClass);

    Query element(std::string identifier);
    Query descendants(Role role);
    Query descendants(Role role, std::string identifierOrLabel);
    Query buttons(std::string identifierOrLabel = {});
    Query switches(std::string identifierOrLabel = {});
    Query textFields(std::string identifierOrLabel = {});
    Query staticTexts(std::string identifierOrLabel = {});
    Query tables(std::string identifierOrLabel = {});
    Query pickers(std::string identifierOrLabel = {});
    Query tabs(std::string identifierOrLabel = {});
    Query sheets();
    Query alerts();

    // Closes the topmost sheet the way the system's swipe does.
    void dismissSheet();
    // The navigation bar's back control of the innermost pushed screen.
    void back();

    void setHorizontalSizeClass(std::optional<SizeClass> sizeClass);
    Window& window() { return window_; }
    // A shared object of the app (see Window::environmentObject); null when none is shown.
    template <class T>
    std::shared_ptr<T> environmentObject() {
        return window_.environmentObject<T>();
    }
    const Element& tree() { return window_.tree(); }
    std::string dump() { return window_.tree().dump(); }

    // Sends one event and settles; a refused event becomes a QueryError with the tree.
    void perform(const Event& event, const std::string& what);

private:
    Query root();

    Window window_;
};

} // namespace platform::ui::testing
