#pragma once

#include "configurator/ContentView.h"
#include "configurator/LocalizedStrings.h"
#include "configurator/tests/ScreenFixture.h"
#include "platform/ui/NavigationHost.h"

#include <memory>

namespace velmora::testing {

// Shows one screen inside a navigation stack, over the screen tests' catalogue and a fresh
// selection, as the sheets show it, without the main window around it. A second show() in a test
// replaces the screen and keeps the catalogue and selection.
class ScreenHarness : public ScreenTest {
protected:
    using ScreenTest::ScreenTest;

    platform::ui::testing::App&
    show(platform::ui::Node screen,
         platform::ui::SizeClass sizeClass = platform::ui::SizeClass::Regular) {
        if (!model_) { // later screens of a test share the first one's catalogue and selection
            model_ = std::make_shared<ContentView::WindowModel>();
        }
        window_ = std::make_unique<platform::ui::testing::App>(
            platform::ui::Node(platform::ui::NavigationHost(std::move(screen)))
                .environment(std::shared_ptr<AppState>(model_, &model_->appState()))
                .environment(std::shared_ptr<Entities>(model_, &model_->entities())),
            platform::ui::WindowOptions{.horizontalSizeClass = sizeClass,
                                        .localize = LocalizedStrings::ofMainBundle()});
        return *window_;
    }

    AppState& state() { return model_->appState(); }
    Entities& entities() { return model_->entities(); }

    std::vector<std::string> vehicleIds() {
        std::vector<std::string> ids;
        for (const auto& vehicle : entities().vehicles.get()) {
            ids.push_back(vehicle.idString());
        }
        return ids;
    }

    std::shared_ptr<ContentView::WindowModel> model_;
};

} // namespace velmora::testing
