// The GTK presentation's entry calls: GTK started and joined on the first call, the payment started
// on the main thread, and the blocking variant running GLib's default context until the callback.
#include <vemo/VemoGtk.h>

#include <gtk/gtk.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>

#include <vemo/ErrorType.h>
#include <vemo/PresentationDetail.h>
#include <vemo/VemoMobError.h>

#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/display/Display.h"
#include "platform/display/GtkRuntime.h"
#include "sdk/Gtk/CarriedStart.h"
#include "sdk/Gtk/GtkPayment.h"
#include "sdk/Gtk/PageEngine.h"

namespace vemo {

namespace {

using plat::display::GtkRuntime;

// Starts GTK on the calling thread unless the host did, makes that thread the library's main thread,
// and has GLib's default context run the library's main queue. False without a display (the next
// call tries again).
bool startGtk() {
    if (!plat::MainLoop::isAttached()) plat::MainLoop::attachToCurrentThread();
    if (!plat::display::Display::start()) return false;
    GtkRuntime::driveMainLoopFromGLib(true);
    gtk::PageEngine::prepare();
    return true;
}

// Starts a payment on the main thread (the calling one); false when none started.
bool startOnMain(GtkWindow* parent, const std::string& answer, Vemo::SuccessCallback onSuccess,
                 Vemo::ErrorCallback onError, std::function<void()> delivered) {
    if (!startGtk()) {
        if (onError) onError(VemoMobError(ErrorType::kUnexpectedError, PresentationDetail::kNoDisplay), std::nullopt);
        if (delivered) delivered();
        return false;
    }
    return gtk::GtkPayment::start(parent, answer, std::move(onSuccess), std::move(onError), std::move(delivered));
}

// The library's main thread: the one its main loop is attached to; before the first payment, the
// thread that owns GLib's default main context: the one running it now, else (no loop runs) the
// process's first thread, where GTK starts. A worker never takes the role: the web engine aborts
// the process when its views are made on one thread and run by another's loop.
bool onMainThread() {
    if (plat::MainLoop::isAttached()) return plat::MainQueue::isMainThread();
    GMainContext* context = g_main_context_default();
    if (g_main_context_is_owner(context)) return true;
    if (gettid() != getpid() || !g_main_context_acquire(context)) return false;
    g_main_context_release(context);
    return true;
}

}  // namespace

void VemoGtk::process(GtkWindow* parent, const std::string& createPaymentAnswer, Vemo::SuccessCallback onSuccess,
                      Vemo::ErrorCallback onError) {
    if (onMainThread()) {
        startOnMain(parent, createPaymentAnswer, std::move(onSuccess), std::move(onError), {});
        return;
    }
    // Carried to the main thread by GLib: what the start would throw goes to the error callback
    // there. The parent is referenced on the way (and released there); destroyed meanwhile, it ends
    // the payment there (GtkPayment::start).
    if (parent) g_object_ref(parent);
    std::shared_ptr<GtkWindow> held(parent, [](GtkWindow* window) {
        if (window) g_object_unref(window);
    });
    gtk::CarriedStart::post(
        [held, createPaymentAnswer, onSuccess = std::move(onSuccess)](const Vemo::ErrorCallback& reportError) {
            startOnMain(held.get(), createPaymentAnswer, onSuccess, reportError, {});
        },
        std::move(onError));
}

void VemoGtk::processAndWait(GtkWindow* parent, const std::string& createPaymentAnswer, Vemo::SuccessCallback onSuccess,
                             Vemo::ErrorCallback onError) {
    if (!onMainThread() || g_main_depth() > 0)
        throw VemoMobError(ErrorType::kUnexpectedError, PresentationDetail::kLoopUnavailable);
    auto delivered = std::make_shared<bool>(false);
    if (!startOnMain(parent, createPaymentAnswer, std::move(onSuccess), std::move(onError),
                     [delivered] { *delivered = true; }))
        return;
    while (!*delivered) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace vemo
