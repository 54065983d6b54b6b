// The payment calls of the entry class: the one instance behind the class-level calls keeps the
// accepted key, the card-scan option, the engine handler and the processing queue.
#include <vemo/ErrorType.h>
#include <vemo/Vemo.h>
#include <vemo/VemoMobError.h>

#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

#include <vemo/PresentationDetail.h>

#include "platform/dispatch/ConcurrentQueue.h"
#include "platform/dispatch/MainLoop.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/Permanent.h"
#include "sdk/Client/Core/LoopbackTestServer.h"
#include "sdk/Configurations/EnvironmentValidator.h"
#include "sdk/Engine/EngineHandler.h"
#include "sdk/Scheduler/BinRangeScheduler.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/Util/SDKLogger.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/VemoInternal.h"
#include "sdk/ViewController.h"

namespace vemo {

// Keeps one process-wide instance and runs payments through it. Initialization stores the key and
// the card-scan option there; starting a payment copies them under the mutex, inside a barrier
// block on the processing queue, and creates the engine handler or refills the one kept from
// before. The status and ending calls copy the handler reference under the same mutex and use it
// after unlocking. A payment needs an accepted key first and an attached main loop.
static_assert(std::is_same_v<Vemo::SuccessCallback, PaymentSuccessCallback> &&
                  std::is_same_v<Vemo::ErrorCallback, PaymentErrorCallback>,
              "the engine passes the app's callbacks along as they are");

namespace {

struct Instance {
    // Guards the three fields: initialize runs on the caller's thread, process on the queue.
    std::mutex mutex;
    // Empty until initialize accepts a key; startPayment takes the absence to mean the library is
    // not initialized.
    std::optional<std::string> publicKey;
    // Null until the first payment passes its checks; later payments reuse this handler with new
    // data.
    plat::Ref<EngineHandler> engineHandler;
    bool isCardScanEnabled = false;
    plat::ConcurrentQueue processQueue{"com.vemo-network.sdk"};
};

// Permanent: a host may return from main while a payment is up, and that payment's teardown (its
// window, the display's list of windows) must not run after the display's own statics went.
Instance& instance() {
    static plat::Permanent<plat::Once<std::shared_ptr<Instance>>> once([] { return std::make_shared<Instance>(); });
    return *once->get();
}

// Gives nullopt for a missing key and also for a value of another type: card scanning set as the
// string "true" reads as absent, and initialize then uses false.
template <class T> std::optional<T> option(const Vemo::Options& options, std::string_view key) {
    auto found = options.find(key);
    if (found == options.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    return std::nullopt;
}

}  // namespace

// The key is checked before the instance is touched, so a rejected key leaves earlier settings as
// they were. A later accepted call replaces the key, and the next payment hands it to the existing
// handler.
void Vemo::initialize(const std::string& publicKey, const Options& options) {
    if (!EnvironmentValidator::isValidKey(publicKey)) {
        SDKLogger::log("Invalid key found in initialize sdk");
        throw VemoMobError(ErrorType::kInvalidKey);
    }
    auto& self = instance();
    {
        std::lock_guard lock(self.mutex);
        self.publicKey = publicKey;
    }
    ErrorTracker::initErrorTracker(publicKey);
    ErrorTracker::addExtra("initializationApiServerName", option<std::string>(options, apiServerName));
    {
        std::lock_guard lock(self.mutex);
        // Calling initialize again without this option turns card scanning off, as absence counts
        // as false.
        self.isCardScanEnabled = option<bool>(options, cardScanningEnabled).value_or(false);
    }
    ThemeResource::loadThemeDict(option<std::string>(options, themeFileName));
    BinRangeScheduler::checkAndUpdateBinRangeFile(option<std::string>(options, apiServerName));
}

std::uint64_t startPayment(plat::Ref<plat::ui::ViewController> viewController, const std::string& createPaymentAnswer,
                           Vemo::SuccessCallback onSuccess, Vemo::ErrorCallback onError) {
    auto& self = instance();
    // Set when nothing would ever run the payment: it then ends here, through the error callback.
    std::optional<VemoMobError> unstartable;
    std::uint64_t payment = 0;
    // The check for an open payment and the start of a new one share one barrier block, so two
    // concurrent calls cannot interleave between them.
    self.processQueue.syncBarrier([&] {
        plat::Ref<EngineHandler> handler;
        std::optional<std::string> key;
        bool scan = false;
        {
            // Copied out so that the handler is called without the mutex: it is not recursive, and
            // isPaymentInProcess and endPayment lock it too.
            std::lock_guard lock(self.mutex);
            handler = self.engineHandler;
            key = self.publicKey;
            scan = self.isCardScanEnabled;
        }
        // A payment already open: this call is dropped without a word, as documented.
        if (handler && handler->isPaymentInProcess()) return;
        // Tested before the main loop, so a missing key throws even where no main loop is
        // attached.
        if (!key) throw VemoMobError(ErrorType::kInitilizationRequired);
        if (!plat::MainLoop::isAttached()) {
            // Only recorded here; the callback runs after the barrier block, so an app that starts
            // another payment from it does not re-enter the queue.
            unstartable = VemoMobError(ErrorType::kUnexpectedError, PresentationDetail::kNoMainLoop);
            return;
        }
        if (!handler) {
            handler = EngineHandler::create(*key, std::move(viewController), createPaymentAnswer, std::move(onSuccess),
                                            std::move(onError), scan);
            std::lock_guard lock(self.mutex);
            // Stored before process() runs, so the status and ending calls can already find the
            // handler while the payment starts.
            self.engineHandler = handler;
        } else {
            handler->updateEngineHandlerData(createPaymentAnswer, *key, scan, std::move(viewController),
                                             std::move(onSuccess), std::move(onError));
        }
        payment = handler->process();
    });
    // onError is still intact here: it is moved from only on the paths that leave `unstartable`
    // empty.
    if (unstartable && onError) onError(*unstartable, std::nullopt);
    return payment;
}

bool isPaymentInProcess() {
    plat::Ref<EngineHandler> handler;
    {
        std::lock_guard lock(instance().mutex);
        handler = instance().engineHandler;
    }
    return handler && handler->isPaymentInProcess();
}

void endPayment(std::uint64_t payment, const VemoError& error) {
    plat::Ref<EngineHandler> handler;
    {
        std::lock_guard lock(instance().mutex);
        handler = instance().engineHandler;
    }
    // The copied reference keeps the handler alive after unlocking; before the first payment there
    // is none, and the call does nothing.
    if (handler) handler->endPayment(payment, error);
}

VemoError paymentEndingError(std::uint64_t payment, const VemoError& error) {
    plat::Ref<EngineHandler> handler;
    {
        std::lock_guard lock(instance().mutex);
        handler = instance().engineHandler;
    }
    // Without a handler no payment has been started, so the error goes back unchanged.
    return handler ? handler->endingError(payment, error) : error;
}

void Vemo::process(std::shared_ptr<ViewController> viewController, const std::string& createPaymentAnswer,
                   SuccessCallback onSuccess, ErrorCallback onError) {
    startPayment(viewController ? viewController->screen() : nullptr, createPaymentAnswer, std::move(onSuccess),
                 std::move(onError));
}

void Vemo::useLoopbackTestServer(int port, const std::string& authorityPem) {
    LoopbackTestServer::use(port, authorityPem);
}

}  // namespace vemo
