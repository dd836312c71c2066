#pragma once

namespace platform::foundation {

// The Gregorian calendar in the device's time zone.
class Calendar {
public:
    // The year of the current date, e.g. 2026.
    static int currentYear();
};

} // namespace platform::foundation
