// Detection over small hand-written trees: the walk's dead ends, the DNA filter and its ordering,
// and files whose "values" or leaves are out of shape.
#include "BrandsTestEnv.h"

#include "platform/foundation/Json.h"
#include "sdk/Engine/PaymentForm/Detector/BinRangeFileBrandDetector.h"
#include "sdk/Engine/PaymentForm/Detector/RegexBrandDetector.h"
#include "sdk/Model/Brand.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

using Names = std::vector<std::string>;

// Leaves 497 -> 12 (CB|VISA) and 45 -> 3 (VISA).
const char* const kIllustration = R"({
  "ranges": {"4": {"9": {"7": {"t": 12}}, "5": {"t": 3}}},
  "values": {"12": "CB|VISA", "3": "VISA"}
})";

BinRangeFileBrandDetector detectorFor(std::string_view json) {
    auto tree = BinRangeTree::fromJsonText(json);
    EXPECT_TRUE(tree.has_value()) << json;
    return BinRangeFileBrandDetector(tree ? std::move(*tree) : BinRangeTree());
}

Names names(const std::vector<BrandEntry>& entries) {
    Names out;
    for (const auto& e : entries) out.push_back(e.brandName);
    return out;
}

TEST(BinRangeDetector, WalkDeadEndsGiveDefault) {
    const auto detector = detectorFor(kIllustration);
    struct Case {
        std::string number;
        Names expected;
    };
    const Case cases[] = {
        {"", {"DEFAULT"}},
        {"4", {"DEFAULT"}},
        {"49", {"DEFAULT"}},  // ends before the leaf
        {"411", {"DEFAULT"}},  // no member 1
        {"4 970", {"DEFAULT"}},  // a space finds no member
        {"4a97", {"DEFAULT"}},
        {"45", {"VISA"}},
        {"497", {"CB", "VISA"}},
        {"4970", {"CB", "VISA"}},
        {"4970123456789012", {"CB", "VISA"}},  // digits past the leaf play no part
        {"5555555555554444", {"DEFAULT"}},
    };
    for (const auto& c : cases) EXPECT_EQ(names(detector.detect(c.number, {})), c.expected) << "'" << c.number << "'";
    EXPECT_EQ(detector.detect("", {}).front(), Brand::kDefaultBrand);
}

TEST(BinRangeDetector, DnaListFiltersAndOrders) {
    const auto detector = detectorFor(kIllustration);
    struct Case {
        Names dna;
        Names expected;
    };
    const Case cases[] = {
        {{"VISA", "CB"}, {"VISA", "CB"}},
        {{"CB", "VISA"}, {"CB", "VISA"}},
        {{}, {"CB", "VISA"}},  // file order
        {{"MASTERCARD"}, {"CB"}},  // nothing kept: the entry's first name
        {{"AMEX", "VISA"}, {"VISA"}},
        {{"DEFAULT", "VISA", "AMEX", "CB", "MASTERCARD"}, {"VISA", "CB"}},
        {{"VISA", "CB", "VISA"}, {"VISA", "CB"}},  // first position counts
        {{"visa", "cb"}, {"CB"}},  // exact comparison
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(detector.detect("4970", c.dna)), c.expected) << testing::PrintToString(c.dna);
        EXPECT_EQ(names(detector.detect("4970", detector.prepare(c.dna))), c.expected) << testing::PrintToString(c.dna);
        EXPECT_EQ(names(detector.detect("4970", BrandFilter(c.dna))), c.expected) << testing::PrintToString(c.dna);
    }
    // Full entries come from the catalogue.
    EXPECT_EQ(detector.detect("45", {"VISA"}), std::vector<BrandEntry>{Brand::kVisaBrand});
}

TEST(BinRangeDetector, DetectIntoReusesTheCallersVector) {
    const auto detector = detectorFor(kIllustration);
    std::vector<BrandEntry> out = {Brand::kAmexBrand, Brand::kJcbBrand, Brand::kEloBrand};
    detector.detectInto("4970", {"VISA", "CB"}, out);
    EXPECT_EQ(out, (std::vector<BrandEntry>{Brand::kVisaBrand, Brand::kCarteBancaireBrand}));
    detector.detectInto("1", {}, out);
    EXPECT_EQ(out, std::vector<BrandEntry>{Brand::kDefaultBrand});
}

