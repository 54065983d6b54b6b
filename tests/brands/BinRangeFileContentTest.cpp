// The shipped BIN-range file: it is exactly what the generator makes of the ranges table, and the
// detector's answers agree with the table for every entry and for a spread of other numbers.
// The shipped test cards are Luhn-valid and detected as their own brands.
#include "sdk/Engine/PaymentForm/Detector/BinRangeFileBrandDetector.h"
#include "sdk/Model/Brand.h"
#include "tools/binrange/BinRangeGenerator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <random>
#include <set>

namespace vemo {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        auto bar = text.find('|', start);
        out.push_back(text.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

std::vector<std::string> namesOf(const std::vector<BrandEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.brandName);
    return out;
}

class ShippedBinRangeFile : public testing::Test {
protected:
    void SetUp() override {
        table = readFile(std::string(VEMO_SOURCE_DIR) + "/tools/binrange/ranges.txt");
        fileText = readFile(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/BINRangeFile.json");
        entries = binrange::parseRangesTable(table);
        auto tree = BinRangeTree::fromJsonText(fileText);
        ASSERT_TRUE(tree.has_value());
        detector = std::make_unique<BinRangeFileBrandDetector>(std::move(*tree));
    }

    // What the table says of `number`: its brands, or DEFAULT.
    std::vector<std::string> expected(const std::string& number) const {
        auto brands = binrange::lookup(entries, number);
        return brands ? split(*brands) : std::vector<std::string>{"DEFAULT"};
    }

    std::string table, fileText;
    std::vector<binrange::RangeEntry> entries;
    std::unique_ptr<BinRangeFileBrandDetector> detector;
};

TEST_F(ShippedBinRangeFile, IsUpToDateWithTheRangesTable) {
    EXPECT_EQ(binrange::generateText(table), fileText)
        << "regenerate with vemo-binrange tools/binrange/ranges.txt resources/VemoPaymentSDK.bundle/BINRangeFile.json";
}

TEST_F(ShippedBinRangeFile, NamesOnlyCatalogueBrands) {
    for (const auto& e : entries)
        for (const auto& name : split(e.brands))
            EXPECT_NE(Brand::findBrand(name), nullptr) << "line " << e.line << ": " << name;
}

TEST_F(ShippedBinRangeFile, EveryTableEntryIsDetectedAtBothEndsOfItsRange) {
    ASSERT_GT(entries.size(), 50u);
    for (const auto& e : entries) {
        for (const std::string& number :
             {e.first + std::string(16 - e.first.size(), '0'), e.last + std::string(16 - e.last.size(), '9'),
              e.first + std::string(19 - e.first.size(), '5')}) {
            const auto want = expected(number);
            EXPECT_EQ(namesOf(detector->detect(number, {})), want) << "line " << e.line << " number " << number;
        }
        // The entry's own prefix alone is too short for any leaf below it, but never wrong.
        const auto shortResult = namesOf(detector->detect(e.first, {}));
        if (shortResult != std::vector<std::string>{"DEFAULT"}) {
            EXPECT_EQ(shortResult, expected(e.first));
        }
    }
}

TEST_F(ShippedBinRangeFile, AgreesWithTheTableOnManyNumbers) {
    std::mt19937_64 random(20261214);  // fixed seed: the same numbers on every run
    for (int i = 0; i < 20000; ++i) {
        std::string number = std::to_string(random() % 9000000000000000ULL + 1000000000000000ULL);
        if (i % 4 == 0) number.resize(6 + static_cast<std::size_t>(i % 13));  // shorter numbers as typed
        EXPECT_EQ(namesOf(detector->detect(number, {})), expected(number)) << number;
        if (HasFailure()) break;
    }
}

TEST_F(ShippedBinRangeFile, FilterPicksTheAcceptedBrandOfCoBadgedCards) {
    EXPECT_EQ(namesOf(detector->detect("4970123456789012", {"VISA", "CB", "DEFAULT"})),
              (std::vector<std::string>{"VISA", "CB"}));
    EXPECT_EQ(namesOf(detector->detect("4970123456789012", {"CB", "VISA", "DEFAULT"})),
              (std::vector<std::string>{"CB", "VISA"}));
    EXPECT_EQ(namesOf(detector->detect("6703123456789012", {"MAESTRO", "DEFAULT"})),
              std::vector<std::string>{"MAESTRO"});
    EXPECT_EQ(namesOf(detector->detect("4011781234567890", {"VISA", "DEFAULT"})), std::vector<std::string>{"ELO"});
}

bool luhnValid(const std::string& number) {
    int sum = 0;
    for (std::size_t i = 0; i < number.size(); ++i) {
        int digit = number[number.size() - 1 - i] - '0';
        if (i % 2 == 1) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
        sum += digit;
    }
    return !number.empty() && sum % 10 == 0;
}

TEST_F(ShippedBinRangeFile, ShippedTestCardsAreLuhnValidAndDetectedAsTheirBrands) {
    const auto file = nlohmann::json::parse(readFile(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/TestCardsFile.json"));
    std::set<std::string> statuses;
    std::size_t cards = 0;
    for (const auto& brand : file.at("cards")) {
        EXPECT_NE(Brand::findBrand(brand.at("brand").get<std::string>()), nullptr);
        for (const auto& card : brand.at("cards")) {
            const auto pan = card.at("pan").get<std::string>();
            EXPECT_TRUE(luhnValid(pan)) << pan;
            EXPECT_EQ(namesOf(detector->detect(pan, {})), card.at("brands").get<std::vector<std::string>>()) << pan;
            statuses.insert(card.at("status").get<std::string>());
            ++cards;
        }
    }
    EXPECT_GT(cards, 30u);
    EXPECT_EQ(statuses, (std::set<std::string>{"accepted", "refused", "acceptedWithStrongAuthentication",
                                               "refusedWithStrongAuthentication"}));
}

TEST(BinRangeGenerator, RejectsBadTables) {
    const char* bad[] = {
        "4\n",  // no brands
        "4x VISA\n",  // not digits
        "40-5 VISA\n",  // unequal lengths
        "45-41 VISA\n",  // first > last
        "4 VISA\n4 MASTERCARD\n",  // claimed twice
        "40-49 VISA\n45 AMEX\n45 JCB\n",
        "4 VISA| \n",  // empty name
        "4 VISA extra\n",
    };
    for (const char* table : bad) EXPECT_THROW(binrange::generateText(table), std::runtime_error) << table;
}

TEST(BinRangeGenerator, LongerPrefixesOverrideAndRangesSplit) {
    const auto entries = binrange::parseRangesTable("4 VISA\n4970-4979 CB|VISA # note\n2221-2720 MASTERCARD\n");
    BinRangeFileBrandDetector detector(*BinRangeTree::fromJsonText(binrange::generate(entries).dump()));
    struct Case {
        const char* number;
        std::vector<std::string> brands;
    };
    const Case cases[] = {
        {"4111", {"VISA"}},       {"4969", {"VISA"}},    {"4970", {"CB", "VISA"}}, {"4979", {"CB", "VISA"}},
        {"4980", {"VISA"}},       {"2220", {"DEFAULT"}}, {"2221", {"MASTERCARD"}}, {"2599", {"MASTERCARD"}},
        {"2720", {"MASTERCARD"}}, {"2721", {"DEFAULT"}}, {"5", {"DEFAULT"}},
    };
    for (const auto& c : cases) EXPECT_EQ(namesOf(detector.detect(c.number, {})), c.brands) << c.number;
    // Ten equal leaves fold into one: "4" and "22x" stay shallow.
    EXPECT_LT(detector.tree().nodeCount(), 12u);
}

}  // namespace
}  // namespace vemo
