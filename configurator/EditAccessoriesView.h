#pragma once

#include "platform/ui/UI.h"

namespace velmora {

// The accessories of the catalogue, to open, create and delete.
class EditAccessoriesView : public platform::ui::View {
public:
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const EditAccessoriesView&) const = default;
};

} // namespace velmora