TEST(BinRangeDetector, LeavesAndValuesOutOfShape) {
    struct Case {
        const char* json;
        const char* number;
        Names dna;
        Names expected;
    };
    const Case cases[] = {
        // a leaf whose id "values" does not list
        {R"({"ranges": {"4": {"t": 7}}, "values": {"3": "VISA"}})", "41", {}, {"DEFAULT"}},
        // t written as a string, as a fraction, as a Bool, as null
        {R"({"ranges": {"4": {"t": "3"}}, "values": {"3": "VISA"}})", "41", {}, {"DEFAULT"}},
        {R"({"ranges": {"4": {"t": 3.5}}, "values": {"3": "VISA"}})", "41", {}, {"DEFAULT"}},
        {R"({"ranges": {"4": {"t": true}}, "values": {"1": "VISA"}})", "41", {}, {"DEFAULT"}},
        {R"({"ranges": {"4": {"t": null}}, "values": {"3": "VISA"}})", "41", {}, {"DEFAULT"}},
        // the identifier -1 stands for no brand set, whatever "values" holds
        {R"({"ranges": {"4": {"t": -1}}, "values": {"-1": "VISA"}})", "41", {}, {"DEFAULT"}},
        // duplicates stay; an ending separator gives an empty, unknown name
        {R"({"ranges": {"4": {"t": 3}}, "values": {"3": "VISA|VISA"}})", "41", {}, {"VISA", "VISA"}},
        {R"({"ranges": {"4": {"t": 3}}, "values": {"3": "VISA|"}})", "41", {}, {"VISA", "DEFAULT"}},
        {R"({"ranges": {"4": {"t": 3}}, "values": {"3": "VISA|"}})", "41", {"VISA"}, {"VISA"}},
        {R"({"ranges": {"4": {"t": 3}}, "values": {"3": ""}})", "41", {}, {"DEFAULT"}},
        // a name the catalogue does not list becomes DEFAULT in its place
        {R"({"ranges": {"4": {"t": 3}}, "values": {"3": "MIR|VISA"}})", "41", {}, {"DEFAULT", "VISA"}},
        // ... and, when the DNA list holds it, sorts at the position of "DEFAULT" or last
        {R"({"ranges": {"4": {"t": 3}}, "values": {"3": "MIR|VISA"}})", "41", {"MIR", "VISA"}, {"VISA", "DEFAULT"}},
        {R"({"ranges": {"4": {"t": 3}}, "values": {"3": "VISA|MIR"}})",
         "41",
         {"MIR", "DEFAULT", "VISA"},
         {"DEFAULT", "VISA"}},
        // one value that is not a string empties the whole table
        {R"({"ranges": {"4": {"t": 3}, "5": {"t": 4}}, "values": {"3": "VISA", "4": 5}})", "41", {}, {"DEFAULT"}},
        // "values" or "ranges" missing or of another type
        {R"({"ranges": {"4": {"t": 3}}})", "41", {}, {"DEFAULT"}},
        {R"({"ranges": {"4": {"t": 3}}, "values": ["VISA"]})", "41", {}, {"DEFAULT"}},
        {R"({"ranges": [], "values": {"3": "VISA"}})", "41", {}, {"DEFAULT"}},
        {R"([{"ranges": {"4": {"t": 3}}, "values": {"3": "VISA"}}])", "41", {}, {"DEFAULT"}},
        // names longer than one digit and non-object members are never reached
        {R"({"ranges": {"41": {"t": 3}, "4": 3}, "values": {"3": "VISA"}})", "41", {}, {"DEFAULT"}},
        // a node holding "t" and digits is read as a leaf
        {R"({"ranges": {"4": {"1": {"t": 4}, "t": 3}}, "values": {"3": "VISA", "4": "JCB"}})", "41", {}, {"VISA"}},
        // other top-level members are ignored
        {R"({"version": 2, "ranges": {"4": {"t": 3}}, "values": {"3": "VISA"}})", "41", {}, {"VISA"}},
    };
    for (const auto& c : cases) {
        const auto detector = detectorFor(c.json);
        EXPECT_EQ(names(detector.detect(c.number, c.dna)), c.expected)
            << c.json << " dna " << testing::PrintToString(c.dna);
        EXPECT_EQ(names(detector.detect(c.number, detector.prepare(c.dna))), c.expected)
            << c.json << " dna " << testing::PrintToString(c.dna);
    }
}

