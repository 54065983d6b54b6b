// The refresh of the stored BIN-range file: freshness, download outcomes and what each leaves in
// the Library folder, with the events it reports. Scripted HTTP, in-memory files, virtual clock,
// and the background queue run by hand.
#include "BrandsTestEnv.h"

#include "sdk/Scheduler/BinRangeScheduler.h"
#include "sdk/Scheduler/Domain.h"

#include <gtest/gtest.h>
#include <vemo/VemoMobError.h>

#include <fstream>
#include <iterator>

namespace vemo {
namespace {

using testing_brands::BrandsTestEnv;

// In seconds, the unit of the virtual clock, and a double so that ages can be subtracted from its
// time directly.
constexpr double kDay = 24 * 3600;
// The space at the end belongs to the key; the lookup with at() would throw without it.
const char* const kUrlKey = "Bin range file server Url ";
// Downloaded and old copy are both valid and differ in range and brand, so the stored text alone
// tells which one survived a refresh.
const char* const kDownloaded = R"({"ranges": {"4": {"t": 1}}, "values": {"1": "VISA"}})";
const char* const kOldCopy = R"({"ranges": {"5": {"t": 1}}, "values": {"1": "MASTERCARD"}})";

std::string bundleDefaultCopy() {
    std::ifstream in(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/BINRangeFile.json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own environment and drives a refresh by hand: prepare a copy and the scripted
// answer, start the refresh, then look at the stored bytes and the events.
class BinRangeRefresh : public testing::Test {
protected:
    // Keeps a missing file (nullopt) apart from an empty one, which would be an empty string.
    std::optional<std::string> stored() {
        auto bytes = env.fs->contents(env.libraryFile());
        if (!bytes) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    }
    // `created` is a time on the virtual clock, not an age; nullopt stores a file without a birth
    // time, which counts as stale.
    void storeCopy(const std::string& text, std::optional<double> created) {
        env.fs->addFile(env.libraryFile(), text, created);
    }
    // Starts a refresh for `name` and runs the background queue.
    void refresh(const std::optional<std::string>& name = std::nullopt) {
        BinRangeScheduler::checkAndUpdateBinRangeFile(name);
        env.env.queues().runAll();
    }
    // Messages in the order they were reported, so a comparison with a list also fails on an extra
    // event.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const auto& e : env.events()) out.push_back(e.message);
        return out;
    }
    double now() { return env.env.clock().now(); }

    BrandsTestEnv env;
};

TEST_F(BinRangeRefresh, QueuesOneBackgroundTaskPerCallWithTheServersFile) {
    // Without a birth time the copy stored by the first task would count as stale, and the second
    // task would download again.
    env.fs->setDefaultCreationDate(now());  // new files get a birth time
    env.http->respond("https://", 200, kDownloaded);
    BinRangeScheduler::checkAndUpdateBinRangeFile(std::nullopt);
    BinRangeScheduler::checkAndUpdateBinRangeFile("https://api.world.vemo-payments.example.com");
    // The second call has already moved the shared address, although neither task has run. This is
    // what makes the request's address further down a real check.
    EXPECT_EQ(BinRangeScheduler::binRangeFileUrl(), Domain::kPlatformWorldUrl);
    const auto queues = env.env.queues().find(BinRangeScheduler::kBackgroundIdentifier);
    ASSERT_EQ(queues.size(), 2u);
    EXPECT_EQ(queues[0]->qos(), plat::Qos::Background);
    EXPECT_EQ(env.http->requestCount(), 0u);  // nothing happens on the caller's thread

    env.env.queues().runAll();
    // The first task keeps the address it was started with; the second finds a fresh copy.
    const auto requests = env.http->requests();
    // Both calls queued a task, yet only one request went out: freshness is decided when a task
    // runs, not when it is queued.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].request.url.absoluteString(), Domain::kPlatformFranceUrl);
    EXPECT_EQ(requests[0].request.method, "GET");
    // Both limits must be set, the request's own and the one on the whole transfer.
    EXPECT_GT(requests[0].request.timeout, 0);
    EXPECT_GT(requests[0].options.totalTimeout, 0);
    EXPECT_EQ(stored(), kDownloaded);
    EXPECT_TRUE(env.fs->isExcludedFromBackup(env.libraryFile()));
    EXPECT_TRUE(env.events().empty());
}

TEST_F(BinRangeRefresh, UnlistedServerNameThrowsBeforeAnythingIsQueued) {
    storeCopy(kOldCopy, now() - 30 * kDay);
    // A valid call first, so that the address differs from the default and one task is waiting.
    // Any change made by the failing call would then show.
    BinRangeScheduler::checkAndUpdateBinRangeFile("https://api.world.vemo-payments.example.com");
    try {
        BinRangeScheduler::checkAndUpdateBinRangeFile("https://unknown.example.com");
        FAIL() << "no error";
    } catch (const VemoMobError& error) {
        EXPECT_EQ(error.errorCode(), "MOB_011");
    }
    // The failed call neither resets the address nor replaces it.
    EXPECT_EQ(BinRangeScheduler::binRangeFileUrl(), Domain::kPlatformWorldUrl);
    // The one task belongs to the valid call. The queues are not run in this test, so the old copy
    // must still be there at the end.
    EXPECT_EQ(env.env.queues().find(BinRangeScheduler::kBackgroundIdentifier).size(), 1u);
    EXPECT_EQ(messages(), std::vector<std::string>{"Unknown domain."});
    EXPECT_EQ(stored(), kOldCopy);
}

// Fresh means strictly less than seven days of elapsed time: 604799 seconds keeps the copy, 604800
// downloads.
TEST(BinRangeRefreshTable, FreshnessByCreationDate) {
    struct Case {
        const char* what;
        std::optional<double> age;
        bool downloads;
    };
    const Case cases[] = {
        {"six days and 23 hours", 6 * kDay + 23 * 3600, false},
        {"one second short of seven days", 7 * kDay - 1, false},
        {"seven days", 7 * kDay, true},
        {"thirty days", 30 * kDay, true},
        {"created in the future", -2 * kDay, false},
        {"no birth time", std::nullopt, true},
    };
    for (const auto& c : cases) {
        // A new environment for each row, so that stored files and request counts do not carry
        // over.
        BrandsTestEnv local;
        // From midday, six days and 23 hours back is 13:00 on the seventh day before. Counting
        // calendar days would give seven there, though less than seven days have passed, so the
        // first row tells the two ways apart.
        local.env.clock().set(plat::VirtualClock::kDefaultStart + 12 * 3600);  // midday
        // A negative age puts the creation date ahead of the clock: -2 days means created two days
        // from now, which counts as fresh.
        local.fs->addFile(local.libraryFile(), std::string(kOldCopy),
                          c.age ? std::optional<double>(local.env.clock().now() - *c.age) : std::nullopt);
        local.http->respond("https://", 200, kDownloaded);
        // Asked before the refresh runs, since a download would replace the copy being judged.
        EXPECT_EQ(BinRangeScheduler::isBinRangeNeedUpdates(), c.downloads) << c.what;
        BinRangeScheduler::checkAndUpdateBinRangeFile(std::nullopt);
        local.env.queues().runAll();
        EXPECT_EQ(local.http->requestCount(), c.downloads ? 1u : 0u) << c.what;
        auto bytes = local.fs->contents(local.libraryFile());
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.downloads ? kDownloaded : kOldCopy) << c.what;
    }
}

// The copy was created this very moment, so only the failed read of its date can make it stale.
// When in doubt the scheduler downloads.
TEST_F(BinRangeRefresh, UnreadableCreationDateCountsAsStale) {
    storeCopy(kOldCopy, now());
    env.fs->failNextAttributeRead();
    EXPECT_TRUE(BinRangeScheduler::isBinRangeNeedUpdates());
}

// What each download outcome leaves behind, without a copy and with a stale one.
struct Outcome {
    const char* what;
    // Run on the transport of a fresh environment before the refresh starts; it sets the one
    // answer the download will get.
    std::function<void(plat::FakeHttpTransport&)> script;
    std::vector<std::string> events;  // beyond any of these, none
    bool stored;  // the download became the stored copy
};

// Shared by the two tests below, so a row added here is checked both with and without an earlier
// copy.
std::vector<Outcome> outcomes() {
    // Reported when a body arrived with a good status but is not a usable file. This check is
    // stricter than the tree reader, which accepts "[]" and "{}".
    const std::string wrongFormat = "Cards bin file format is wrong";
    // Reported when no acceptable answer was received: a network error, a status outside 2xx or
    // too large a body. The 500 row carries a valid file and still ends here, so the status counts
    // before the format.
    const std::string noRead = "Cannot recover bin range file from server.";
    return {
        {"download ok", [](auto& http) { http.respond("https://", 200, kDownloaded); }, {}, true},
        {"any 2xx", [](auto& http) { http.respond("https://", 203, kDownloaded); }, {}, true},
        {"no network", [](auto& http) { http.fail("https://", -1009); }, {noRead}, false},
        {"time-out", [](auto& http) { http.fail("https://", -1001); }, {noRead}, false},
        {"bad status with a valid file",
         [](auto& http) { http.respond("https://", 500, kDownloaded); },
         {noRead},
         false},
        {"not found", [](auto& http) { http.respond("https://", 404, "<html>Not found</html>"); }, {noRead}, false},
        {"larger than accepted: never read in full",
         [](auto& http) {
             // The file's own length comes on top of the limit, so the body is over it. Trailing
             // spaces are valid JSON whitespace, so only the size can be the reason for the
             // refusal.
             http.respond("https://", 200, kDownloaded + std::string(BinRangeScheduler::kMaxFileBytes, ' '));
         },
         {noRead},
         false},
        {"html page",
         [](auto& http) { http.respond("https://", 200, "<html><body>maintenance</body></html>"); },
         {wrongFormat},
         false},
        {"empty body", [](auto& http) { http.respond("https://", 200, ""); }, {wrongFormat}, false},
        {"bare number", [](auto& http) { http.respond("https://", 200, "42"); }, {wrongFormat}, false},
        {"bare string", [](auto& http) { http.respond("https://", 200, "\"ranges\""); }, {wrongFormat}, false},
        {"empty array", [](auto& http) { http.respond("https://", 200, "[]"); }, {wrongFormat}, false},
        {"empty object", [](auto& http) { http.respond("https://", 200, "{}"); }, {wrongFormat}, false},
        {"ranges not an object",
         [](auto& http) { http.respond("https://", 200, R"({"ranges": [], "values": {}})"); },
         {wrongFormat},
         false},
        {"values not strings",
         [](auto& http) { http.respond("https://", 200, R"({"ranges": {}, "values": {"1": 1}})"); },
         {wrongFormat},
         false},
        {"truncated",
         [](auto& http) { http.respond("https://", 200, std::string(kDownloaded).substr(0, 20)); },
         {wrongFormat},
         false},
        {"not UTF-8",
         [](auto& http) { http.respond("https://", 200, "{\"ranges\": {}, \"values\": {\"1\": \"VIS\xc3\"}}"); },
         {wrongFormat},
         false},
    };
}

TEST(BinRangeRefreshTable, OutcomesWithoutAStoredCopy) {
    for (const auto& o : outcomes()) {
        BrandsTestEnv local;
        o.script(*local.http);
        BinRangeScheduler::checkAndUpdateBinRangeFile(std::nullopt);
        local.env.queues().runAll();
        auto bytes = local.fs->contents(local.libraryFile());
        ASSERT_TRUE(bytes.has_value()) << o.what;
        // With nothing stored, a failed download still leaves a usable file: the bundled default
        // takes its place.
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), o.stored ? kDownloaded : bundleDefaultCopy()) << o.what;
        // Holds for both origins, the downloaded file and the bundled one.
        EXPECT_TRUE(local.fs->isExcludedFromBackup(local.libraryFile())) << o.what;
        const auto events = local.events();
        // Fatal, because the loop below indexes `o.events` by the number of reported events.
        ASSERT_EQ(events.size(), o.events.size()) << o.what;
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].message, o.events[i]) << o.what;
            EXPECT_EQ(events[i].logger, "BinRangeScheduler");
            EXPECT_EQ(events[i].level, 1);
            // The address is part of each of these events. A missing key makes at() throw, which
            // fails the test too.
            EXPECT_EQ(events[i].extras.at(kUrlKey), Domain::kPlatformFranceUrl) << o.what;
        }
    }
}

