#pragma once

#include <cstdint>

namespace platform::desktop {

// The graphics status codes, with the platform's values.
enum class CGError : std::int32_t {
    Success = 0,
    Failure = 1000,
    IllegalArgument = 1001,
    InvalidConnection = 1002,
    InvalidContext = 1003,
    CannotComplete = 1004,
    NotImplemented = 1006,
    RangeCheck = 1007,
    TypeCheck = 1008,
    InvalidOperation = 1010,
    NoneAvailable = 1011,
};

} // namespace platform::desktop
