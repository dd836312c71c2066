#include "platform/foundation/Calendar.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace platform::foundation {
namespace {

TEST(Calendar, CurrentYearIsTheYearOfTodayInTheLocalTimeZone) {
    setenv("TZ", "UTC", 1);
    tzset();
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day date{today};
    EXPECT_EQ(Calendar::currentYear(), static_cast<int>(date.year()));
}

} // namespace
} // namespace platform::foundation