TEST(BinRangeRefreshTable, OutcomesWithAStaleCopy) {
    for (const auto& o : outcomes()) {
        BrandsTestEnv local;
        // Eight days is past the seven-day limit, so the download is attempted in every row.
        local.fs->addFile(local.libraryFile(), std::string(kOldCopy), local.env.clock().now() - 8 * kDay);
        o.script(*local.http);
        BinRangeScheduler::checkAndUpdateBinRangeFile(std::nullopt);
        local.env.queues().runAll();
        auto bytes = local.fs->contents(local.libraryFile());
        // An old copy is better than the default: after a failed download it stays as it was and
        // the bundled file does not replace it.
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), o.stored ? kDownloaded : kOldCopy) << o.what;
        EXPECT_EQ(local.events().size(), o.events.size()) << o.what;  // the refused default copy is silent
    }
}

// The body is valid again, so the event comes from the status, which is added to the extras as
// text.
TEST_F(BinRangeRefresh, BadStatusIsReportedWithTheStatus) {
    env.http->respond("https://", 503, kDownloaded);
    refresh();
    const auto events = env.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].extras.at("HTTP status"), "503");
}

TEST_F(BinRangeRefresh, WriteFailureKeepsNothingHalfWrittenAndPlacesTheDefault) {
    env.http->respond("https://", 200, kDownloaded);
    // Only the next write fails. That is the write of the download; the default copy placed
    // afterwards is written normally.
    env.fs->failNextWrite();
    refresh();
    EXPECT_EQ(stored(), bundleDefaultCopy());
    // One message only: the failed save is reported, while falling back to the default adds no
    // event.
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Error ocurred while attempting to save Bin range file in application Library folder"});
}

