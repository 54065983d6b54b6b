/*
 * Queues a payment's start as an idle call on GLib's loop and turns what it throws into one call
 * of the host's error callback. post packs both functions into a shared Call, and run executes it
 * with a wrapped callback.
 */
#include "sdk/Gtk/CarriedStart.h"

#include <glib.h>

#include <memory>
#include <utility>

#include <vemo/ErrorType.h>
#include <vemo/VemoMobError.h>

#include "platform/display/LoopGuard.h"
#include "platform/display/LoopSource.h"

namespace vemo::gtk {

namespace {

struct Call {
    CarriedStart::Start start;
    Vemo::ErrorCallback onError;
};

void run(Call& call) {
    // Shared, because copies of the callback may outlive this function and must all see the same
    // flag.
    auto heard = std::make_shared<bool>(false);
    const Vemo::ErrorCallback once = [heard, host = call.onError](const VemoError& error,
                                                                  const std::optional<VemoResponse>& response) {
        // The flag is set before the host is called, so a host callback that throws out of start
        // is not called again by the handlers below.
        if (*heard) return;
        *heard = true;
        if (host) host(error, response);
    };
    // What the host's callback throws stops at the guard, as every callback of a payment's does.
    const auto fail = [&once](const VemoError& error) {
        plat::display::guarded("the payment's error callback", [&] { once(error, std::nullopt); });
    };
    try {
        call.start(once);
    } catch (const VemoError& error) {
        fail(error);
    } catch (...) {
        plat::display::logDropped("starting a payment carried to the main thread");
        fail(VemoMobError(ErrorType::kUnexpectedError));
    }
}

}  // namespace

void CarriedStart::post(Start start, Vemo::ErrorCallback onError) {
    // Run by GLib's loop under its guard: nothing escapes.
    plat::display::addIdle(
        "starting a payment carried to the main thread",
        [call = std::make_shared<Call>(Call{std::move(start), std::move(onError)})] {
            run(*call);
            // False removes the idle source, so the start runs once.
            return false;
        },
        G_PRIORITY_DEFAULT);
}

}  // namespace vemo::gtk
