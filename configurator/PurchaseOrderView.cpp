/*
 * Lays out the order form from state that belongs to the view: the shipping method, three
 * addresses, the agreements text and three switches. The body fetches each state by name and hands
 * its binding to the matching control, so an edit goes back into that state. The selection summary
 * at the top is a view of its own and takes nothing from this form.
 */
#include "configurator/PurchaseOrderView.h"

#include "configurator/AddressFormView.h"
#include "configurator/Model/Address.h"
#include "configurator/SelectionDetailsView.h"
#include "platform/ui/Form.h"

namespace ui = platform::ui;

namespace velmora {

namespace {

// The name tells the addresses apart, so each caller needs its own; two forms using one name would
// share an Address.
ui::State<std::shared_ptr<Address>> addressState(ui::Context& cx, std::string_view name) {
    return cx.stateWith<std::shared_ptr<Address>>(name, [] { return std::make_shared<Address>(); });
}

ui::Node shippingPicker(ui::State<PurchaseOrderView::ShippingMethod> selected) {
    std::vector<ui::Node> entries;
    for (auto method : allShippingMethods()) {
        // The tag carries the typed method, which the picker matches against its selection, while
        // the id is the method's raw value as text and so does not change with the localized
        // label.
        entries.push_back(
            ui::Text(localized(method)).tag(method).id(std::string(rawValue(method))));
    }
    return ui::Picker<PurchaseOrderView::ShippingMethod>("Shipping", selected.binding(),
                                                         std::move(entries));
}

} // namespace

ui::Node PurchaseOrderView::body(ui::Context& cx) const {
    auto dismiss = cx.dismiss();
    auto selectedShippingMethod =
        cx.state("selectedShippingMethod", ShippingMethod::FetchFromFactory);
    auto customerAddress = addressState(cx, "customerAddress");
    auto billingAddress = addressState(cx, "billingAddress");
    auto sellerAddress = addressState(cx, "sellerAddress");
    auto agreements = cx.state("agreements", std::string());
    // Starts as true and feeds two places, the switch below and the billing address form, so
    // turning the switch changes that form as well.
    auto customerAndBillingSame = cx.state("customerAndBillingSame", true);
    auto readTerms = cx.state("readTerms", false);
    auto newsletter = cx.state("newsletter", false);
    // The customer and seller forms take the same kind of argument as the billing form, but theirs
    // is fixed at false.
    auto notDisabled = ui::Binding<bool>::constant(false);

    return ui::VStack{
        SelectionDetailsView(),
        shippingPicker(selectedShippingMethod),
        AddressFormView(customerAddress.binding(), notDisabled, "Customer address"),
        AddressFormView(billingAddress.binding(), customerAndBillingSame.binding(),
                        "Billing address"),
        AddressFormView(sellerAddress.binding(), notDisabled, "Seller address"),
        ui::Section("Special Agreements",
                    {ui::TextField("Special Agreements", agreements.binding(), ui::Axis::Vertical)
                         .lineLimit(5)
                         .fact("reservesSpace", "true")}),
        ui::Section({
            ui::Toggle("Customer address equal to billing address",
                       customerAndBillingSame.binding()),
            ui::Toggle("I have read the terms and conditions", readTerms.binding()),
            ui::Toggle("I want to receive more information", newsletter.binding()),
        }),
        ui::Section({
            ui::Button("Submit order", [dismiss] { dismiss(); }).disabled(true),
            ui::Button(
                "Cancel", [dismiss] { dismiss(); }, ui::ButtonRole::Cancel),
        }),
    };
}

} // namespace velmora