TEST_F(BinRangeRefresh, BackupExclusionFailureIsReportedWithoutExtras) {
    env.http->respond("https://", 200, kDownloaded);
    // The file is already written when the attribute is set, so this failure costs the backup
    // exclusion but not the download.
    env.fs->failNextAttributeWrite();
    refresh();
    EXPECT_EQ(stored(), kDownloaded);
    const auto events = env.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, "Error ocurred while attempting to excludes the BinRange file from iCloud backup");
    // Unlike the download failures, this event carries no server address.
    EXPECT_TRUE(events[0].extras.empty());
}

TEST_F(BinRangeRefresh, CopiesLiveInTheLibraryAndTheBundle) {
    EXPECT_EQ(BinRangeScheduler::getBinRangeStorageFolderUrl(), "/Library");
    EXPECT_EQ(BinRangeScheduler::getBinRangeFilePath(), "/Library/BINRangeFile.json");
    EXPECT_EQ(BinRangeScheduler::getDefaultBinRangeFileURL(),
              std::string(VEMO_BUNDLE_SOURCE_DIR) + "/BINRangeFile.json");
    // The steps depend on their order: nothing is stored at first, the first save creates the
    // copy, and the second finds it and returns false.
    EXPECT_FALSE(BinRangeScheduler::isBinRangeFileExist());
    EXPECT_TRUE(BinRangeScheduler::saveDefaultBinRangeFile());
    EXPECT_TRUE(BinRangeScheduler::isBinRangeFileExist());
    EXPECT_FALSE(BinRangeScheduler::saveDefaultBinRangeFile());  // never overwrites
    // No refresh was started in this test, so the address is still the default one.
    EXPECT_EQ(BinRangeScheduler::binRangeFileUrl(), Domain::kPlatformFranceUrl);
}

}  // namespace
}  // namespace vemo
