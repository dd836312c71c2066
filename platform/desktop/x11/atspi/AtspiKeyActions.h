#pragma once

#include "platform/desktop/AXError.h"

#include <atspi/atspi.h>

namespace platform::desktop {

// Performs an action a toolkit binds to a key: focuses `target` (or, when it takes no focus, the
// first control inside it that does), waits until its window is the active one, and has the
// accessibility registry type the key (an X keysym). ActionUnsupported when nothing there
// takes focus; Failure when the application did not answer; CannotComplete when focus never
// arrived within `timeoutMs` or the registry would not type.
AXError pressKeyIn(AtspiAccessible* target, unsigned keysym, int timeoutMs);

} // namespace platform::desktop
