#pragma once
// The user's language and region settings: preferred languages, the current locale identifier, the
// time zone and the calendar. Installed as `Env::locale`; `LocaleSettings::current()` falls back to
// a process-wide instance that reads the host when nothing is installed.
//
// Each value is either set (tests, the demo) or read from the host at every call:
//   preferredLanguages  LANGUAGE (colon-separated list), else LC_ALL, else LC_MESSAGES, else LANG,
//                       mapped to tags: "fr_CA.UTF-8" -> "fr-CA"; "C"/"POSIX" give nothing.
//                       May be empty (callers choose their own default, e.g. "en").
//   currentIdentifier   LC_ALL, else LC_NUMERIC, else LANG as "fr_FR" (encoding and modifier
//                       dropped); "en_US_POSIX" when none or "C"/"POSIX".
//   timeZoneId          TZ when it names a zone, else ICU's host zone detection (e.g. "Europe/Paris").
//   calendarIdentifier  "gregorian" unless set (e.g. "japanese", "buddhist").
// Tests must set every value they depend on (a test never reads the host's settings); the
// `LocaleSettings(languages, identifier, timeZoneId, calendarId)` constructor sets all four.
// Thread-safety: every member may be called from any thread.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Export.h"

namespace plat {

class PLAT_EXPORT LocaleSettings {
public:
    // Nothing set: every value comes from the host.
    LocaleSettings();
    // Everything set: nothing comes from the host.
    LocaleSettings(std::vector<std::string> preferredLanguages, std::string currentIdentifier, std::string timeZoneId,
                   std::string calendarIdentifier = "gregorian");
    virtual ~LocaleSettings();

    // Env::current().locale, else the process-wide host-reading instance.
    static LocaleSettings& current();

    std::vector<std::string> preferredLanguages() const;
    void setPreferredLanguages(std::vector<std::string> languages);

    std::string currentIdentifier() const;
    void setCurrentIdentifier(std::string identifier);

    std::string timeZoneId() const;
    void setTimeZoneId(std::string identifier);

    std::string calendarIdentifier() const;
    void setCalendarIdentifier(std::string identifier);

    // Host readings, exposed for tests of the mapping (they read the process environment).
    static std::vector<std::string> hostPreferredLanguages();
    static std::string hostCurrentIdentifier();
    static std::string hostTimeZoneId();
    // "fr_CA.UTF-8@euro" -> "fr-CA"; "" for "C", "POSIX" or an empty value.
    static std::string languageTagFromPosix(const std::string& posixLocale);

private:
    mutable std::mutex mutex_;
    std::optional<std::vector<std::string>> languages_;
    std::optional<std::string> identifier_;
    std::optional<std::string> timeZoneId_;
    std::optional<std::string> calendarId_;
};

}  // namespace plat
