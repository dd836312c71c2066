/*
 * Turns a time point into a local calendar year: localtime_r fills the caller's own tm, whose
 * tm_year counts from 1900, so 126 gives 2026.
 */
#include "platform/foundation/Calendar.h"

#include <ctime>

namespace platform::foundation {

int Calendar::currentYear() {
    return yearOf(std::chrono::system_clock::now());
}

int Calendar::yearOf(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local.tm_year + 1900;
}

} // namespace platform::foundation