// The keystroke path (a filter the detector prepared) gives what the plain list gives, also for
// sets with names the catalogue does not list (reported on every use, as the plain list does),
// for sets longer than a list holds inline, and for a filter another detector prepared.
TEST(BinRangeDetector, PreparedFilterGivesThePlainListsResult) {
    testing_brands::BrandsTestEnv env;
    const auto detector = detectorFor(R"({
      "ranges": {"1": {"t": 1}, "2": {"t": 2}, "3": {"t": 3}, "4": {"t": 4}, "5": {"t": 5}},
      "values": {"1": "CB|VISA", "2": "MIR|VISA", "3": "VISA|MASTERCARD|AMEX|CB|JCB|ELO", "4": "JCB", "5": "|CB"}
    })");
    const auto other = detectorFor(R"({"ranges": {"1": {"t": 1}}, "values": {"1": "AMEX|JCB"}})");
    const Names dnaLists[] = {{},
                              {"VISA", "CB"},
                              {"CB", "MIR", "DEFAULT", "VISA"},
                              {"ELO", "JCB", "CB", "AMEX", "MASTERCARD", "VISA"},
                              {"AMEX"},
                              {"MIR"},
                              {"", "JCB"}};
    for (const auto& dna : dnaLists) {
        const auto prepared = detector.prepare(dna);
        const auto preparedByOther = other.prepare(dna);
        for (const char* number : {"", "1", "2", "3", "4", "5", "6", "10"}) {
            const std::size_t eventsBefore = env.events().size();
            const auto expected = detector.detect(number, dna);
            const std::size_t reported = env.events().size() - eventsBefore;
            EXPECT_EQ(detector.detect(number, prepared), expected) << number << testing::PrintToString(dna);
            EXPECT_EQ(env.events().size() - eventsBefore, 2 * reported) << number << testing::PrintToString(dna);
            EXPECT_EQ(detector.detect(number, preparedByOther), expected) << number << testing::PrintToString(dna);
            EXPECT_EQ(other.detect(number, preparedByOther), other.detect(number, dna)) << number;
        }
    }
    EXPECT_EQ(names(detector.detect("3", Names{})), (Names{"VISA", "MASTERCARD", "AMEX", "CB", "JCB", "ELO"}));
    EXPECT_EQ(names(detector.detect("2", detector.prepare({"MIR", "VISA"}))), (Names{"VISA", "DEFAULT"}));
    ASSERT_FALSE(env.events().empty());
    EXPECT_EQ(env.events().back().message, "Brand not recognized by SDK:MIR");
}

TEST(BinRangeDetector, BrandListReadsLikeAVectorOfEntries) {
    BrandList list;
    EXPECT_TRUE(list.empty());
    std::vector<BrandEntry> expected;
    for (const auto* entry : {&Brand::kVisaBrand, &Brand::kCarteBancaireBrand, &Brand::kAmexBrand, &Brand::kJcbBrand,
                              &Brand::kEloBrand, &Brand::kMastercardBrand}) {
        list.push_back(*entry);
        expected.push_back(*entry);
        EXPECT_EQ(list, expected);
        EXPECT_EQ(list.back(), *entry);
    }
    const BrandList copy = list;  // past the inline room
    EXPECT_EQ(copy.toVector(), expected);
    EXPECT_EQ(copy[4], Brand::kEloBrand);
    EXPECT_EQ(copy.end() - copy.begin(), 6);

    // Written into a vector: the entries in order, whatever the vector held.
    std::vector<BrandEntry> out = {BrandEntry{3, "VISA", "other"}, Brand::kCarteBancaireBrand};
    copy.copyInto(out);
    EXPECT_EQ(out, expected);
    const BrandList one = {&Brand::kDefaultBrand};
    one.copyInto(out);
    EXPECT_EQ(out, std::vector<BrandEntry>{Brand::kDefaultBrand});

    list.clear();
    list.push_back(Brand::kAmexBrand);
    EXPECT_EQ(list, BrandList({&Brand::kAmexBrand}));
    EXPECT_NE(list, copy);
}

