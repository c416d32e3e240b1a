/*
 * Converts an instant to the local zone's calendar time, passing its UTC offset in minutes: 5400
 * seconds become 90.
 */
#include "platform/Clock.h"

#include <time.h>

namespace platform {

LocalTime LocalTimeOf(std::chrono::system_clock::time_point instant)
{
    const time_t seconds = std::chrono::system_clock::to_time_t(instant);
    struct tm local {};
    if (!localtime_r(&seconds, &local)) {
        return LocalTime{};
    }
    return LocalTimeFromCalendar(local, static_cast<int>(local.tm_gmtoff / 60));
}

}  // namespace platform
