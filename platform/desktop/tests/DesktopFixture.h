#pragma once

#include "platform/desktop/virtual/SceneParser.h"
#include "platform/desktop/virtual/VirtualDesktop.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::desktop::testing {

// A virtual desktop of the sample scene whose main run loop is a queue the test drains, so that a
// test sees exactly when notifications arrive.
struct SampleDesktop {
    SampleDesktop() : desktop(VirtualDesktop::fromFile(DESKTOP_SAMPLE_SCENE)) {
        desktop->setMainRunLoopPoster(
            [this](std::function<void()> work) { mainRunLoop.push_back(std::move(work)); });
    }

    void runMainRunLoop() {
        auto pending = std::move(mainRunLoop);
        mainRunLoop.clear();
        for (auto& work : pending) {
            work();
        }
    }

    std::unique_ptr<VirtualDesktop> desktop;
    std::vector<std::function<void()>> mainRunLoop;
};

// Element references of the sample scene.
constexpr int notebookPid = 501;
constexpr int clockPid = 502;
inline ElementRef notebook() {
    return ElementRef::application(notebookPid);
}
inline ElementRef mainWindow() {
    return ElementRef::inApplication(notebookPid, 1);
}

// Finds an element of the sample scene by its identifier through the accessibility interface.
inline ElementRef byIdentifier(Desktop& desktop, const std::string& identifier) {
    std::vector<ElementRef> pending{notebook()};
    while (!pending.empty()) {
        ElementRef element = pending.back();
        pending.pop_back();
        auto id = desktop.attributeValue(element, "AXIdentifier");
        if (id.ok() && id.value == Value{identifier}) {
            return element;
        }
        auto children = desktop.attributeValue(element, "AXChildren");
        for (const Value& child : children.value.as<ValueArray>().items) {
            pending.push_back(child.as<ElementRef>());
        }
    }
    return ElementRef::inApplication(notebookPid, -1);
}

} // namespace platform::desktop::testing