// The text is read in one pass without a parsed copy; it must build exactly the tree that the
// parsed file builds, repeated members (the last one counts), odd leaves and deep files included.
TEST(BinRangeDetector, TextReadInOnePassBuildsTheTreeOfTheParsedFile) {
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    std::string nested = R"({"ranges": )";
    for (int i = 0; i < 20; ++i) nested += R"({"7": )";
    nested += R"({"t": 3})" + std::string(20, '}') + R"(, "values": {"3": "VISA"}})";
    const std::string texts[] = {
        kIllustration,
        R"({"ranges": {"4": {"t": 1}, "4": {"5": {"t": 2}}}, "values": {"1": "VISA", "2": "AMEX"}})",
        R"({"ranges": {"4": {"5": {"t": 2}}, "4": 9}, "values": {"2": "AMEX"}})",
        R"({"ranges": {"4": {"t": 1}}, "ranges": 7, "values": {"1": "VISA"}})",
        R"({"ranges": 7, "ranges": {"4": {"t": 1}}, "values": {"1": "VISA"}})",
        R"({"ranges": {"4": {"t": 1}}, "values": {"1": "VISA"}, "values": {"1": "JCB"}})",
        R"({"ranges": {"4": {"t": 1}}, "values": {"1": 5, "1": "VISA"}})",
        R"({"ranges": {"4": {"t": 1}}, "values": {"1": "VISA", "1": 5}})",
        R"({"ranges": {"4": {"t": 1}}, "values": {"1": "VISA"}, "values": []})",
        R"({"ranges": {"4": {"t": 1, "t": "x"}, "5": {"t": "x", "t": 2}}, "values": {"1": "VISA", "2": "AMEX"}})",
        R"({"ranges": {"4": {"1": {"t": 4}, "t": 3}, "5": {"t": {"1": {"t": 4}}}}, "values": {"3": "VISA", "4": "JCB"}})",
        R"({"ranges": {"4": {"t": 9223372036854775807}, "5": {"t": 9223372036854775808}, "6": {"t": 2.0}},)"
        R"( "values": {"9223372036854775807": "VISA", "2": "AMEX"}})",
        R"({"ranges": {"t": 1, "4": {}, "5": {"x": {"t": 1}}, "6": [{"t": 1}]}, "values": {"1": "VISA"}})",
        R"({"values": {"1": "VISA"}, "ranges": {"9": {"t": 1}, "0": {"t": 1}, "1": {"2": {"t": 1}}}})",
        R"({"x": {"ranges": {"4": {"t": 1}}}, "ranges": {"4": {"t": 1}}, "values": {"1": "VISA"}})",
        "\xEF\xBB\xBF"
        R"({"ranges": {"4": {"t": 1}}, "values": {"1": "VISA"}})",
        R"([{"ranges": {"4": {"t": 1}}, "values": {"1": "VISA"}}])",
        nested,
        deep,
        R"({"ranges": {"4": {"t": 1}}, "values": {"1": "VISA"}} x)",
        R"({"ranges": {"4": {"t": 1}}, "values": {"1": "V)"
        "\xC3"
        R"("}})",
    };
    const std::string numbers[] = {"4", "41", "45", "451", "5", "51", "6", "7", std::string(21, '7'), "9", "0", "12"};
    for (const auto& text : texts) {
        const auto oneRead = BinRangeTree::fromJsonText(text);
        const auto parsed = plat::parseJson(text);
        ASSERT_EQ(oneRead.has_value(), parsed.has_value()) << text;
        if (!parsed) continue;
        const auto fromParsed = BinRangeTree::fromJson(*parsed);
        EXPECT_EQ(oneRead->nodeCount(), fromParsed.nodeCount()) << text;
        ASSERT_EQ(oneRead->brandSetCount(), fromParsed.brandSetCount()) << text;
        for (std::size_t i = 0; i < fromParsed.brandSetCount(); ++i)
            EXPECT_EQ(oneRead->brandSet(static_cast<int>(i)).names, fromParsed.brandSet(static_cast<int>(i)).names);
        for (const auto& number : numbers)
            EXPECT_EQ(oneRead->lookup(number), fromParsed.lookup(number)) << text << " " << number;
    }
}

