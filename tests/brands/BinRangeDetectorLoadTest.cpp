// Which file a new BIN-range detector reads, and what it reports: the stored copy, the bundle's
// default copy when there is none, and the default copy again when the stored one is damaged.
#include "BrandsTestEnv.h"

#include "sdk/Engine/PaymentForm/Detector/BinRangeFileBrandDetector.h"
#include "sdk/Model/Brand.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

using testing_brands::BrandsTestEnv;

// The logger name and both messages are compared verbatim with the recorded events.
const char* const kLogger = "VemoPaymentSDK.BinRangeFileBrandDetector";
const char* const kNotFound = "BinRange file not found in app Library folder when trying to recognize a card.";
const char* const kInvalid = "Invalid format found in BinRange file when trying to recognize a card.";
// Maps the prefix 4 to AMEX, where the default copy gives VISA, so the brand found for a number
// starting with 4 tells which file was read.
const char* const kStoredAmexOnly = R"({"ranges": {"4": {"t": 1}}, "values": {"1": "AMEX"}})";

// Needs a non-empty result, since front() on an empty vector is undefined; the detector answers
// with the default brand even when nothing matches.
std::string first(const BinRangeFileBrandDetector& d, const std::string& number) {
    return d.detect(number, {}).front().brandName;
}

TEST(BinRangeDetectorLoading, StoredCopyIsReadSilently) {
    BrandsTestEnv env;
    env.fs->addFile(env.libraryFile(), std::string(kStoredAmexOnly));
    BinRangeFileBrandDetector detector;
    EXPECT_EQ(first(detector, "4000120000000016"), "AMEX");
    EXPECT_TRUE(env.events().empty());
}

// Two numbers of different brands show that the default copy's ranges are in use. The single event
// after both detections shows that the warning is not repeated for each one.
TEST(BinRangeDetectorLoading, NoStoredCopyReadsTheDefaultCopyAfterAWarning) {
    BrandsTestEnv env;
    BinRangeFileBrandDetector detector;
    EXPECT_EQ(first(detector, "4000120000000016"), "VISA");
    EXPECT_EQ(first(detector, "370012000000015"), "AMEX");
    const auto events = env.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].logger, kLogger);
    EXPECT_EQ(events[0].message, kNotFound);
    EXPECT_EQ(events[0].level, 2);
    EXPECT_TRUE(events[0].extras.empty());
}

TEST(BinRangeDetectorLoading, DamagedStoredCopyFallsBackToTheDefaultCopyReportedOnce) {
    struct Case {
        const char* what;
        std::string contents;
        bool failRead;
    };
    // Cutting the text at 25 characters leaves two braces open. The bare number is well-formed
    // JSON but still has to count as damaged. The unreadable case holds good contents, so only the
    // failed read can cause its fallback.
    const Case cases[] = {
        {"not JSON", "<html>oops</html>", false},
        {"truncated", std::string(kStoredAmexOnly).substr(0, 25), false},
        {"empty", "", false},
        {"not UTF-8", "{\"ranges\": {}, \"values\": {\"1\": \"\xff\"}}", false},
        {"a bare number", "7", false},
        {"unreadable", kStoredAmexOnly, true},
    };
    for (const auto& c : cases) {
        BrandsTestEnv env;
        env.fs->addFile(env.libraryFile(), c.contents);
        // Set before the detector is made, because the file is read during construction.
        if (c.failRead) env.fs->failNextRead();
        BinRangeFileBrandDetector detector;
        // The stored text would give AMEX in the unreadable case, so VISA proves that the default
        // copy was used.
        EXPECT_EQ(first(detector, "4000120000000016"), "VISA") << c.what;
        const auto events = env.events();
        ASSERT_EQ(events.size(), 1u) << c.what;
        EXPECT_EQ(events[0].logger, kLogger);
        EXPECT_EQ(events[0].message, kInvalid);
        EXPECT_EQ(events[0].level, 1);
    }
}

// Well-formed JSON objects and arrays without a usable brand cause no fallback: the number that
// the default copy recognises as VISA gets the default brand here, and no event is recorded. In
// the third case the range matches, but its value is a number instead of a brand name.
TEST(BinRangeDetectorLoading, StoredCopyOfAnotherShapeGivesDefaultSilently) {
    for (const char* contents : {"[]", "{}", R"({"ranges": {"4": {"t": 1}}, "values": {"1": 2}})"}) {
        BrandsTestEnv env;
        env.fs->addFile(env.libraryFile(), std::string(contents));
        BinRangeFileBrandDetector detector;
        EXPECT_EQ(detector.detect("4000120000000016", {"VISA"}), std::vector<BrandEntry>{Brand::kDefaultBrand})
            << contents;
        EXPECT_TRUE(env.events().empty()) << contents;
    }
}

// With neither copy present, only the missing stored file is reported, and detection still answers
// with the default brand.
TEST(BinRangeDetectorLoading, BundleWithoutDefaultCopyGivesAnEmptyTree) {
    BrandsTestEnv env{std::string(VEMO_TEST_FIXTURES_DIR) + "/brands/empty-bundle"};
    BinRangeFileBrandDetector detector;
    EXPECT_EQ(detector.detect("4000120000000016", {}), std::vector<BrandEntry>{Brand::kDefaultBrand});
    const auto events = env.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, kNotFound);
}

// Storing a file does not change a detector that already exists: the first keeps the default
// copy's VISA, and only the one made afterwards sees AMEX.
TEST(BinRangeDetectorLoading, EachDetectorReadsTheFileWhenMade) {
    BrandsTestEnv env;
    BinRangeFileBrandDetector before;
    env.fs->addFile(env.libraryFile(), std::string(kStoredAmexOnly));
    BinRangeFileBrandDetector after;
    EXPECT_EQ(first(before, "4000120000000016"), "VISA");
    EXPECT_EQ(first(after, "4000120000000016"), "AMEX");
}

}  // namespace
}  // namespace vemo
