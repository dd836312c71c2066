/*
 * Maps each shipping method to its short code and English text through one constant table, and
 * back from the code by searching that table. The translated text is looked up in the main bundle
 * with the English text as key, so rewording the table also changes the key.
 */
#include "configurator/Model/ShippingMethod.h"

#include "platform/foundation/Bundle.h"

#include <algorithm>

namespace velmora {

namespace {

struct MethodTexts {
    std::string_view rawValue;
    std::string_view english;
};

// In declaration order of ShippingMethod.
constexpr std::array<MethodTexts, 3> methods{{
    {"a", "Collection ex works"},
    {"b", "Collection ex vendor"},
    {"c", "Deliver"},
}};

// The enum value is the index: Delivery is 2 and so finds "c". Enum, table and
// allShippingMethods() must change together.
const MethodTexts& textsOf(ShippingMethod method) {
    return methods[static_cast<std::size_t>(method)];
}

} // namespace

const std::array<ShippingMethod, 3>& allShippingMethods() {
    static constexpr std::array<ShippingMethod, 3> all{ShippingMethod::FetchFromFactory,
                                                       ShippingMethod::FetchFromSeller,
                                                       ShippingMethod::Delivery};
    return all;
}

std::string_view rawValue(ShippingMethod method) {
    return textsOf(method).rawValue;
}

std::optional<ShippingMethod> shippingMethodFromRawValue(std::string_view rawValue) {
    for (const auto method : allShippingMethods()) {
        // The parameter hides the function rawValue, so the table is asked directly.
        if (textsOf(method).rawValue == rawValue) {
            return method;
        }
    }
    return std::nullopt;
}

std::string_view englishText(ShippingMethod method) {
    return textsOf(method).english;
}

std::string localized(ShippingMethod method) {
    return platform::foundation::Bundle::main().localizedString(englishText(method));
}

} // namespace velmora
