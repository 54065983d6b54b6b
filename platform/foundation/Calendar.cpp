#include "platform/foundation/Calendar.h"

#include "platform/foundation/LocaleSettings.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace plat {

namespace {
std::unique_ptr<icu::Calendar> makeCalendar(const std::string& identifier, const TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale(("en_US@calendar=" + identifier).c_str());
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.identifier())), locale, status));
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}
}  // namespace

Calendar::Calendar(std::string identifier, TimeZone zone)
    : identifier_(std::move(identifier)), zone_(std::move(zone)) {}

Calendar Calendar::gregorian(TimeZone zone) { return Calendar("gregorian", std::move(zone)); }

Calendar Calendar::current() { return Calendar(LocaleSettings::current().calendarIdentifier(), TimeZone::current()); }

Calendar Calendar::named(std::string identifier, TimeZone zone) {
    return Calendar(std::move(identifier), std::move(zone));
}

namespace {
// One calendar field of a date; nullopt when ICU cannot give it.
std::optional<int32_t> calendarField(const std::string& identifier, const TimeZone& zone, double date,
                                     UCalendarDateFields field) {
    auto calendar = makeCalendar(identifier, zone);
    if (!calendar) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(date * 1000.0, status);
    int32_t value = calendar->get(field, status);
    if (U_FAILURE(status)) return std::nullopt;
    return value;
}
}  // namespace

int Calendar::year(double date) const { return calendarField(identifier_, zone_, date, UCAL_YEAR).value_or(0); }

int Calendar::month(double date) const {
    auto month = calendarField(identifier_, zone_, date, UCAL_MONTH);  // ICU months count from 0
    return month ? *month + 1 : 0;
}

std::optional<int> Calendar::wholeDaysBetween(double from, double to) const {
    if (!std::isfinite(from) || !std::isfinite(to)) return std::nullopt;
    auto calendar = makeCalendar(identifier_, zone_);
    if (!calendar) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(from * 1000.0, status);
    // fieldDifference moves the calendar towards `to` by whole days and counts them; a partial
    // day at the end is dropped, and a day is a calendar day whatever its length in hours.
    int32_t days = calendar->fieldDifference(to * 1000.0, UCAL_DATE, status);
    if (U_FAILURE(status)) return std::nullopt;
    return days;
}

}  // namespace plat
