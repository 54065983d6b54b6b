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

// Reads in binary mode so that comparisons see the file's exact bytes. A file that cannot be
// opened records a non-fatal failure and gives an empty string, so the caller carries on with no
// text.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Cuts at each bar and keeps empty pieces: "VISA|" gives "VISA" and "", and an empty text gives
// one empty name. The result therefore has at least one element.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        auto bar = text.find('|', start);
        // With no bar left, npos goes in as the length and substr takes the rest. For "CB|VISA"
        // the first pass finds the bar at 2 and takes "CB"; the second starts at 3, finds none and
        // takes "VISA".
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

// Loads the table and the shipped file anew for each test and keeps both readings side by side:
// `entries` says what the answer should be, `detector` what the file gives.
class ShippedBinRangeFile : public testing::Test {
protected:
    void SetUp() override {
        table = readFile(std::string(VEMO_SOURCE_DIR) + "/tools/binrange/ranges.txt");
        fileText = readFile(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/BINRangeFile.json");
        entries = binrange::parseRangesTable(table);
        auto tree = BinRangeTree::fromJsonText(fileText);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use
        // `detector` without a null check. It also stops here, before the empty tree would be
        // dereferenced.
        ASSERT_TRUE(tree.has_value());
        detector = std::make_unique<BinRangeFileBrandDetector>(std::move(*tree));
    }

    // What the table says of `number`: its brands, or DEFAULT.
    std::vector<std::string> expected(const std::string& number) const {
        auto brands = binrange::lookup(entries, number);
        // The names keep the table's order, so comparing with this result checks the order of
        // co-badged brands as well as their presence.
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
    // The detector turns a name the catalogue lacks into DEFAULT without failing, so a misspelt
    // brand in the table has to be caught by its name here.
    for (const auto& e : entries)
        for (const auto& name : split(e.brands))
            EXPECT_NE(Brand::findBrand(name), nullptr) << "line " << e.line << ": " << name;
}

TEST_F(ShippedBinRangeFile, EveryTableEntryIsDetectedAtBothEndsOfItsRange) {
    // The loop below would pass on a table that parsed to nothing; this lower bound rules that
    // out.
    ASSERT_GT(entries.size(), 50u);
    for (const auto& e : entries) {
        // For an entry 4970-4979 these are 4970 filled with zeros to 16 digits, 4979 filled with
        // nines to 16, and 4970 filled with fives to 19. The lengths are unsigned, so a prefix
        // must not be longer than 16 digits.
        for (const std::string& number :
             {e.first + std::string(16 - e.first.size(), '0'), e.last + std::string(16 - e.last.size(), '9'),
              e.first + std::string(19 - e.first.size(), '5')}) {
            // The table is asked again instead of taking `e.brands`, because a longer prefix
            // elsewhere in the table may override this entry at the padded number.
            const auto want = expected(number);
            EXPECT_EQ(namesOf(detector->detect(number, {})), want) << "line " << e.line << " number " << number;
        }
        // The entry's own prefix alone is too short for any leaf below it, but never wrong.
        const auto shortResult = namesOf(detector->detect(e.first, {}));
        // DEFAULT is accepted because the walk may end above the leaves. If it does reach a leaf,
        // the brands must be those the table gives for the same short number.
        if (shortResult != std::vector<std::string>{"DEFAULT"}) {
            EXPECT_EQ(shortResult, expected(e.first));
        }
    }
}

TEST_F(ShippedBinRangeFile, AgreesWithTheTableOnManyNumbers) {
    std::mt19937_64 random(20261214);  // fixed seed: the same numbers on every run
    for (int i = 0; i < 20000; ++i) {
        // The remainder is below 9000000000000000, so the sum runs from 1000000000000000 to
        // 9999999999999999: 16 digits each time, with a first digit from 1 to 9.
        std::string number = std::to_string(random() % 9000000000000000ULL + 1000000000000000ULL);
        if (i % 4 == 0) number.resize(6 + static_cast<std::size_t>(i % 13));  // shorter numbers as typed
        EXPECT_EQ(namesOf(detector->detect(number, {})), expected(number)) << number;
        // Stops at the first disagreement; one wrong range could otherwise print thousands of
        // failures.
        if (HasFailure()) break;
    }
}

TEST_F(ShippedBinRangeFile, FilterPicksTheAcceptedBrandOfCoBadgedCards) {
    // The file lists CB before VISA for this number, so getting VISA first shows that the order of
    // the DNA list wins. DEFAULT in the list adds nothing to the result.
    EXPECT_EQ(namesOf(detector->detect("4970123456789012", {"VISA", "CB", "DEFAULT"})),
              (std::vector<std::string>{"VISA", "CB"}));
    EXPECT_EQ(namesOf(detector->detect("4970123456789012", {"CB", "VISA", "DEFAULT"})),
              (std::vector<std::string>{"CB", "VISA"}));
    // The range carries BANCONTACT and MAESTRO; the list accepts only the second, so the first is
    // dropped.
    EXPECT_EQ(namesOf(detector->detect("6703123456789012", {"MAESTRO", "DEFAULT"})),
              std::vector<std::string>{"MAESTRO"});
    // The range is ELO alone and the list does not hold it. With nothing kept, the entry's own
    // first name is returned, not VISA and not DEFAULT.
    EXPECT_EQ(namesOf(detector->detect("4011781234567890", {"VISA", "DEFAULT"})), std::vector<std::string>{"ELO"});
}

// Luhn check, counted from the right so that it works for any length. For "18" the 8 counts as it
// is and the 1 is doubled to 2; the sum 10 is divisible by ten, so the number is valid. The text
// must hold digits only.
bool luhnValid(const std::string& number) {
    int sum = 0;
    for (std::size_t i = 0; i < number.size(); ++i) {
        int digit = number[number.size() - 1 - i] - '0';
        // Subtracting 9 from a two-digit double equals adding its digits: 7 doubles to 14 and
        // counts as 5.
        if (i % 2 == 1) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
        sum += digit;
    }
    // An empty number has the sum 0 and would pass the division, so it is excluded by name.
    return !number.empty() && sum % 10 == 0;
}

TEST_F(ShippedBinRangeFile, ShippedTestCardsAreLuhnValidAndDetectedAsTheirBrands) {
    // Missing members or members of another type make the JSON library throw, which fails the
    // test, so the reads below need no checks of their own.
    const auto file = nlohmann::json::parse(readFile(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/TestCardsFile.json"));
    std::set<std::string> statuses;
    std::size_t cards = 0;
    for (const auto& brand : file.at("cards")) {
        EXPECT_NE(Brand::findBrand(brand.at("brand").get<std::string>()), nullptr);
        for (const auto& card : brand.at("cards")) {
            const auto pan = card.at("pan").get<std::string>();
            EXPECT_TRUE(luhnValid(pan)) << pan;
            // The card's "brands" must be in the order the detector returns without a DNA list,
            // which is file order.
            EXPECT_EQ(namesOf(detector->detect(pan, {})), card.at("brands").get<std::vector<std::string>>()) << pan;
            statuses.insert(card.at("status").get<std::string>());
            ++cards;
        }
    }
    // Guards against a file whose lists were emptied, for which the loops would check nothing.
    EXPECT_GT(cards, 30u);
    // Equality of the sets works both ways: each of the four statuses needs at least one card, and
    // a fifth status fails.
    EXPECT_EQ(statuses, (std::set<std::string>{"accepted", "refused", "acceptedWithStrongAuthentication",
                                               "refusedWithStrongAuthentication"}));
}

// Public test numbers and BINs of every brand with published ranges. Full numbers are the schemes'
// and acquirers' well-known test numbers (Luhn-valid); BINs (up to 8 digits) stand for a card of
// that range. Rows at the edges of the newer ranges show that the wide ranges leave the other
// brands' longer prefixes alone.
TEST_F(ShippedBinRangeFile, PublicTestNumbersAndBinsGiveTheirBrands) {
    struct Case {
        const char* number;
        std::vector<std::string> brands;
    };
    // Neighbouring rows pin the edges: 63737423 is HIPER while 63737424 falls back to MAESTRO, and
    // 650978 is ELO while 650979 is DISCOVER.
    const Case cases[] = {
        {"4111111111111111", {"VISA"}},
        {"4012888888881881", {"VISA"}},
        {"4917300800000000", {"VISA_ELECTRON"}},
        {"4026000000000002", {"VISA_ELECTRON"}},
        {"4970101122334455", {"CB", "VISA"}},
        {"5555555555554444", {"MASTERCARD"}},
        {"5105105105105100", {"MASTERCARD"}},
        {"2223000048400011", {"MASTERCARD"}},
        {"513100", {"CB", "MASTERCARD"}},
        {"378282246310005", {"AMEX"}},
        {"371449635398431", {"AMEX"}},
        {"30569309025904", {"DINERS_BLANCHE"}},
        {"36227206271667", {"DINERS"}},
        {"38520000023237", {"DINERS"}},
        {"6011111111111117", {"DISCOVER"}},
        {"6011000990139424", {"DISCOVER"}},
        {"6445644564456445", {"DISCOVER"}},
        {"3530111333300000", {"JCB"}},
        {"3566002020360505", {"JCB"}},
        {"180000", {"JCB"}},
        {"213100", {"JCB"}},
        {"6200000000000005", {"UNIONPAY"}},
        {"622126", {"UNIONPAY", "DISCOVER"}},
        {"810000", {"UNIONPAY"}},
        // Maestro: the classic list and the scheme's whole 50, 56-69 space.
        {"6759649826438453", {"MAESTRO"}},
        {"6799990100000000019", {"MAESTRO"}},
        {"500000", {"MAESTRO"}},
        {"560000", {"MAESTRO"}},
        {"589999", {"MAESTRO"}},
        {"601200", {"MAESTRO"}},
        {"630400", {"MAESTRO"}},
        {"690000", {"MAESTRO"}},
        {"6703444444444449", {"BANCONTACT", "MAESTRO"}},
        // Elo, 650901-650978 included; 650979 is Discover again.
        {"6362970000457013", {"ELO"}},
        {"5066991111111118", {"ELO"}},
        {"401178", {"ELO"}},
        {"509000", {"ELO"}},
        {"650921", {"ELO"}},
        {"650978", {"ELO"}},
        {"650979", {"DISCOVER"}},
        {"6062825624254001", {"HIPERCARD"}},
        {"384100", {"HIPERCARD"}},
        {"6370950000000005", {"HIPER"}},
        {"63737423", {"HIPER"}},
        {"63743358", {"HIPER"}},
        {"63737424", {"MAESTRO"}},
        {"6035227716427021", {"CABAL"}},
        {"5896570000000008", {"CABAL"}},
        {"604201", {"CABAL_DEBIT"}},
        {"604300", {"CABAL"}},
        {"5895626746595650", {"NARANJA"}},
        {"286900", {"CARNET"}},
        {"506199", {"CARNET"}},
        {"639388", {"CARNET"}},
        {"5078601870000127985", {"AURA"}},
    };
    for (const auto& c : cases) {
        std::string number = c.number;
        // Short rows are filled with zeros, so "622126" becomes 6221260000000000. Such a filled
        // number need not be Luhn-valid, hence the check only in the other branch.
        if (number.size() <= 8) {
            number.resize(16, '0');
        } else {
            EXPECT_TRUE(luhnValid(number)) << number;
        }
        EXPECT_EQ(namesOf(detector->detect(number, {})), c.brands) << c.number;
        // Asking the table as well tells the causes apart: if both lines fail the table is at
        // fault, if only the detector's fails the file or the walk is.
        EXPECT_EQ(expected(number), c.brands) << c.number;
    }
}

TEST(BinRangeGenerator, RejectsBadTables) {
    // An overlap alone is no error: 45 inside 40-49 is a longer prefix and may override it. The
    // row with AMEX and JCB is refused because 45 itself is claimed twice.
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
    // The generated JSON is written out and read back as text, so the generator is tested through
    // the same reader that loads the shipped file.
    BinRangeFileBrandDetector detector(*BinRangeTree::fromJsonText(binrange::generate(entries).dump()));
    struct Case {
        const char* number;
        std::vector<std::string> brands;
    };
    // The rows sit on both sides of each edge: 4969 and 4970, 4979 and 4980, 2220 and 2221, 2720
    // and 2721.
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
