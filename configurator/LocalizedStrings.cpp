/*
 * Wraps the main bundle's string lookup in a closure that holds on to the bundle.
 */
#include "configurator/LocalizedStrings.h"

#include "platform/foundation/Bundle.h"

namespace velmora {

platform::ui::Localizer LocalizedStrings::ofMainBundle() {
    return [bundle = platform::foundation::Bundle::main()](const std::string& key) {
        return bundle.localizedString(key);
    };
}

} // namespace velmora
