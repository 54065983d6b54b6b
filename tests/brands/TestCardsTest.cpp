// The test-card file reader, its models, the test-card detector with its filter, and the factory.
#include "BrandsTestEnv.h"

#include "sdk/Engine/PaymentForm/Detector/BinRangeFileBrandDetector.h"
#include "sdk/Engine/PaymentForm/Detector/BrandDetectorFactory.h"
#include "sdk/Engine/PaymentForm/Detector/TestCardsFileBrandDetector.h"
#include "sdk/Manager/TestCards/TestCardsFileManager.h"
#include "sdk/Model/Brand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vemo {
namespace {

using testing_brands::BrandsTestEnv;
using Names = std::vector<std::string>;

// Reduces entries to their names, so that expected lists can be written as plain strings and a
// failed comparison prints readably.
Names names(const std::vector<BrandEntry>& entries) {
    Names out;
    for (const auto& e : entries) out.push_back(e.brandName);
    return out;
}

Names brandNames(const std::vector<plat::Ref<TestBrand>>& brands) {
    Names out;
    for (const auto& b : brands) out.push_back(b->brand.brandName);
    return out;
}

// Writes test-card files into a fresh directory of its own.
class TempFiles {
public:
    TempFiles() {
        // `mkdtemp` replaces the six trailing X characters in place, so it needs a writable string
        // and not a literal. It also creates the directory, which gives each instance one of its
        // own.
        std::string pattern = (std::filesystem::temp_directory_path() / "vemo-testcards-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~TempFiles() { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        const auto path = dir_ + "/" + name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. Writing the same name again replaces the earlier content.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// ---- the reader ------------------------------------------------------------------------------------

class TestCardsFileReading : public testing::Test {
protected:
    // Every call reuses one file name, so a test that loops over texts overwrites the previous one
    // and should be finished with the earlier manager by then.
    std::shared_ptr<TestCardsFileManager> read(const std::string& text) {
        return std::make_shared<TestCardsFileManager>(files.write("TestCardsFile.json", text));
    }
    // Members are built in this order and destroyed in reverse, so the environment that records
    // the events outlives the temporary directory.
    BrandsTestEnv env;
    TempFiles files;
};

TEST_F(TestCardsFileReading, UnreadableFilesGiveAnEmptyListAndOneEvent) {
    // Truncated JSON, plain text, a bare string at the top level and a byte that is never valid in
    // UTF-8. The bare string counts as unreadable even though it is a complete JSON value, whereas
    // a top-level array or object of the wrong shape is accepted silently in the next test.
    for (const std::string& text : {std::string("{\"cards\": ["), std::string("not json"), std::string("\"cards\""),
                                    std::string("{\"cards\": [{\"brand\": \"VIS\xff\", \"cards\": []}]}")}) {
        const auto before = env.events().size();
        auto manager = read(text);
        ASSERT_TRUE(manager->testBrandList.has_value());
        EXPECT_TRUE(manager->testBrandList->empty());
        const auto events = env.events();
        ASSERT_EQ(events.size(), before + 1) << text;
        EXPECT_EQ(events.back().message, "Invalid format in Test Card File");
        EXPECT_EQ(events.back().level, 3);
        EXPECT_EQ(events.back().logger, "VemoPaymentSDK.TestCardsFileManager");
        EXPECT_TRUE(events.back().extras.empty());
    }
}

TEST_F(TestCardsFileReading, FilesOfAnotherShapeGiveAnEmptyListSilently) {
    // These texts parse, but none has an array under "cards". The outcome is the same empty list
    // as for broken JSON, only without an event.
    for (const char* text : {"[]", "{}", R"({"cards": {}})", R"({"cards": "VISA"})"}) {
        auto manager = read(text);
        ASSERT_TRUE(manager->testBrandList.has_value());
        EXPECT_TRUE(manager->testBrandList->empty()) << text;
    }
    // Having no path is a normal state too: the list is present but empty, and filtering it works.
    TestCardsFileManager noFile(std::nullopt);
    ASSERT_TRUE(noFile.testBrandList.has_value());
    EXPECT_TRUE(noFile.testBrandList->empty());
    EXPECT_TRUE(noFile.getTestBrandList({"VISA"}).empty());
    EXPECT_TRUE(env.events().empty());
}

TEST_F(TestCardsFileReading, SkipsUnusableBrandsAndCards) {
    // An entry survives only with a string "brand" and an array "cards", though that array may be
    // empty; unknown extra keys are ignored. Of the ten items under MASTERCARD three remain, d1,
    // d3 and d9. The others lack a field, have one of the wrong type, hold a non-string among
    // their brands, or are no object at all. One bad item drops only itself, not the brand around
    // it.
    auto manager = read(R"({"cards": [
      {"brand": "VISA", "cards": []},
      {"cards": [{"pan": "1", "detail": "d", "brands": [], "status": "accepted"}]},
      {"brand": 3, "cards": []},
      {"brand": "AMEX", "cards": {}},
      "MASTERCARD",
      {"brand": "MASTERCARD", "other": true, "cards": [
        {"pan": "5100000000000008", "detail": "d1", "brands": ["MASTERCARD"], "status": "accepted", "more": 1},
        {"pan": "5100000000000016", "detail": "d2", "brands": ["MASTERCARD"]},
        {"pan": "5100000000000024", "detail": "d3", "brands": ["MASTERCARD"], "status": "pending"},
        {"pan": 5100000000000032, "detail": "d4", "brands": ["MASTERCARD"], "status": "accepted"},
        {"pan": "5100000000000040", "brands": ["MASTERCARD"], "status": "accepted"},
        {"pan": "5100000000000057", "detail": "d6", "brands": ["MASTERCARD", 4], "status": "accepted"},
        {"pan": "5100000000000065", "detail": "d7", "brands": null, "status": "accepted"},
        {"pan": "5100000000000073", "detail": "d8", "brands": [], "status": 1},
        "5100000000000081",
        {"pan": "5100000000000099", "detail": "d9", "brands": [], "status": "refusedWithStrongAuthentication"}
      ]},
      {"brand": "VISA", "cards": [{"pan": "4111111111111111", "detail": "v", "brands": ["VISA"], "status": "accepted"}]}
    ]})");
    const auto& list = *manager->testBrandList;
    // The two VISA entries stay separate and in file order; brands with the same name are not
    // merged.
    ASSERT_EQ(brandNames(list), (Names{"VISA", "MASTERCARD", "VISA"}));
    EXPECT_TRUE(list[0]->cardList.empty());
    const auto& cards = list[1]->cardList;
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->pan, "5100000000000008");
    EXPECT_EQ(cards[0]->detail, "d1");
    EXPECT_EQ(cards[0]->status, TestCardStatus::kAccepted);
    EXPECT_EQ(cards[1]->pan, "5100000000000024");
    // A status word that is not listed turns into "refused" and keeps the card, whereas a missing
    // or non-string status drops it.
    EXPECT_EQ(cards[1]->status, (TestCardStatusInfo{"refused", "ImgRefusedStatus"}));  // unlisted word
    EXPECT_EQ(cards[2]->status, TestCardStatus::kRefussedWithStrongAuthentication);
    EXPECT_TRUE(cards[2]->brands.empty());
    // Skipping is silent: only unreadable text and unknown brand names lead to events in these
    // reader tests.
    EXPECT_TRUE(env.events().empty());
}

TEST_F(TestCardsFileReading, UnknownBrandBecomesDefault) {
    auto manager = read(R"({"cards": [{"brand": "FOO", "cards": []}, {"brand": "VISA", "cards": []}]})");
    ASSERT_EQ(brandNames(*manager->testBrandList), (Names{"DEFAULT", "VISA"}));
    const auto events = env.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, "Brand not recognized by SDK:FOO");
    EXPECT_EQ(events[0].level, 2);
    // The name was resolved while reading, so the stored brand is called DEFAULT. Filtering by the
    // original "FOO" no longer finds it, but "DEFAULT" does.
    EXPECT_EQ(brandNames(manager->getTestBrandList({"FOO", "VISA"})), Names{"VISA"});
    EXPECT_EQ(brandNames(manager->getTestBrandList({"DEFAULT"})), Names{"DEFAULT"});
}

