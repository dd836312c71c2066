/*
 * Draws the price panel from the current app state and lets the user change the discount. All
 * amounts are read anew each time the body is built; only the discount field and its button write,
 * and both write the same text property. The prices use disabled text fields, so they look like
 * the input but cannot be edited.
 */
#include "configurator/CalculatorView.h"

#include "configurator/Model/AppState.h"
#include "configurator/Model/PriceFormatter.h"

#include <limits>

namespace ui = platform::ui;

namespace velmora {

namespace {

// Every computed amount on the panel goes through here, so they share one format whatever the
// device locale is.
std::string amount(double value) {
    return PriceFormatter::format(value, AppConfig::Language::DE);
}

ui::Node title(const char* text, const char* identifier) {
    return ui::Text(text).fixedSize().accessibilityIdentifier(identifier);
}

// A read-only value: a disabled field titled like its row.
ui::Node value(const char* rowTitle, std::string text, const char* identifier) {
    // A constant binding has no storage behind it, so the field can only show the text it was
    // built with.
    return ui::TextField(rowTitle, ui::Binding<std::string>::constant(std::move(text)))
        .disabled(true)
        .accessibilityIdentifier(identifier);
}

} // namespace

// Works on the typed text: "10" becomes "15", while text that does not yield a whole number gives
// an empty optional and stays. The limit is compared with max - 5 because adding first could
// already overflow, which is undefined for signed integers.
void CalculatorView::raiseDiscount(AppState& appState) {
    auto rebate = appState.currentIntRebate();
    // A discount at the top of the 64-bit range cannot grow; it stays as typed.
    if (rebate && *rebate <= std::numeric_limits<std::int64_t>::max() - 5) {
        appState.currentRebate = std::to_string(*rebate + 5);
    }
}

ui::Node CalculatorView::body(ui::Context&) const {
    // The view holds a plain pointer and the button's action a reference, so the AppState must
    // outlive both.
    AppState& appState = *appState_;
    // Either selection may be empty; its row then shows a bare "0" instead of a formatted amount.
    const auto& vehicle = appState.selectedVehicle.get();
    const auto& special = appState.selectedSpecial.get();

    // The first row sets the alignment for the columns. Its EmptyCell is there to carry that of
    // the third column, which otherwise only the discount row fills, with its button.
    return ui::VStack{
        ui::Grid{
            ui::GridRow{
                title("Base price", "BasePriceLabel")
                    .gridColumnAlignment(ui::HorizontalAlignment::Leading),
                value("Base price", vehicle ? amount(vehicle->price()) : "0", "BasePrice")
                    .gridColumnAlignment(ui::HorizontalAlignment::Trailing),
                ui::EmptyCell().gridColumnAlignment(ui::HorizontalAlignment::Trailing),
            },
            ui::GridRow{
                title("Special price", "SpecialPriceLabel"),
                value("Special price", special ? amount(special->price()) : "0", "SpecialPrice"),
            },
            ui::GridRow{
                title("Accessories price", "AccessoryPriceLabel"),
                value("Accessories price", amount(appState.accessoriesPrice()), "AccessoryPrice"),
            },
            ui::GridRow{
                title("Discount", "DiscountValueLabel"),
                ui::TextField("Discount", ui::bind(appState.currentRebate))
                    .keyboardType(ui::KeyboardType::DecimalPad)
                    .frame({.width = 40})
                    .accessibilityIdentifier("DiscountValue"),
                ui::Button("-5%", [&appState] { raiseDiscount(appState); })
                    .accessibilityIdentifier("DiscountButton")
                    .buttonStyle(ui::ButtonStyle::Bordered)
                    .controlSize(ui::ControlSize::Small),
            },
            ui::Divider().gridCellUnsizedAxes(ui::Axis::Horizontal),
            ui::GridRow{
                title("Final price", "CalculatedPriceLabel"),
                value("Final price", amount(appState.totalPrice()), "CalculatedPrice"),
            }
                .font(ui::Font::body().weightBold())
                .foregroundStyle(ui::ShapeStyle::Accent)
                .tint(ui::ShapeStyle::Accent),
        }
            .multilineTextAlignment(ui::HorizontalAlignment::Trailing)
            .labelsHidden()
            .padding(10)
            .background(ui::ShapeStyle::SystemBackground, ui::IgnoresSafeArea::All)
            .clipShape(ui::RoundedRectangle{10, ui::CornerStyle::Continuous})
            .padding(10),
    };
}

} // namespace velmora
