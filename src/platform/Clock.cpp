#include "platform/Clock.h"

namespace platform {

LocalTime LocalTimeFromCalendar(const std::tm& local, int offsetMinutes)
{
    LocalTime out;
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    // A leap second reads as the second before it, so that the text stays a valid time.
    out.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    out.offsetMinutes = offsetMinutes;
    return out;
}

}  // namespace platform
