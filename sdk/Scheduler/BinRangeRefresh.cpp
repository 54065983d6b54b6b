/*
 * Renews one stored file from a snapshot of its surroundings. A run first judges the age of the
 * stored copy; when it is due, the download passes its bytes through the format check to an atomic
 * write, and a failure at any of these steps returns false and leads to the default copy. The
 * methods are const and work only on what take() gathered, so take() has to come first.
 */
#include "sdk/Scheduler/BinRangeRefresh.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Url.h"
#include "platform/net/HttpTransport.h"
#include "sdk/Scheduler/BinRangeScheduler.h"

namespace vemo {

namespace {
const char* const kLogger = "BinRangeScheduler";
const char* const kUrlExtraKey = "Bin range file server Url ";
}  // namespace

BinRangeRefresh BinRangeRefresh::take() {
    BinRangeRefresh refresh(plat::Calendar::current());
    refresh.fileSystem_ = plat::FileSystem::currentRef();
    refresh.transport_ = plat::httpTransportRef();
    refresh.clock_ = plat::clockRef();
    refresh.filePath_ = BinRangeScheduler::getBinRangeFilePath();
    refresh.defaultFilePath_ = BinRangeScheduler::getDefaultBinRangeFileURL();
    refresh.reporting_ = ReportingSnapshot::take();
    return refresh;
}

// `more` is taken by value, so adding the address does not touch the caller's extras.
void BinRangeRefresh::report(const std::string& message, const std::string& url, ErrorTracker::Extras more) const {
    more.emplace(kUrlExtraKey, url);
    reporting_.send(kLogger, message, 1, more);
}

void BinRangeRefresh::run(const std::string& url) const {
    if (!needsUpdate()) return;
    // The result is ignored on purpose: when an outdated copy already exists the default copy is
    // refused, the old file stays in use, and the next refresh finds it outdated and tries again.
    if (!download(url)) (void)placeDefaultCopy();
}

// Whatever cannot be determined counts as due, so doubt costs a download and not a stale file. A
// copy 6 whole days old is kept; at 7 it is renewed.
bool BinRangeRefresh::needsUpdate() const {
    if (!fileExists()) return true;
    auto created = fileSystem_->creationDate(filePath_);
    if (!created) return true;
    auto days = calendar_.wholeDaysBetween(*created, clock_->now());
    if (!days) return true;
    return *days >= BinRangeScheduler::kBinRangeFileValidDaysCount;
}

bool BinRangeRefresh::fileExists() const {
    const bool exists = fileSystem_->fileExists(filePath_);
    reporting_.log(std::string("is bin range file already exist? ") + (exists ? "true" : "false"));
    return exists;
}

bool BinRangeRefresh::download(const std::string& url) const {
    auto address = plat::Url::parse(url);
    if (!address) {
        report("Wrong Bin range file server url.", url);
        return false;
    }
    reporting_.log("download bin range file");
    plat::HttpRequest request(*address);
    request.timeout = BinRangeScheduler::kDownloadTimeout;
    request.maxBodyBytes = BinRangeScheduler::kMaxFileBytes;
    plat::TransferOptions options;
    options.totalTimeout = BinRangeScheduler::kDownloadTotalTimeout;
    const plat::HttpResult result = transport_->perform(request, options);
    // Both parts are dereferenced below, so a result lacking either one ends here.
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
    return store(*result.body, url);
}

bool BinRangeRefresh::isValidFile(const plat::Bytes& text, const std::string& url) const {
    auto parsed = plat::parseJson(text);
    bool valid = false;
    if (parsed && parsed->asDict()) {
        const auto* ranges = parsed->find("ranges");
        const auto* values = parsed->find("values");
        valid = ranges && ranges->asDict() && values && values->asDict();
        // The entries are walked only once both objects are known to exist. A single value that is
        // not a string turns the result false for good; an empty "values" object passes, and the
        // contents of "ranges" are not examined.
        if (valid) {
            for (const auto& [key, value] : *values->asDict()) valid = valid && value.asString().has_value();
        }
    }
    if (!valid) report("Cards bin file format is wrong", url);
    return valid;
}

bool BinRangeRefresh::store(const plat::Bytes& text, const std::string& url) const {
    // Checked before writing, so a malformed download never replaces a good stored copy.
    if (!isValidFile(text, url)) return false;
    reporting_.log("write bin range file to local storage");
    if (!fileSystem_->writeAtomically(filePath_, text)) {
        report("Error ocurred while attempting to save Bin range file in application Library folder", url);
        return false;
    }
    // Done after the write, since the file must be in place to be marked. A failure here is
    // reported but the file still counts as stored.
    excludeFromBackup();
    reporting_.log("bin range file saved");
    return true;
}

bool BinRangeRefresh::placeDefaultCopy() const {
    // The path is tested first because it is empty when the bundle has no default copy.
    if (!defaultFilePath_ || !fileSystem_->copyItemNoOverwrite(*defaultFilePath_, filePath_)) return false;
    excludeFromBackup();
    return true;
}

void BinRangeRefresh::excludeFromBackup() const {
    if (!fileSystem_->setExcludedFromBackup(filePath_, true))
        reporting_.send(kLogger, "Error ocurred while attempting to excludes the BinRange file from iCloud backup");
}

}  // namespace vemo
