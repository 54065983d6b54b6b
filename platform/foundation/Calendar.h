#pragma once
// The two calendar questions the library asks, ICU calendars underneath: which year and month a
// date falls in, and how many whole calendar days lie between two dates.
// `gregorian()` is always the Gregorian calendar (what the library should use); `current()` is the
// calendar named by `LocaleSettings::calendarIdentifier()` (e.g. "japanese": years are era years),
// with the current time zone. Value type; safe to copy and to use from any thread.
// Dates are seconds since 1970-01-01 00:00 UTC as double (the clock's `Date`).

#include "platform/foundation/Export.h"
#include "platform/foundation/TimeZone.h"

#include <optional>
#include <string>

namespace plat {

class PLAT_EXPORT Calendar {
public:
    static Calendar gregorian(TimeZone zone = TimeZone::current());
    static Calendar current();
    // A calendar by ICU identifier ("gregorian", "japanese", "buddhist", …) in `zone`.
    static Calendar named(std::string identifier, TimeZone zone = TimeZone::current());

    const std::string& identifier() const { return identifier_; }
    const TimeZone& timeZone() const { return zone_; }

    int year(double date) const;
    int month(double date) const;  // 1–12 (13 in calendars with a leap month)
    // Whole calendar days from `from` to `to` in this calendar's zone: partial days are dropped,
    // a day is a calendar day (23 or 25 hours across a daylight-saving change), negative when
    // `to` is earlier. nullopt when ICU fails.
    std::optional<int> wholeDaysBetween(double from, double to) const;

private:
    Calendar(std::string identifier, TimeZone zone);
    std::string identifier_;
    TimeZone zone_;
};

}  // namespace plat
