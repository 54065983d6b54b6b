/*
 * Each query builds a fresh ICU zone from the stored identifier, so no ICU object is kept between
 * calls.
 */
#include "platform/foundation/TimeZone.h"

#include "platform/foundation/LocaleSettings.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace plat {

namespace {
std::unique_ptr<icu::TimeZone> makeZone(const std::string& identifier) {
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier)));
}
}  // namespace

TimeZone::TimeZone(std::string identifier) : identifier_(std::move(identifier)) {}

TimeZone TimeZone::current() { return TimeZone(LocaleSettings::current().timeZoneId()); }

bool TimeZone::isKnown() const {
    auto zone = makeZone(identifier_);
    icu::UnicodeString id;
    // ICU answers an unrecognized identifier with a zone named "Etc/Unknown" rather than with
    // null.
    return zone && zone->getID(id) != icu::UnicodeString("Etc/Unknown");
}

int TimeZone::secondsFromGMT(double date) const {
    auto zone = makeZone(identifier_);
    if (!zone) return 0;
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU works in milliseconds, and false marks the date as UTC, not local time. Offsets of
    // 3600000 and 3600000 give 7200.
    zone->getOffset(date * 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return (raw + dst) / 1000;
}

}  // namespace plat
