#include "platform/foundation/Calendar.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace platform::foundation {
namespace {

using namespace std::chrono;

// The process's time zone for one test, restored afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* before = std::getenv("TZ")) {
            previous_ = before;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        previous_.empty() ? unsetenv("TZ") : setenv("TZ", previous_.c_str(), 1);
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::string previous_;
};

// 23:30 UTC on New Year's Eve: still the old year in UTC and west of it, the new one east of it.
TEST(Calendar, YearIsTheOneOnTheLocalWallClockAtTheTurnOfTheYear) {
    const system_clock::time_point newYearsEve = sys_days{2025y / December / 31} + 23h + 30min;
    const struct {
        const char* zone;
        int year;
    } cases[] = {{"UTC0", 2025}, {"CET-1", 2026}, {"EST5", 2025}, {"JST-9", 2026}};
    for (const auto& c : cases) {
        TimeZone zone(c.zone);
        EXPECT_EQ(Calendar::yearOf(newYearsEve), c.year) << c.zone;
    }
}

TEST(Calendar, CurrentYearIsTheYearOfNow) {
    TimeZone zone("UTC0");
    const year_month_day today{floor<days>(system_clock::now())};
    EXPECT_EQ(Calendar::currentYear(), static_cast<int>(today.year()));
}

} // namespace
} // namespace platform::foundation
