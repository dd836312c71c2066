#pragma once

#include "platform/uikit/NSObject.h"

namespace platform::uikit {

// An object that takes part in handling the user's events: views, view controllers, the
// application and its delegates.
class UIResponder : public NSObject {};

} // namespace platform::uikit
