/*
 * Tests how locale settings reach number formatting. A settings object goes into a plat::Env that
 * is installed for each test, and the static plat::Locale calls and newly made formatters then
 * read from it. The fixture keeps its own pointer to that object, so a test can change the
 * settings after installation and see the effect. Host settings are tested apart from this, by
 * changing environment variables and checking what LocaleSettings derives from them. Both the
 * installed environment and the variables belong to the whole process, so both are put back
 * afterwards.
 */
#include "platform/foundation/Env.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/LocaleSettings.h"
#include "platform/foundation/NumberFormatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment {
public:
    void set(const char* name, const char* value) {
        // Only the first change of a name saves its value. One test sets LC_ALL three times, and
        // saving each time would end by restoring "C" instead of what was there before the test.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The text is copied at once, because a later setenv may invalidate the pointer getenv
            // returned. An empty optional records that the variable was unset, which is not the
            // same as set to an empty text.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class LocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first language and the identifier name different locales, so mixing up the two would
        // show in the checks.
        settings_ = std::make_shared<plat::LocaleSettings>(std::vector<std::string>{"fr-CA", "en"}, "en_US", "UTC");
        auto env = std::make_shared<plat::Env>();
        env->locale = settings_;
        // install returns the environment it replaces, which TearDown needs to put back.
        previous_ = plat::Env::install(env);
    }
    void TearDown() override { plat::Env::install(previous_); }

    // The formatter set up for an amount with `digits` decimals, as the currency display does.
    static std::string amount(double value, int digits, const std::string& locale) {
        plat::NumberFormatter formatter;
        formatter.setUsesGrouping(true);
        formatter.setStyleDecimal();
        formatter.setMaximumFractionDigits(digits);
        // With minimum and maximum equal, the number of decimals is fixed: 12 with three digits
        // gives 12.000, and 0.125 with two is rounded to 0.12.
        formatter.setMinimumFractionDigits(digits);
        formatter.setCurrencySymbol("");
        formatter.setLocale(locale);
        return formatter.string(value);
    }

    std::shared_ptr<plat::LocaleSettings> settings_;
    std::shared_ptr<plat::Env> previous_;
};

TEST_F(LocaleTest, SettingsAreInjected) {
    EXPECT_EQ(plat::Locale::preferredLanguages(), (std::vector<std::string>{"fr-CA", "en"}));
    EXPECT_EQ(plat::Locale::currentIdentifier(), "en_US");
    // The change is made on the fixture's pointer and read through plat::Locale, so this fails if
    // Locale keeps a copy of the settings.
    settings_->setPreferredLanguages({});
    EXPECT_TRUE(plat::Locale::preferredLanguages().empty());
    settings_->setCurrentIdentifier("de_CH");
    EXPECT_EQ(plat::Locale::currentIdentifier(), "de_CH");
    EXPECT_EQ(settings_->timeZoneId(), "UTC");
    EXPECT_EQ(settings_->calendarIdentifier(), "gregorian");
}

