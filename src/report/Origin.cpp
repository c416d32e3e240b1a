/*
 * Formats a local time as ISO 8601 text and splits such text back into date-time and zone, with
 * one shape check deciding for both halves.
 */
#include "report/Origin.h"

#include <cstdio>
#include <cstdlib>

namespace report {

namespace {

// "YYYY-MM-DDTHH:MM:SS" and then "+HH:MM" or "-HH:MM".
constexpr std::size_t kDateTimeLength = 19;
constexpr std::size_t kIsoLength = kDateTimeLength + 6;

bool LooksIso(std::string_view iso)
{
    if (iso.size() != kIsoLength || (iso[kDateTimeLength] != '+' && iso[kDateTimeLength] != '-')) {
        return false;
    }
    constexpr std::string_view kShape = "0000-00-00T00:00:00+00:00";
    for (std::size_t i = 0; i < kIsoLength; ++i) {
        const bool digit = iso[i] >= '0' && iso[i] <= '9';
        // Digits must stand exactly where the shape has a 0, and the other characters must match
        // it, except the sign, checked above. Ranges are not tested.
        if ((kShape[i] == '0') != digit || (!digit && i != kDateTimeLength && iso[i] != kShape[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string IsoTime(const platform::LocalTime& time)
{
    // The sign is written separately, since -30 / 60 is 0 and would lose it: -30 becomes "-00:30".
    const int offset = std::abs(time.offsetMinutes);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.year, time.month, time.day,
                  time.hour, time.minute, time.second, time.offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

std::string TimeWithoutZone(std::string_view iso)
{
    return LooksIso(iso) ? std::string(iso.substr(0, kDateTimeLength)) : std::string();
}

std::string ZoneOf(std::string_view iso)
{
    return LooksIso(iso) ? std::string(iso.substr(kDateTimeLength)) : std::string();
}

}  // namespace report