TEST_F(TestCardsFileReading, FilterKeepsFileOrder) {
    auto manager = read(R"({"cards": [{"brand": "VISA", "cards": []}, {"brand": "MASTERCARD", "cards": []},
                                     {"brand": "VISA", "cards": []}]})");
    struct Case {
        Names filter;
        Names expected;
    };
    // The filter acts as a set of exact names: its order and repeats do not matter, and an empty
    // filter keeps nothing. That is the opposite of the detector's accepted list, where empty
    // means no restriction.
    const Case cases[] = {
        {{"MASTERCARD", "VISA"}, {"VISA", "MASTERCARD", "VISA"}},
        {{"VISA", "VISA"}, {"VISA", "VISA"}},  // both VISA brands, each once
        {{"MASTERCARD"}, {"MASTERCARD"}},
        {{}, {}},
        {{"visa"}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(brandNames(manager->getTestBrandList(c.filter)), c.expected);
    // A handed-out list is a new list of the same objects.
    auto handedOut = manager->getTestBrandList({"VISA"});
    // Only the list is new. The brand objects are shared with the manager, so a change made
    // through a handed-out list would show in the manager as well.
    EXPECT_EQ(handedOut.front().get(), manager->testBrandList->front().get());
    handedOut.clear();
    EXPECT_EQ(manager->testBrandList->size(), 3u);
}

TEST(TestCardModels, StatusLookupAndEquality) {
    EXPECT_EQ(TestCardStatus::getStatus("accepted"), (TestCardStatusInfo{"accepted", "ImgAcceptedStatus"}));
    // Status words are matched with their exact case, and whatever does not match, the empty
    // string included, falls back to the refused status.
    EXPECT_EQ(TestCardStatus::getStatus("Accepted"), TestCardStatus::kRefussed);
    EXPECT_EQ(TestCardStatus::getStatus("acceptedWithStrongAuthentication"),
              (TestCardStatusInfo{"acceptedWithStrongAuthentication", "ImgAccepted3DStatus"}));
    EXPECT_EQ(TestCardStatus::getStatus("refusedWithStrongAuthentication").statusImageName, "ImgRefused3DStatus");
    EXPECT_EQ(TestCardStatus::getStatus(""), TestCardStatus::kRefussed);

    TestBrand a(Brand::kVisaBrand, {});
    // Differs from `a` in id, image and cards, yet compares equal: only the brand name counts.
    TestBrand b(BrandEntry{99, "VISA", "Other"}, {std::make_shared<TestCard>("1", std::nullopt, "d", Names{})});
    TestBrand c(Brand::kAmexBrand, {});
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);

    TestBrand cards(Brand::kVisaBrand, {std::make_shared<TestCard>("4111", std::nullopt, "d", Names{"VISA"}),
                                        std::make_shared<TestCard>("4242", std::nullopt, "d", Names{}),
                                        std::make_shared<TestCard>("4111", std::nullopt, "d", Names{"CB"})});
    EXPECT_EQ(cards.getAssociatedBrandsByPAN("4111"), Names{"VISA"});  // first match
    // The two kinds of nothing differ: an empty list means the card exists but names no brands,
    // `nullopt` means that no card has this number.
    EXPECT_EQ(cards.getAssociatedBrandsByPAN("4242"), Names{});  // empty, not nothing
    // The number is compared as a whole string, so spaces are not stripped and a prefix is not a
    // match.
    EXPECT_EQ(cards.getAssociatedBrandsByPAN("4 111"), std::nullopt);
    EXPECT_EQ(cards.getAssociatedBrandsByPAN("411"), std::nullopt);
}

