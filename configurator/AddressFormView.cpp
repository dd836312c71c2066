/*
 * Builds a form section that edits an address in place. Each input is bound directly to a property
 * of the Address, so there is no separate draft and no save step. Small helpers give the text
 * fields and the country picker the same labelled form, and one modifier on the section disables
 * them together.
 */
#include "configurator/AddressFormView.h"

#include "platform/ui/Form.h"

namespace ui = platform::ui;

namespace velmora {

namespace {

// A labelled text field whose placeholder is also its identifier.
ui::Node field(const char* label, const char* placeholder,
               platform::observation::Property<std::string>& property,
               ui::KeyboardType keyboard = ui::KeyboardType::Default) {
    // Label and placeholder may differ: the row labelled "Address" has the placeholder, and so the
    // identifier, "Street".
    return ui::LabeledContent(label, ui::TextField(placeholder, ui::bind(property))
                                         .keyboardType(keyboard)
                                         .accessibilityIdentifier(placeholder));
}

ui::Node countryPicker(Address& address) {
    std::vector<ui::Node> entries;
    for (auto country : Address::allCountries()) {
        // The tag is the value that the picker matches against address.country, so it has to be a
        // Country and not its text. The raw value serves as the entry's id, apart from the
        // displayed name.
        entries.push_back(ui::Text(std::string(Address::name(country)))
                              .tag(country)
                              .id(std::string(Address::rawValue(country))));
    }
    return ui::LabeledContent(
        "Country",
        ui::Picker<Address::Country>("Country", ui::bind(address.country), std::move(entries))
            .labelsHidden()
            .accessibilityIdentifier("Country"));
}

} // namespace

ui::Node AddressFormView::body(ui::Context&) const {
    // This local pointer keeps the address alive while the helpers below work with references to
    // its properties.
    std::shared_ptr<Address> address = address_.get();
    return ui::Section(header_,
                       {
                           field("Last name", "Last name", address->lastName),
                           field("First name", "First name", address->firstName),
                           field("Address", "Street", address->street),
                           field("Postal code", "Postal code", address->postalCode,
                                 ui::KeyboardType::NumberPad),
                           field("City", "City", address->city),
                           countryPicker(*address),
                           field("Phone number", "Phone number", address->phone,
                                 ui::KeyboardType::PhonePad),
                           field("Email address", "Email address", address->email,
                                 ui::KeyboardType::EmailAddress),
                       })
        .disabled(disabled_.get());
}

} // namespace velmora
