#pragma once

#include "platform/desktop/RunningApplication.h"

namespace platform::desktop {

// This process as a running application, from what the kernel tells of it: pid, name and
// executable.
RunningApplication currentProcess();

} // namespace platform::desktop
