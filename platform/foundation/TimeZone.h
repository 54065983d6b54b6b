#pragma once
// A time zone by its identifier ("Europe/Paris"), ICU underneath; offsets include daylight saving.
// `current()` is the zone of `LocaleSettings::current().timeZoneId()`. An unknown identifier gives
// GMT (and `isKnown()` false). Value type; safe to copy and to use from any thread.
// Dates are seconds since 1970-01-01 00:00 UTC as double (the clock's `Date`).

#include <string>

#include "platform/foundation/Export.h"

namespace plat {

class PLAT_EXPORT TimeZone {
public:
    explicit TimeZone(std::string identifier);

    static TimeZone current();

    const std::string& identifier() const { return identifier_; }
    bool isKnown() const;
    // Offset from GMT at `date`, in seconds, daylight saving included.
    int secondsFromGMT(double date) const;

private:
    std::string identifier_;
};

}  // namespace plat
