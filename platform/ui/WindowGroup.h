#pragma once

#include "platform/ui/Environment.h"
#include "platform/ui/Node.h"

#include <functional>
#include <memory>

namespace platform::ui {

// An app's scene: each window it opens shows fresh content (its own root view and state), with
// the objects the app shares among its windows placed in the environment.
class WindowGroup {
public:
    explicit WindowGroup(std::function<Node()> makeContent)
        : makeContent_(std::move(makeContent)) {}

    template <class T>
    WindowGroup environment(std::shared_ptr<T> object) const {
        WindowGroup copy = *this;
        copy.makeContent_ = [inner = makeContent_, object] { return inner().environment(object); };
        return copy;
    }

    // The string table for the screens' texts (identity when none is set).
    WindowGroup localize(Localizer localizer) const {
        WindowGroup copy = *this;
        copy.localizer_ = std::move(localizer);
        return copy;
    }

    Node makeContent() const { return makeContent_(); }
    const Localizer& localizer() const { return localizer_; }

private:
    std::function<Node()> makeContent_;
    Localizer localizer_;
};

} // namespace platform::ui