TEST(TestCardsShippedFile, ReadsEveryBrandWithoutEvents) {
    BrandsTestEnv env;
    const auto manager = TestCardsFileManager::instance();
    // Repeated calls within one environment return the same object, so its callers share one brand
    // list.
    EXPECT_EQ(manager.get(), TestCardsFileManager::instance().get());
    ASSERT_TRUE(manager->testBrandList.has_value());
    ASSERT_GE(manager->testBrandList->size(), 10u);
    for (const auto& brand : *manager->testBrandList) {
        // A DEFAULT entry would mean that the shipped list names a brand which `Brand` does not
        // know.
        EXPECT_NE(brand->brand, Brand::kDefaultBrand);
        EXPECT_FALSE(brand->cardList.empty()) << brand->brand.brandName;
        for (const auto& card : brand->cardList) EXPECT_TRUE(card->status.has_value());
    }
    EXPECT_TRUE(env.events().empty());
}

// ---- the detector ----------------------------------------------------------------------------------

class TestCardDetection : public testing::Test {
protected:
    // Declared before the detector, so the environment with the fixture bundle is in place when
    // the detector is constructed and is still there when it is destroyed.
    BrandsTestEnv env{std::string(VEMO_TEST_FIXTURES_DIR) + "/brands/testcards-bundle"};
    TestCardsFileBrandDetector detector;
};

