#pragma once

#include "platform/desktop/Desktop.h"
#include "src/native/quenta/Export.h"

namespace quenta {

// The desktop the bridge works on, chosen on first use from QUENTA_DESKTOP.
platform::desktop::Desktop& bridgeDesktop();

} // namespace quenta

// Lets a test post a distributed notification on the bridge's desktop; a null name posts one
// without a name.
QUENTA_EXPORT void quentaDesktopPostDistributedNotification(const char* name);
