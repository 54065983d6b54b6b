#include "sdk/Scheduler/BinRangeScheduler.h"

#include "platform/dispatch/QueueFactory.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Url.h"
#include "platform/net/HttpTransport.h"
#include "sdk/Scheduler/Domain.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/Util/SDKLogger.h"

#include <mutex>

namespace vemo {

namespace {

const char* const kLogger = "BinRangeScheduler";
const char* const kUrlExtraKey = "Bin range file server Url ";

struct AddressState {
    std::mutex mutex;
    std::optional<std::string> url;  // unset: the France file
};

AddressState& addressState() {
    static AddressState state;
    return state;
}

void report(const std::string& message, const std::string& url, ErrorTracker::Extras more = {}) {
    more.emplace(kUrlExtraKey, url);
    ErrorTracker::send(kLogger, message, 1, more);
}

}  // namespace

std::string BinRangeScheduler::binRangeFileUrl() {
    auto& state = addressState();
    std::lock_guard lock(state.mutex);
    return state.url.value_or(Domain::kPlatformFranceUrl);
}

void BinRangeScheduler::resetForTests() {
    auto& state = addressState();
    std::lock_guard lock(state.mutex);
    state.url.reset();
}

void BinRangeScheduler::checkAndUpdateBinRangeFile(const std::optional<std::string>& apiServerName) {
    std::string url = Domain::getPlatformUrlByAPIServerName(apiServerName);  // throws MOB_011
    {
        auto& state = addressState();
        std::lock_guard lock(state.mutex);
        state.url = url;
    }
    auto queue = plat::queues().makeSerial(kBackgroundIdentifier, plat::Qos::Background);
    queue->async([url = std::move(url)] { refresh(url); });
}

void BinRangeScheduler::refresh(const std::string& url) {
    if (!isBinRangeNeedUpdates()) return;
    if (!saveBinRangeContentFromServer(url)) (void)saveDefaultBinRangeFile();
}

bool BinRangeScheduler::isBinRangeNeedUpdates() {
    if (!isBinRangeFileExist()) return true;
    auto created = plat::FileSystem::current().creationDate(getBinRangeFilePath());
    if (!created) return true;
    auto days = plat::Calendar::current().wholeDaysBetween(*created, plat::now());
    if (!days) return true;
    return *days >= kBinRangeFileValidDaysCount;
}

bool BinRangeScheduler::saveBinRangeContentFromServer(const std::string& url) {
    auto address = plat::Url::parse(url);
    if (!address) {
        report("Wrong Bin range file server url.", url);
        return false;
    }
    SDKLogger::log("download bin range file");
    plat::HttpRequest request(*address);
    request.timeout = kDownloadTimeout;
    request.maxBodyBytes = kMaxFileBytes;
    plat::TransferOptions options;
    options.totalTimeout = kDownloadTotalTimeout;
    const plat::HttpResult result = plat::httpTransport().perform(request, options);
    if (!result.response || !result.body) {
        report("Cannot recover bin range file from server.", url);
        return false;
    }
    const int status = result.response->status;
    if (status < 200 || status > 299) {
        // An error page is no BIN-range file, whatever it holds.
        report("Cannot recover bin range file from server.", url, {{"HTTP status", std::to_string(status)}});
        return false;
    }
    return createAndSaveBinRangeFile(*result.body, url);
}

bool BinRangeScheduler::isValidBinRangeJSON(const plat::Bytes& text, const std::string& url) {
    auto parsed = plat::parseJson(text);
    bool valid = false;
    if (parsed && parsed->asDict()) {
        const auto* ranges = parsed->find("ranges");
        const auto* values = parsed->find("values");
        valid = ranges && ranges->asDict() && values && values->asDict();
        if (valid) {
            for (const auto& [key, value] : *values->asDict()) valid = valid && value.asString().has_value();
        }
    }
    if (!valid) report("Cards bin file format is wrong", url);
    return valid;
}

bool BinRangeScheduler::createAndSaveBinRangeFile(const plat::Bytes& text, const std::string& url) {
    if (!isValidBinRangeJSON(text, url)) return false;
    SDKLogger::log("write bin range file to local storage");
    auto& fs = plat::FileSystem::current();
    if (!fs.writeAtomically(getBinRangeFilePath(), text)) {
        report("Error ocurred while attempting to save Bin range file in application Library folder", url);
        return false;
    }
    excludeBinRangeFileFromBackup();
    SDKLogger::log("bin range file saved");
    return true;
}

bool BinRangeScheduler::saveDefaultBinRangeFile() {
    auto from = getDefaultBinRangeFileURL();
    if (!from || !plat::FileSystem::current().copyItemNoOverwrite(*from, getBinRangeFilePath())) return false;
    excludeBinRangeFileFromBackup();
    return true;
}

void BinRangeScheduler::excludeBinRangeFileFromBackup() {
    if (!plat::FileSystem::current().setExcludedFromBackup(getBinRangeFilePath(), true))
        ErrorTracker::send(kLogger, "Error ocurred while attempting to excludes the BinRange file from iCloud backup");
}

std::string BinRangeScheduler::getBinRangeStorageFolderUrl() { return plat::FileSystem::current().libraryDirectory(); }

std::string BinRangeScheduler::getBinRangeFilePath() {
    std::string folder = getBinRangeStorageFolderUrl();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + kDefaultBinRangeFileName + "." + kDefaultBinRangeFileExtension;
}

std::optional<std::string> BinRangeScheduler::getDefaultBinRangeFileURL() {
    return BundleUtil::getBundle()->path(kDefaultBinRangeFileName, kDefaultBinRangeFileExtension);
}

bool BinRangeScheduler::isBinRangeFileExist() {
    const bool exists = plat::FileSystem::current().fileExists(getBinRangeFilePath());
    SDKLogger::log(std::string("is bin range file already exist? ") + (exists ? "true" : "false"));
    return exists;
}

}  // namespace vemo
