#pragma once

#include "platform/desktop/AXError.h"
#include "platform/desktop/Value.h"
#include "platform/desktop/x11/X11Layout.h"
#include "platform/desktop/x11/atspi/AtspiMapping.h"

#include <atspi/atspi.h>

namespace platform::desktop {

// Answers a text query of the mapping table from an accessible's Text interface; positions and
// bounds are in display coordinates, turned through the layout. A parameter of the wrong kind or
// out of the text is IllegalArgument; a call the application did not answer is Failure, for the
// caller to tell a gone object from a hung one.
AXResult<Value> readText(AtspiAccessible* accessible, AtspiText* text,
                         const TextQueryMapping& query, const Value& parameter,
                         const X11Layout& layout);

} // namespace platform::desktop
