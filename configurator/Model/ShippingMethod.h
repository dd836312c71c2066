#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// How an ordered vehicle reaches the customer. The purchase order form names it
// PurchaseOrderView::ShippingMethod.
enum class ShippingMethod { FetchFromFactory, FetchFromSeller, Delivery };

const std::array<ShippingMethod, 3>& allShippingMethods();
// "a", "b" or "c".
std::string_view rawValue(ShippingMethod method);
std::optional<ShippingMethod> shippingMethodFromRawValue(std::string_view rawValue);
// The English text, which is also the key of its translation.
std::string_view englishText(ShippingMethod method);
// The text from the main bundle's Localizable.strings for the device locale; the English text
// when the table has none.
std::string localized(ShippingMethod method);

} // namespace velmora
