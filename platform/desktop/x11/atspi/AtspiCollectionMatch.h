#pragma once

#include "platform/desktop/x11/atspi/AtspiAccessibility.h"

#include <atspi/atspi.h>
#include <initializer_list>

namespace platform::desktop {

// A rule matching the accessibles that have every one of `states`.
Owned<AtspiMatchRule> ruleForStates(std::initializer_list<AtspiStateType> states);

// The first accessible below `root` that `rule` matches, in the toolkit's order, found by the
// toolkit itself (one bus round trip instead of a walk). Null when none matches or the toolkit
// has no collection matching; otherwise the caller holds the reference.
AtspiAccessible* firstMatchBelow(AtspiAccessible* root, AtspiMatchRule* rule);

} // namespace platform::desktop
