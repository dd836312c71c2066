#pragma once

#include <chrono>

namespace platform::foundation {

// The Gregorian calendar in the device's time zone.
class Calendar {
public:
    // The year of the current date, e.g. 2026.
    static int currentYear();

    // The year of `moment` as a clock on the wall of the device's time zone shows it.
    static int yearOf(std::chrono::system_clock::time_point moment);
};

} // namespace platform::foundation
