// The API server table: every listed name, the name left out, and the forms that are not listed.
#include "BrandsTestEnv.h"

#include "sdk/Scheduler/Domain.h"

#include <gtest/gtest.h>
#include <vemo/VemoMobError.h>

namespace vemo {
namespace {

using testing_brands::BrandsTestEnv;

TEST(DomainTable, ShapeOfTheTable) {
    ASSERT_EQ(Domain::domainDict.size(), 22u);
    int france = 0, world = 0, withPath = 0;
    // Each address must map to one of the two files, so the counts below add up to the table size:
    // 15 + 7 = 22.
    for (const auto& [key, value] : Domain::domainDict) {
        // `rfind` with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(key.rfind("https://", 0), 0u) << key;
        EXPECT_NE(key.back(), '/') << key;
        // The scheme takes 8 characters, so the host begins at index 8. Without a later slash
        // `find` returns `npos`, the length becomes huge, and `substr` cuts it at the end of the
        // key.
        const auto host = key.substr(8, key.find('/', 8) - 8);
        EXPECT_EQ(host.find(':'), std::string::npos) << key;  // no port
        // The suffix is 12 characters long. The size test comes first so that the subtraction
        // cannot wrap around, and it also demands something in front of the suffix.
        EXPECT_TRUE(host.size() > 12 && host.substr(host.size() - 12) == ".example.com") << key;
        if (key.find('/', 8) != std::string::npos) {
            EXPECT_EQ(key.substr(key.find('/', 8)), "/api-payment") << key;
            ++withPath;
        }
        if (value == Domain::kPlatformFranceUrl)
            ++france;
        else if (value == Domain::kPlatformWorldUrl)
            ++world;
        else
            ADD_FAILURE() << key << " -> " << value;
    }
    EXPECT_EQ(france, 15);
    EXPECT_EQ(world, 7);
    EXPECT_EQ(withPath, 3);
    EXPECT_EQ(Domain::kPlatformFranceUrl.rfind("https://", 0), 0u);
    EXPECT_NE(Domain::kPlatformFranceUrl.find(".example.com/static/commons/brandchoice/typeCarte-tree.json"),
              std::string::npos);
    EXPECT_NE(Domain::kPlatformWorldUrl.find(".example.com/static/commons-br/brandchoice/typeCarte-tree.json"),
              std::string::npos);
}

TEST(DomainTable, EveryListedNameGivesItsFileWithoutEvents) {
    BrandsTestEnv env;
    // No server name at all is valid and selects the France file; an empty string, tested below,
    // is an error.
    EXPECT_EQ(Domain::getPlatformUrlByAPIServerName(std::nullopt), Domain::kPlatformFranceUrl);
    for (const auto& [key, value] : Domain::domainDict) EXPECT_EQ(Domain::getPlatformUrlByAPIServerName(key), value);
    EXPECT_TRUE(env.events().empty());
}

TEST(DomainTable, UnlistedFormsThrowMob011AfterTheEvent) {
    BrandsTestEnv env;
    std::vector<std::string> unlisted = {"", "https://api.example.com", "api.fr.vemo-payments.example.com"};
    // Each listed key is varied by a trailing slash, upper case and a leading space, and a key
    // with a path also loses that path. None may be accepted, so the lookup has to compare names
    // without normalising them.
    for (const auto& [key, value] : Domain::domainDict) {
        unlisted.push_back(key + "/");
        std::string upper = key;
        // `toupper` is undefined for negative values, hence the cast to `unsigned char` first.
        for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        unlisted.push_back(upper);
        unlisted.push_back(" " + key);
        if (auto path = key.find("/api-payment"); path != std::string::npos) unlisted.push_back(key.substr(0, path));
    }
    for (const auto& name : unlisted) {
        // Events pile up in the one environment, so each name is checked against the count taken
        // just before its call.
        const auto before = env.events().size();
        try {
            Domain::getPlatformUrlByAPIServerName(name);
            ADD_FAILURE() << "no error for '" << name << "'";
        } catch (const VemoMobError& error) {
            EXPECT_EQ(error.errorCode(), "MOB_011");
            EXPECT_EQ(error.errorMessage(), "Unknown API Server Name");
            EXPECT_TRUE(error.isTechnicalError());
        }
        const auto events = env.events();
        ASSERT_EQ(events.size(), before + 1) << name;
        EXPECT_EQ(events.back().logger, "Domain");
        EXPECT_EQ(events.back().message, "Unknown domain.");
        EXPECT_EQ(events.back().level, 1);
        // The rejected name travels in the extras unchanged, while the message stays the same for
        // every name.
        EXPECT_EQ(events.back().extras, (std::map<std::string, std::string>{{"Unknown domain", name}}));
    }
}

}  // namespace
}  // namespace vemo
