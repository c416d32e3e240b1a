// The wall clock as the station reads it: the local date and time of an
// instant, with how far the local zone is from UTC then.
#pragma once

#include <chrono>
#include <ctime>

namespace platform {

struct LocalTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int offsetMinutes = 0;  // east of UTC; the zone's rule at that instant, summer time included
};

// The local time of `instant` in the process's time zone (TZ, else the system's).
LocalTime LocalTimeOf(std::chrono::system_clock::time_point instant);

// The local time the C runtime broke down, `offsetMinutes` east of UTC, for
// each platform's LocalTimeOf.
LocalTime LocalTimeFromCalendar(const std::tm& local, int offsetMinutes);

}  // namespace platform
