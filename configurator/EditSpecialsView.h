#pragma once

#include "platform/ui/UI.h"

namespace velmora {

// The specials of the catalogue, to open, create and delete; specials whose description is "-" are
// not listed.
class EditSpecialsView : public platform::ui::View {
public:
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const EditSpecialsView&) const = default;
};

} // namespace velmora