TEST(BinRangeDetector, TextThatIsNotJsonIsRejected) {
    for (const char* text : {"", "not json", "42", "\"VISA\"", "{\"ranges\": {", "\xff\xfe{}"})
        EXPECT_FALSE(BinRangeTree::fromJsonText(text).has_value()) << text;
    EXPECT_TRUE(BinRangeTree::fromJsonText("[]").has_value());
    EXPECT_TRUE(BinRangeTree::fromJsonText("{}").has_value());
}

TEST(BinRangeDetector, EmptyTreeGivesDefaultForEveryNumber) {
    const BinRangeFileBrandDetector detector{BinRangeTree()};
    EXPECT_EQ(detector.detect("4970123456789012", {"VISA"}), std::vector<BrandEntry>{Brand::kDefaultBrand});
    EXPECT_EQ(detector.tree().brandSetCount(), 0u);
}

// The detector that needs no file: ten prefix patterns in a fixed order, one brand always.
TEST(BinRangeDetector, PrefixPatternsGiveOneBrandWithoutAFile) {
    struct Case {
        const char* number;
        Names dnaBrands;
        const char* brand;
    };
    const Case cases[] = {
        {"", {}, "DEFAULT"},
        {"4917300800000000", {}, "VISA_ELECTRON"},  // before VISA's 4
        {"4175001234567890", {}, "VISA_ELECTRON"},
        {"4175011234567890", {}, "VISA"},
        {"4111111111111111", {}, "VISA"},
        {"4", {}, "VISA"},
        {"4abc", {}, "VISA"},  // only the prefix is read
        {" 4111111111111111", {}, "DEFAULT"},  // a leading space
        {"6703000000000000", {}, "BANCONTACT"},  // before MAESTRO's 67
        {"6759000000000000", {}, "MAESTRO"},
        {"6220000000000000", {}, "MAESTRO"},  // before DISCOVER's 622 window
        {"5019000000000000", {}, "DEFAULT"},
        {"5500000000000000", {}, "MASTERCARD"},
        {"2221000000000000", {}, "MASTERCARD"},
        {"2800000000000000", {}, "DEFAULT"},
        {"3056000000000000", {}, "DINERS_BLANCHE"},
        {"3096000000000000", {}, "DINERS"},
        {"3600000000000000", {}, "DINERS"},
        {"3400000000000000", {}, "AMEX"},
        {"3700000000000000", {}, "AMEX"},
        {"3530000000000000", {}, "JCB"},
        {"6221250000000000", {}, "DEFAULT"},  // the 622126-622925 window, both ends and outside
        {"6221260000000000", {}, "DISCOVER"},
        {"6229250000000000", {}, "DISCOVER"},
        {"6229260000000000", {}, "DEFAULT"},
        {"6011000000000000", {}, "DISCOVER"},
        {"6500000000000000", {}, "DISCOVER"},
        {"4111111111111111", {"MASTERCARD", "CB"}, "VISA"},  // the DNA list is not read
        {"9999999999999999", {"VISA"}, "DEFAULT"},
    };
    const RegexBrandDetector detector;
    const BrandDetectorProtocol& protocol = detector;
    for (const auto& c : cases) {
        EXPECT_EQ(names(detector.detect(c.number, c.dnaBrands)), Names{c.brand}) << "[" << c.number << "]";
        EXPECT_EQ(names(protocol.detect(c.number, c.dnaBrands)), Names{c.brand}) << "[" << c.number << "]";
    }
}

}  // namespace
}  // namespace vemo
