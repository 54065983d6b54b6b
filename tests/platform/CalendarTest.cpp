#include "platform/foundation/Calendar.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/LocaleSettings.h"
#include "platform/foundation/TimeZone.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Instants (UTC seconds).
constexpr double kParisBeforeSpring = 1711616400;  // 2024-03-28 10:00 Paris (UTC+1)
constexpr double kParisAfterSpring = 1712217600;  // 2024-04-04 10:00 Paris (UTC+2)
constexpr double kParisBeforeFall = 1729756800;  // 2024-10-24 10:00 Paris (UTC+2)
constexpr double kParisAfterFall = 1730365200;  // 2024-10-31 10:00 Paris (UTC+1)
constexpr double kNewYearsEve = 1735687800;  // 2024-12-31 23:30 UTC
constexpr double kSummer = 1719835200;  // 2024-07-01 12:00 UTC
constexpr double kWinter = 1705320000;  // 2024-01-15 12:00 UTC

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto env = std::make_shared<plat::Env>();
        env->locale =
            std::make_shared<plat::LocaleSettings>(std::vector<std::string>{"fr-FR"}, "fr_FR", "Europe/Paris");
        previous_ = plat::Env::install(env);
    }
    void TearDown() override { plat::Env::install(previous_); }
    std::shared_ptr<plat::Env> previous_;
};

TEST_F(CalendarTest, WholeDaysAcrossDaylightSavingChanges) {
    auto paris = plat::Calendar::gregorian();
    EXPECT_EQ(paris.timeZone().identifier(), "Europe/Paris");
    struct Case {
        double from, to;
        int days;
    };
    const Case cases[] = {
        {kParisBeforeSpring, kParisAfterSpring, 7},  // 10:00 to 10:00 a week later: 7 days minus an hour
        {kParisBeforeSpring, kParisAfterSpring - 1, 6},  // one second short of the seventh day
        {kParisBeforeFall, kParisAfterFall, 7},  // 7 days plus an hour
        {kParisBeforeFall, kParisAfterFall - 3601, 6},  // exactly 7 × 24 h minus a second, still day 6
        {kParisAfterSpring, kParisBeforeSpring, -7},  // a future start gives a negative count
        {kParisBeforeSpring, kParisBeforeSpring, 0},    {kParisBeforeSpring, kParisBeforeSpring + 86399, 0},
    };
    for (auto& c : cases) EXPECT_EQ(paris.wholeDaysBetween(c.from, c.to), c.days) << c.from << " -> " << c.to;

    // The same instants in UTC: plain 24-hour days.
    auto utc = plat::Calendar::gregorian(plat::TimeZone("UTC"));
    EXPECT_EQ(utc.wholeDaysBetween(kParisBeforeSpring, kParisAfterSpring), 6);
    EXPECT_EQ(utc.wholeDaysBetween(0, std::nan("")), std::nullopt);
}

TEST_F(CalendarTest, YearAndMonthFollowTheZoneAndCalendar) {
    auto paris = plat::Calendar::gregorian();
    EXPECT_EQ(paris.year(kNewYearsEve), 2025);
    EXPECT_EQ(paris.month(kNewYearsEve), 1);
    auto utc = plat::Calendar::gregorian(plat::TimeZone("UTC"));
    EXPECT_EQ(utc.year(kNewYearsEve), 2024);
    EXPECT_EQ(utc.month(kNewYearsEve), 12);

    // The device calendar is whatever the settings name; era years differ from Gregorian ones.
    EXPECT_EQ(plat::Calendar::current().identifier(), "gregorian");
    plat::LocaleSettings::current().setCalendarIdentifier("japanese");
    EXPECT_EQ(plat::Calendar::current().identifier(), "japanese");
    EXPECT_EQ(plat::Calendar::current().year(kSummer), 6);  // Reiwa 6
    EXPECT_EQ(plat::Calendar::current().month(kSummer), 7);
    plat::LocaleSettings::current().setCalendarIdentifier("buddhist");
    EXPECT_EQ(plat::Calendar::current().year(kSummer), 2567);
    EXPECT_EQ(plat::Calendar::gregorian().year(kSummer), 2024);
}

TEST_F(CalendarTest, TimeZoneOffsetsIncludeDaylightSaving) {
    EXPECT_EQ(plat::TimeZone::current().identifier(), "Europe/Paris");
    EXPECT_EQ(plat::TimeZone::current().secondsFromGMT(kWinter), 3600);
    EXPECT_EQ(plat::TimeZone::current().secondsFromGMT(kSummer), 7200);
    EXPECT_EQ(plat::TimeZone("America/St_Johns").secondsFromGMT(kWinter), -12600);
    EXPECT_EQ(plat::TimeZone("Asia/Kolkata").secondsFromGMT(kSummer), 19800);
    plat::TimeZone unknown("Mars/Olympus");
    EXPECT_FALSE(unknown.isKnown());
    EXPECT_EQ(unknown.secondsFromGMT(kSummer), 0);
    EXPECT_TRUE(plat::TimeZone("UTC").isKnown());
}

}  // namespace
