/*
 * Serves locale identifier, time zone, calendar and preferred languages either from values set on
 * the object or from the process environment. Three getters lock only long enough to copy out a
 * set value; with none set they release the mutex and call the matching static host reader, which
 * uses environment variables and, for the time zone, ICU. Host answers are not cached, so a
 * changed variable shows at the next call. The calendar has no host reader and falls back to a
 * constant.
 */
#include "platform/foundation/LocaleSettings.h"

#include "platform/foundation/Env.h"
#include "platform/foundation/Permanent.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>

namespace plat {

namespace {

// Folds an unset variable into an empty string, so callers treat unset and set-but-empty alike.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "fr_CA.UTF-8@euro" -> "fr_CA"; "" for C/POSIX.
std::string stripPosix(const std::string& value) {
    // Cutting before the comparison lets "C.UTF-8" be recognised as "C". With neither mark
    // present, substr gets npos and keeps the whole value.
    std::string base = value.substr(0, value.find_first_of(".@"));
    if (base == "C" || base == "POSIX") return "";
    return base;
}

}  // namespace

LocaleSettings::LocaleSettings() = default;

LocaleSettings::LocaleSettings(std::vector<std::string> preferredLanguages, std::string currentIdentifier,
                               std::string timeZoneId, std::string calendarIdentifier)
    : languages_(std::move(preferredLanguages)),
      identifier_(std::move(currentIdentifier)),
      timeZoneId_(std::move(timeZoneId)),
      calendarId_(std::move(calendarIdentifier)) {}

LocaleSettings::~LocaleSettings() = default;

LocaleSettings& LocaleSettings::current() {
    if (auto& installed = Env::current().locale) return *installed;
    static plat::Permanent<LocaleSettings> host;
    return *host;
}

std::vector<std::string> LocaleSettings::preferredLanguages() const {
    {
        std::lock_guard lock(mutex_);
        // An empty list that was set still counts as set: it is returned as it is and does not
        // turn back to the host.
        if (languages_) return *languages_;
    }
    return hostPreferredLanguages();
}

void LocaleSettings::setPreferredLanguages(std::vector<std::string> languages) {
    std::lock_guard lock(mutex_);
    languages_ = std::move(languages);
}

std::string LocaleSettings::currentIdentifier() const {
    {
        std::lock_guard lock(mutex_);
        if (identifier_) return *identifier_;
    }
    return hostCurrentIdentifier();
}

void LocaleSettings::setCurrentIdentifier(std::string identifier) {
    std::lock_guard lock(mutex_);
    identifier_ = std::move(identifier);
}

std::string LocaleSettings::timeZoneId() const {
    {
        std::lock_guard lock(mutex_);
        if (timeZoneId_) return *timeZoneId_;
    }
    return hostTimeZoneId();
}

void LocaleSettings::setTimeZoneId(std::string identifier) {
    std::lock_guard lock(mutex_);
    timeZoneId_ = std::move(identifier);
}

std::string LocaleSettings::calendarIdentifier() const {
    std::lock_guard lock(mutex_);
    return calendarId_ ? *calendarId_ : "gregorian";
}

void LocaleSettings::setCalendarIdentifier(std::string identifier) {
    std::lock_guard lock(mutex_);
    calendarId_ = std::move(identifier);
}

std::string LocaleSettings::languageTagFromPosix(const std::string& posixLocale) {
    std::string tag = stripPosix(posixLocale);
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

std::vector<std::string> LocaleSettings::hostPreferredLanguages() {
    std::vector<std::string> out;
    auto add = [&](const std::string& posix) {
        std::string tag = languageTagFromPosix(posix);
        // Drops the empty tags that "C", "POSIX" and blank entries give, and keeps the first place
        // of a repeated tag: "fr_CA:fr_CA.UTF-8:en" gives "fr-CA", "en".
        if (!tag.empty() && std::find(out.begin(), out.end(), tag) == out.end()) out.push_back(tag);
    };
    std::string list = environment("LANGUAGE");
    if (!list.empty()) {
        size_t start = 0;
        // For "fr:en" the passes start at 0 and 3, and start = 6 ends the loop. A trailing colon
        // yields one blank entry, which add drops.
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            add(list.substr(start, end - start));
            start = end + 1;
        }
    }
    if (out.empty()) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            std::string value = environment(name);
            if (!value.empty()) {
                add(value);
                // The first non-empty variable decides even when it yields no tag: LC_ALL=C with
                // LANG=fr_FR leaves the list empty.
                break;
            }
        }
    }
    return out;
}

std::string LocaleSettings::hostCurrentIdentifier() {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        std::string value = environment(name);
        if (value.empty()) continue;
        std::string base = stripPosix(value);
        return base.empty() ? "en_US_POSIX" : base;
    }
    return "en_US_POSIX";
}

std::string LocaleSettings::hostTimeZoneId() {
    std::string tz = environment("TZ");
    if (!tz.empty() && tz.front() == ':') tz.erase(0, 1);
    if (!tz.empty()) {
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(tz)));
        icu::UnicodeString id;
        // ICU answers an unknown name with a zone whose ID is "Etc/Unknown" rather than with an
        // error, so this test sends a bad TZ on to host detection. An accepted name is returned as
        // TZ spells it.
        if (zone && zone->getID(id) != icu::UnicodeString("Etc/Unknown")) return tz;
    }
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    std::string out;
    if (host) {
        icu::UnicodeString id;
        host->getID(id).toUTF8String(out);
    }
    return out.empty() ? "UTC" : out;
}

}  // namespace plat
