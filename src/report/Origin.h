// When, where and by which program a session's results were made, as the
// report and the JUnit file both say it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace report {

struct Origin {
    std::optional<std::string> id;  // --id: the panel's serial or the station's run id
    std::string started;            // ISO 8601 local time with its UTC offset
    std::string ended;
    std::string host;
    std::string programName = "touchtest";
    std::string programVersion;
};

// "2026-12-30T18:05:12+01:00": the local time with its offset from UTC.
std::string IsoTime(const platform::LocalTime& time);
// The date and time of an ISO time without its zone ("2026-12-30T18:05:12"),
// as JUnit's timestamp is read; empty for a text that is no such time.
std::string TimeWithoutZone(std::string_view iso);
// The zone of an ISO time ("+01:00"); empty for a text that is no such time.
std::string ZoneOf(std::string_view iso);

}  // namespace report
