#include "platform/Clock.h"

#include <time.h>

namespace platform {

namespace {

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
long long DaysFromCivil(int year, int month, int day)
{
    const int y = month <= 2 ? year - 1 : year;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = static_cast<int>(y - era * 400);
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

// The C runtime's local time honours TZ as the station's scripts set it and the
// system's zone otherwise, as the Linux build does. It gives no offset from
// UTC, so the offset is the local reading less the instant, both in seconds.
LocalTime LocalTimeOf(std::chrono::system_clock::time_point instant)
{
    const time_t seconds = std::chrono::system_clock::to_time_t(instant);
    struct tm local {};
    LocalTime out;
    if (localtime_s(&local, &seconds) != 0) {
        return out;
    }
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    const long long localSeconds = DaysFromCivil(out.year, out.month, out.day) * 86400 + out.hour * 3600LL +
                                   out.minute * 60LL + local.tm_sec;
    out.offsetMinutes = static_cast<int>((localSeconds - static_cast<long long>(seconds)) / 60);
    return out;
}

}  // namespace platform
