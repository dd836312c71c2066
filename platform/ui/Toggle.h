#pragma once

#include "platform/ui/Binding.h"
#include "platform/ui/Node.h"

namespace platform::ui {

// An on/off switch bound to a Bool. Its value reads "1" when on and "0" when off.
struct Toggle : Node {
    Toggle(TextContent title, Binding<bool> isOn);
};

} // namespace platform::ui
