#pragma once

#include "configurator/Model/Special.h"
#include "platform/ui/UI.h"

namespace velmora {

// One special on one line: its name, and its price when it has one.
class SpecialView : public platform::ui::View {
public:
    explicit SpecialView(Special special) : special_(std::move(special)) {}
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const SpecialView&) const = default;

private:
    Special special_;
};

} // namespace velmora
