#include "platform/Clock.h"

#include <time.h>

namespace platform {

LocalTime LocalTimeOf(std::chrono::system_clock::time_point instant)
{
    const time_t seconds = std::chrono::system_clock::to_time_t(instant);
    struct tm local {};
    LocalTime out;
    if (!localtime_r(&seconds, &local)) {
        return out;
    }
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    // A leap second reads as the second before it, so that the text stays a valid time.
    out.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    out.offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    return out;
}

}  // namespace platform
