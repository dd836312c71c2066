#pragma once

#include "platform/ui/Environment.h"

namespace velmora {

// The screens' texts from the main bundle's Localizable.strings for the device locale; the key
// itself when no table has it.
class LocalizedStrings {
public:
    // Reads the tables once, when the localizer is made.
    static platform::ui::Localizer ofMainBundle();
};

} // namespace velmora
