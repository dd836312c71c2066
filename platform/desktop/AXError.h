#pragma once

#include <cstdint>

namespace platform::desktop {

// The accessibility status codes, with the platform's values: callers pass them on unchanged.
enum class AXError : std::int32_t {
    Success = 0,
    Failure = -25200,
    IllegalArgument = -25201,
    InvalidUIElement = -25202,
    InvalidUIElementObserver = -25203,
    CannotComplete = -25204,
    AttributeUnsupported = -25205,
    ActionUnsupported = -25206,
    NotificationUnsupported = -25207,
    NotImplemented = -25208,
    NotificationAlreadyRegistered = -25209,
    NotificationNotRegistered = -25210,
    APIDisabled = -25211,
    NoValue = -25212,
    ParameterizedAttributeUnsupported = -25213,
    NotEnoughPrecision = -25214,
};

// A status together with the value it guards; the value means nothing unless the status is
// Success.
template <typename T>
struct AXResult {
    AXError error = AXError::Success;
    T value{};

    bool ok() const { return error == AXError::Success; }
};

template <typename T>
AXResult<T> axFailure(AXError error) {
    return AXResult<T>{error, T{}};
}

} // namespace platform::desktop
