#include "sdk/Scheduler/BinRangeScheduler.h"

#include "platform/dispatch/QueueFactory.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/Permanent.h"
#include "sdk/Scheduler/BinRangeRefresh.h"
#include "sdk/Scheduler/Domain.h"
#include "sdk/Util/BundleUtil.h"

#include <memory>
#include <mutex>

namespace vemo {

namespace {

struct AddressState {
    std::mutex mutex;  // guards url
    std::optional<std::string> url;  // unset: the France file
};

// Made at first use (a plat::Once: the tests' process reset puts the address back, like every
// class-wide state).
AddressState& addressState() {
    static plat::Permanent<plat::Once<std::shared_ptr<AddressState>>> once(
        [] { return std::make_shared<AddressState>(); });
    return *once->get();
}

}  // namespace

std::string BinRangeScheduler::binRangeFileUrl() {
    auto& state = addressState();
    std::lock_guard lock(state.mutex);
    return state.url.value_or(Domain::kPlatformFranceUrl);
}

void BinRangeScheduler::checkAndUpdateBinRangeFile(const std::optional<std::string>& apiServerName) {
    std::string url = Domain::getPlatformUrlByAPIServerName(apiServerName);  // throws MOB_011
    {
        auto& state = addressState();
        std::lock_guard lock(state.mutex);
        state.url = url;
    }
    auto queue = plat::queues().makeSerial(kBackgroundIdentifier, plat::Qos::Background);
    // The queue's last owner waits for its work, so the block owns its own queue: the caller lets
    // go of it at once, and the refresh when it ends, on the queue's worker, which then ends alone.
    // Nothing static owns it: exit never waits for a refresh still running.
    queue->async([refresh = BinRangeRefresh::take(), url = std::move(url), queue]() mutable {
        refresh.run(url);
        queue.reset();
    });
}

void BinRangeScheduler::refresh(const std::string& url) { BinRangeRefresh::take().run(url); }

bool BinRangeScheduler::isBinRangeNeedUpdates() { return BinRangeRefresh::take().needsUpdate(); }

bool BinRangeScheduler::saveBinRangeContentFromServer(const std::string& url) {
    return BinRangeRefresh::take().download(url);
}

bool BinRangeScheduler::isValidBinRangeJSON(const plat::Bytes& text, const std::string& url) {
    return BinRangeRefresh::take().isValidFile(text, url);
}

bool BinRangeScheduler::createAndSaveBinRangeFile(const plat::Bytes& text, const std::string& url) {
    return BinRangeRefresh::take().store(text, url);
}

bool BinRangeScheduler::saveDefaultBinRangeFile() { return BinRangeRefresh::take().placeDefaultCopy(); }

std::string BinRangeScheduler::getBinRangeStorageFolderUrl() { return plat::FileSystem::current().libraryDirectory(); }

std::string BinRangeScheduler::getBinRangeFilePath() {
    std::string folder = getBinRangeStorageFolderUrl();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + kDefaultBinRangeFileName + "." + kDefaultBinRangeFileExtension;
}

std::optional<std::string> BinRangeScheduler::getDefaultBinRangeFileURL() {
    return BundleUtil::getBundle()->path(kDefaultBinRangeFileName, kDefaultBinRangeFileExtension);
}

bool BinRangeScheduler::isBinRangeFileExist() { return BinRangeRefresh::take().fileExists(); }

}  // namespace vemo
