#pragma once

#include "configurator/Model/OrderStat.h"
#include "platform/ui/UI.h"

namespace velmora {

// The weekly order figures of the selected vehicle, in a table sortable by week and by amount;
// sorting writes the order back into the store's record.
class StatisticsView : public platform::ui::View {
public:
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const StatisticsView&) const = default;
};

} // namespace velmora
