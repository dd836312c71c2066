#pragma once

#include "platform/ui/Environment.h"

namespace velmora {

// The screens' texts from the main bundle's Localizable.strings for the device locale; the key
// itself when no table has it.
class LocalizedStrings {
public:
    // The main bundle as it is when the localizer is made; each table is read once.
    static platform::ui::Localizer ofMainBundle();
};

} // namespace velmora
