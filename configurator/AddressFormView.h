#pragma once

#include "configurator/Model/Address.h"
#include "platform/ui/UI.h"

#include <memory>

namespace velmora {

// One address as a form section: names, street, postal code, city, country, phone and e-mail,
// each edited in place. The whole section is disabled while `disabled` is true.
class AddressFormView : public platform::ui::View {
public:
    AddressFormView(platform::ui::Binding<std::shared_ptr<Address>> address,
                    platform::ui::Binding<bool> disabled, platform::ui::TextContent header)
        : address_(std::move(address)), disabled_(std::move(disabled)), header_(std::move(header)) {
    }
    platform::ui::Node body(platform::ui::Context& cx) const override;

private:
    platform::ui::Binding<std::shared_ptr<Address>> address_;
    platform::ui::Binding<bool> disabled_;
    platform::ui::TextContent header_;
};

} // namespace velmora