TEST_F(LocaleTest, HostSettingsMapToLanguageTags) {
    // The encoding after the dot and the modifier after the @ are dropped, and the underscore
    // becomes a hyphen. C and POSIX name no language, so their tag is empty.
    const std::pair<const char*, const char*> tags[] = {
        {"fr_CA.UTF-8", "fr-CA"},
        {"de_DE@euro", "de-DE"},
        {"es_419", "es-419"},
        {"en", "en"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
    };
    for (auto [posix, tag] : tags) EXPECT_EQ(plat::LocaleSettings::languageTagFromPosix(posix), tag) << posix;

    ScopedEnvironment environment;
    // The list is split at the colons and a repeated entry keeps its first place, so the second fr
    // vanishes. The German LANG adds nothing while LANGUAGE is set.
    environment.set("LANGUAGE", "fr_CA:fr:en_GB:fr");
    // These are cleared so that values from the machine running the test cannot decide the
    // results.
    environment.set("LC_ALL", nullptr);
    environment.set("LC_MESSAGES", nullptr);
    environment.set("LC_NUMERIC", nullptr);
    environment.set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(plat::LocaleSettings::hostPreferredLanguages(), (std::vector<std::string>{"fr-CA", "fr", "en-GB"}));
    EXPECT_EQ(plat::LocaleSettings::hostCurrentIdentifier(), "de_DE");
    environment.set("LANGUAGE", nullptr);
    EXPECT_EQ(plat::LocaleSettings::hostPreferredLanguages(), (std::vector<std::string>{"de-DE"}));
    // LC_ALL outranks LANG, which still holds de_DE.UTF-8 here.
    environment.set("LC_ALL", "C");
    EXPECT_TRUE(plat::LocaleSettings::hostPreferredLanguages().empty());
    EXPECT_EQ(plat::LocaleSettings::hostCurrentIdentifier(), "en_US_POSIX");
    environment.set("TZ", "Asia/Tokyo");
    EXPECT_EQ(plat::LocaleSettings::hostTimeZoneId(), "Asia/Tokyo");

    // Nothing set: the host is read at every call.
    plat::LocaleSettings host;
    // LC_ALL changes after `host` was made. An instance that had read it at construction would
    // still answer en_US_POSIX.
    environment.set("LC_ALL", "it_IT.UTF-8");
    EXPECT_EQ(host.preferredLanguages(), (std::vector<std::string>{"it-IT"}));
    EXPECT_EQ(host.currentIdentifier(), "it_IT");
    EXPECT_EQ(host.timeZoneId(), "Asia/Tokyo");
}

TEST_F(LocaleTest, NumbersUseTheLocaleSeparators) {
    for (std::string locale : {"en_US", "fr_FR", "de_DE", "de_CH", "hi_IN", "ar_EG", "fr-CA"}) {
        SCOPED_TRACE(locale);
        const std::string decimal = plat::NumberFormatter::decimalSeparator(locale);
        const std::string group = plat::NumberFormatter::groupingSeparator(locale);
        // A failed ASSERT leaves the whole test, so the remaining locales are not tried either.
        ASSERT_FALSE(decimal.empty());
        ASSERT_FALSE(group.empty());
        EXPECT_NE(decimal, group);
        // Half-even rounding at the last decimal (0.125 and 0.375 are exact in binary).
        EXPECT_EQ(amount(0.125, 2, locale), amount(0.12, 2, locale));
        // The ties go in opposite directions, 0.125 down to 0.12 and 0.375 up to 0.38, so neither
        // plain truncation nor rounding halves up would pass both.
        EXPECT_EQ(amount(0.375, 2, locale), amount(0.38, 2, locale));
        EXPECT_EQ(amount(2.5, 0, locale), amount(2, 0, locale));
        EXPECT_EQ(amount(3.5, 0, locale), amount(4, 0, locale));
        if (locale.rfind("hi", 0) == 0 || locale.rfind("ar", 0) == 0) continue;  // other digits/grouping
        EXPECT_EQ(amount(1234567.5, 2, locale), "1" + group + "234" + group + "567" + decimal + "50");
        EXPECT_EQ(amount(0.125, 2, locale), "0" + decimal + "12");
        EXPECT_EQ(amount(12, 3, locale), "12" + decimal + "000");
    }
    // French groups with a narrow no-break space and uses a comma: different from English.
    EXPECT_NE(plat::NumberFormatter::groupingSeparator("fr_FR"), plat::NumberFormatter::groupingSeparator("en_US"));
    EXPECT_NE(plat::NumberFormatter::decimalSeparator("fr_FR"), plat::NumberFormatter::decimalSeparator("en_US"));
}

TEST_F(LocaleTest, FormatterSettings) {
    plat::NumberFormatter plain;  // no style: no grouping, no fraction digits
    plain.setLocale("en_US");
    EXPECT_EQ(plain.string(1234.5), "1234");  // half-even

    plat::NumberFormatter decimal;
    decimal.setStyleDecimal();
    decimal.setLocale("en_US");
    const std::string d = plat::NumberFormatter::decimalSeparator("en_US");
    const std::string g = plat::NumberFormatter::groupingSeparator("en_US");
    // The decimal style allows three decimals by default, so 1234.56789 is rounded to 1234.568.
    EXPECT_EQ(decimal.string(1234.56789), "1" + g + "234" + d + "568");
    decimal.setUsesGrouping(false);
    EXPECT_EQ(decimal.string(1234.5), "1234" + d + "5");
    decimal.setMinimumFractionDigits(5);  // raises the maximum
    EXPECT_EQ(decimal.string(1.5), "1" + d + "50000");
    decimal.setMaximumFractionDigits(1);  // lowers the minimum
    // 1.25 is another exact tie, and with one decimal it goes to the even digit 2.
    EXPECT_EQ(decimal.string(1.25), "1" + d + "2");
    EXPECT_EQ(decimal.string(-0.5), "-0" + d + "5");

    // The default locale is the current one, read when the formatter is made.
    settings_->setCurrentIdentifier("fr_FR");
    plat::NumberFormatter current;
    current.setStyleDecimal();
    // Two is below the default maximum of three, so 1234.5 is padded to two decimals, just as
    // amount() writes it.
    current.setMinimumFractionDigits(2);
    EXPECT_EQ(current.string(1234.5), amount(1234.5, 2, "fr_FR"));
    EXPECT_NE(current.string(1234.5), amount(1234.5, 2, "en_US"));
}

}  // namespace
