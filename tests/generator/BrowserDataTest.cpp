// Browser data of every payment request.
#include "platform/foundation/Json.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Screen.h"
#include "sdk/Engine/PaymentForm/Generator/BrowserData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemo {
namespace {

// The code is the part before the first hyphen, in lower case: "zh-Hans-CN" gives "zh" and "EN"
// gives "en". An empty list falls back to "en".
TEST(BrowserData, LanguageIsTheFirstPreferredLanguagesCode) {
    struct Case {
        std::vector<std::string> languages;
        const char* language;
    };
    const std::vector<Case> cases = {
        {{"pt-BR", "en"}, "pt"}, {{"EN"}, "en"}, {{"de"}, "de"}, {{"zh-Hans-CN"}, "zh"}, {{}, "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserData::make(c.languages, 0, {1, 1}, "").at("language"), plat::Any(c.language)) << c.language;
}

// Seconds are divided by 60 and rounded toward zero: 19800 gives 330, and -59 gives 0 where
// rounding down would give -1.
TEST(BrowserData, TimeZoneOffsetInMinutesEastTruncated) {
    struct Case {
        int seconds;
        int minutes;
    };
    for (const Case& c : std::vector<Case>{{19800, 330}, {-12600, -210}, {3600, 60}, {-18000, -300}, {-59, 0}})
        EXPECT_EQ(BrowserData::make({"en"}, c.seconds, {1, 1}, "").at("timeZoneOffset"), plat::Any(c.minutes));
}

// Compares the exact text, so the value kinds count: the colour depth is a string, the screen
// sizes keep a decimal part, and the offset is a whole number. Keys come out sorted and slashes
// escaped.
TEST(BrowserData, JsonSentHasNineMembersOfTheirKinds) {
    auto json = plat::writeJsonString(plat::Any(BrowserData::make({"fr-FR"}, 3600, {320, 480}, "Agent/1")));
    ASSERT_TRUE(json);
    EXPECT_EQ(*json,
              "{\"acceptHeader\":\"application\\/json\",\"colorDepth\":\"32\",\"deviceType\":\"BROWSER\","
              "\"javaEnabled\":true,\"language\":\"fr\",\"screenHeight\":480.0,\"screenWidth\":320.0,"
              "\"timeZoneOffset\":60,\"userAgent\":\"Agent\\/1\"}");
}

TEST(BrowserData, CurrentFollowsDaylightSavingAndFallsBackToTheMainScreen) {
    plat::TestEnv env;
    env.locale().setTimeZoneId("Europe/Paris");
    env.locale().setPreferredLanguages({"es-ES"});
    plat::ui::Screen::main().setBounds({{0, 0}, {390, 844}});
    // Without a view size, the main screen's 390 by 844 is reported. The offset of 60 relies on
    // the clock of a new TestEnv standing in Paris winter time.
    auto winter = BrowserData::current(std::nullopt, "");
    EXPECT_EQ(winter.at("timeZoneOffset"), plat::Any(60));
    EXPECT_EQ(winter.at("screenWidth"), plat::Any(390.0));
    EXPECT_EQ(winter.at("screenHeight"), plat::Any(844.0));
    EXPECT_EQ(winter.at("language"), plat::Any("es"));
    env.clock().set(1783000000.0);  // July 2026
    // The clock has moved into summer time, so the same zone now gives 120 minutes. The size
    // passed in wins over the screen's 390.
    auto summer = BrowserData::current(plat::ui::Size{300, 500}, "UA");
    EXPECT_EQ(summer.at("timeZoneOffset"), plat::Any(120));
    EXPECT_EQ(summer.at("screenWidth"), plat::Any(300.0));
    EXPECT_EQ(summer.at("userAgent"), plat::Any("UA"));
}

}  // namespace
}  // namespace vemo
