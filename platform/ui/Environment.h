#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace platform::ui {

enum class SizeClass { Compact, Regular };

// Closes the presentation that shows the view (a sheet, a pushed screen); does nothing elsewhere.
class DismissAction {
public:
    DismissAction() = default;
    explicit DismissAction(std::function<void()> action) : action_(std::move(action)) {}
    void operator()() const {
        if (action_) {
            action_();
        }
    }

private:
    std::function<void()> action_;
};

using Localizer = std::function<std::string(const std::string& key)>;

// What flows down the tree to every view: shared objects by type, the horizontal size class, the
// dismiss action of the nearest presentation, whether controls are enabled, and the string table.
struct EnvironmentValues {
    std::map<std::type_index, std::shared_ptr<void>> objects;
    std::optional<SizeClass> horizontalSizeClass;
    DismissAction dismiss;
    std::string dismissToken; // identity of `dismiss` (the presentation's path)
    bool enabled = true;
    Localizer localize;

    std::string localized(const std::string& key) const { return localize ? localize(key) : key; }

    // Whether a view must be evaluated again because what it can read here differs.
    bool sameAs(const EnvironmentValues& other) const {
        return objects == other.objects && horizontalSizeClass == other.horizontalSizeClass &&
               dismissToken == other.dismissToken && enabled == other.enabled;
    }
};

} // namespace platform::ui