TEST_F(TestCardDetection, FiltersByTheDnaListKeepingTheCardsOrder) {
    struct Case {
        std::string pan;
        Names dna;
        Names expected;
    };
    // The first card carries CB and VISA. An empty accepted list keeps both, {VISA} keeps one, and
    // {AMEX} matches neither, so the result falls back to the card's first brand, CB. A test card
    // with brands therefore never yields an empty result. The last five numbers differ from a
    // listed one by a digit, in length or by spaces, or are empty, and must not match.
    const Case cases[] = {
        {"4970100000000063", {}, {"CB", "VISA"}},
        {"4970100000000063", {"VISA", "CB"}, {"CB", "VISA"}},  // not sorted
        {"4970100000000063", {"VISA"}, {"VISA"}},
        {"4970100000000063", {"AMEX"}, {"CB"}},  // nothing kept: the first brand
        {"4111111111111111", {"MASTERCARD"}, {"VISA"}},  // a single brand whatever the list
        {"4000000000000002", {}, {"CB", "VISA"}},  // the first test brand of the file decides
        {"4242424242424242", {"DEFAULT", "VISA"}, {"DEFAULT", "VISA"}},
        {"4012888888881881", {}, {}},  // a card without brands is no test card
        {"4970100000000064", {}, {}},
        {"497010000000006", {}, {}},
        {"49701000000000630", {}, {}},
        {"4970 1000 0000 0063", {}, {}},
        {"", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(detector.detect(c.pan, c.dna)), c.expected) << c.pan << " " << testing::PrintToString(c.dna);
}

TEST_F(TestCardDetection, UnknownNameIsReportedAndDroppedUnlessDefaultIsAccepted) {
    // With "DEFAULT" in the accepted list this same card also yields the DEFAULT entry, as in the
    // table above. Here "FOO" does not let it through: accepted names are compared as written and
    // are not resolved to DEFAULT first.
    EXPECT_EQ(names(detector.detect("4242424242424242", {"FOO", "VISA"})), Names{"VISA"});
    const auto events = env.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].logger, "Brand");
    EXPECT_EQ(events[0].message, "Brand not recognized by SDK:FOO");
    EXPECT_EQ(events[0].level, 2);
}

TEST_F(TestCardDetection, ListVariantIgnoresTheNumberAndTheFile) {
    // This overload takes the card's brands from the caller, and the number plays no part. The
    // filter rules are the same: {CB, VISA} narrows to VISA, while a lone CB stays although it is
    // not accepted.
    EXPECT_EQ(names(detector.detect("0", {"VISA"}, {"CB", "VISA"})), Names{"VISA"});
    EXPECT_EQ(names(detector.detect("0", {"VISA"}, {"CB"})), Names{"CB"});
    EXPECT_EQ(names(detector.detect("4970100000000063", {}, {"AMEX", "JCB"})), (Names{"AMEX", "JCB"}));
    // This number is a test card in the fixture, yet an empty supplied list gives an empty result,
    // so the overload does not fall back to the file.
    EXPECT_TRUE(detector.detect("4970100000000063", {"VISA"}, {}).empty());
}

TEST(TestCardDetectionWithoutFile, EveryNumberIsNoTestCard) {
    BrandsTestEnv env{std::string(VEMO_TEST_FIXTURES_DIR) + "/brands/empty-bundle"};
    TestCardsFileBrandDetector detector;
    EXPECT_TRUE(detector.detect("4970100000000063", {}).empty());
    // The BIN-range detector answers VISA for this number in the factory test below. The empty
    // result here shows that the test-card detector does not consult the ranges when it finds no
    // card.
    EXPECT_TRUE(detector.detect("4000120000000016", {}).empty());
    EXPECT_TRUE(env.events().empty());
}

TEST(BrandDetectorFactoryTest, HandsOutNewDetectorsOfTheRightClass) {
    BrandsTestEnv env;
    auto first = BrandDetectorFactory::getDetector(BrandDetectorType::kBinRange);
    auto second = BrandDetectorFactory::getDetector(BrandDetectorType::kBinRange);
    ASSERT_NE(first, nullptr);
    // Both detectors are still held at this point, so different addresses really mean different
    // objects and not reused memory.
    EXPECT_NE(first.get(), second.get());
    auto* binRange = dynamic_cast<BinRangeFileBrandDetector*>(first.get());
    ASSERT_NE(binRange, nullptr);
    // Each detector owns its own tree, so replacing the tree in one leaves the other as it was.
    EXPECT_NE(&binRange->tree(), &dynamic_cast<BinRangeFileBrandDetector*>(second.get())->tree());
    EXPECT_EQ(names(first->detect("4000120000000016", {})), Names{"VISA"});

    // The factory returns a base pointer. The cast gives null for any other class, so the
    // assertion below checks the type, and the three-argument `detect` is then reached through the
    // concrete class.
    auto testCards = std::dynamic_pointer_cast<TestCardsFileBrandDetector>(
        BrandDetectorFactory::getDetector(BrandDetectorType::kTestCards));
    ASSERT_NE(testCards, nullptr);
    EXPECT_EQ(names(testCards->detect("", {"VISA"}, {"CB"})), Names{"CB"});
}

}  // namespace
}  // namespace vemo
