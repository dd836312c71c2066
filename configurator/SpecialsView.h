#pragma once

#include "platform/ui/UI.h"

namespace velmora {

// The "Specials" tab: a picker of the catalogue's specials and the chosen one's description.
// Choosing a special switches on exactly the accessories it includes.
class SpecialsView : public platform::ui::View {
public:
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const SpecialsView&) const = default;
};

} // namespace velmora
