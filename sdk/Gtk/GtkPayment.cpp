#include "sdk/Gtk/GtkPayment.h"

#include <gtk/gtk.h>

#include <exception>
#include <utility>

#include <vemo/ErrorType.h>
#include <vemo/PresentationDetail.h>
#include <vemo/VemoMobError.h>

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/ReleasedOnMain.h"
#include "platform/display/GtkRuntime.h"
#include "platform/display/LoopGuard.h"
#include "platform/foundation/Console.h"
#include "sdk/Gtk/PaymentWindow.h"
#include "sdk/VemoInternal.h"

namespace vemo::gtk {

namespace {

// The window the host is working in: the default application's active window, else the toplevel
// that has the focus; null when there is none. A payment's own window is never the host's: the
// window of the payment before, active until its teardown (a later turn than the payment's end),
// would take the next payment down with it.
GtkWindow* activeHostWindow() {
    if (GApplication* application = g_application_get_default(); application && GTK_IS_APPLICATION(application))
        if (GtkWindow* window = gtk_application_get_active_window(GTK_APPLICATION(application));
            window && !PaymentWindow::isPaymentWindow(window))
            return window;
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0, count = g_list_model_get_n_items(toplevels); i < count; ++i) {
        auto* window = static_cast<GtkWindow*>(g_list_model_get_item(toplevels, i));
        g_object_unref(window);  // the list keeps it
        if (gtk_window_is_active(window) && gtk_widget_get_visible(GTK_WIDGET(window)) &&
            !PaymentWindow::isPaymentWindow(window))
            return window;
    }
    return nullptr;
}

// Whether `window` is still one of the toolkit's windows (a destroyed one is dropped from them,
// even while references keep the object).
bool isOpen(GtkWindow* window) {
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0, count = g_list_model_get_n_items(toplevels); i < count; ++i) {
        auto* listed = static_cast<GtkWindow*>(g_list_model_get_item(toplevels, i));
        g_object_unref(listed);  // the list keeps it
        if (listed == window) return true;
    }
    return false;
}

}  // namespace

GtkPayment::GtkPayment(GtkWindow* parent, std::function<void()> delivered)
    : parent_(parent), delivered_(std::move(delivered)) {}

GtkPayment::~GtkPayment() { releaseParent(); }

void GtkPayment::watchParent() {
    if (!parent_) return;
    // Held weakly: the host owns its window. Destroying it drops GTK's own reference, which ends the
    // payment ("destroy"), as does the window losing its surface while another reference keeps it
    // ("unrealize"); its finalisation only forgets it.
    g_object_weak_ref(G_OBJECT(parent_), &GtkPayment::onParentFinalized, this);
    for (const char* ending : {"destroy", "unrealize"})
        parentSignals_.push_back(plat::display::SignalConnection::connect(
            parent_, ending, "the host's window going", [this](GtkWidget*) { onParentDestroyed(this); }));
}

void GtkPayment::releaseParent() {
    GtkWindow* parent = std::exchange(parent_, nullptr);
    parentSignals_.clear();
    if (!parent) return;
    g_object_weak_unref(G_OBJECT(parent), &GtkPayment::onParentFinalized, this);
}

void GtkPayment::onParentFinalized(void* data, GObject*) {
    auto* self = static_cast<GtkPayment*>(data);
    self->parent_ = nullptr;  // gone: its handlers went with it
    // Run by GLib's finalisation: nothing may unwind into it.
    plat::display::guarded("the host's window going", [self] {
        self->end(VemoMobError(ErrorType::kUnexpectedError, PresentationDetail::kWindowDestroyed));
    });
}

void GtkPayment::onParentDestroyed(void* data) {
    auto* self = static_cast<GtkPayment*>(data);
    self->releaseParent();
    self->end(VemoMobError(ErrorType::kUnexpectedError, PresentationDetail::kWindowDestroyed));
}

bool GtkPayment::start(GtkWindow* parent, const std::string& createPaymentAnswer, Vemo::SuccessCallback onSuccess,
                       Vemo::ErrorCallback onError, std::function<void()> delivered) {
    // A payment is open: refused without a word, before any window opens.
    if (frontEnd().isPaymentInProcess()) return false;
    if (parent && !isOpen(parent)) {
        // Destroyed before the call reached the main thread (the call held a reference on the way).
        if (onError)
            onError(VemoMobError(ErrorType::kUnexpectedError, PresentationDetail::kWindowDestroyed), std::nullopt);
        if (delivered) delivered();
        return false;
    }
    if (!parent) parent = activeHostWindow();
    if (parent && gtk_widget_get_display(GTK_WIDGET(parent)) != gdk_display_get_default()) {
        // The payment's screens are shown on GTK's default display only.
        if (onError)
            onError(VemoMobError(ErrorType::kUnexpectedError, PresentationDetail::kOtherDisplay), std::nullopt);
        if (delivered) delivered();
        return false;
    }
    // A networking thread may hold the last copy (see the header): the payment goes on main.
    auto self = plat::releasedOnMain(std::make_shared<GtkPayment>(parent, std::move(delivered)));
    std::weak_ptr<GtkPayment> weak = self;
    self->window_ = std::make_unique<PaymentWindow>(parent, [weak] {
        if (auto payment = weak.lock()) payment->end(VemoMobError(ErrorType::kPaymentCancelled));
    });
    self->watchParent();
    self->onError_ = onError;

    // The callbacks keep the payment (and so its window) until they have run. A success comes on a
    // networking thread, an error on the main thread: both go to the main thread's next turn.
    auto success = [self, onSuccess = std::move(onSuccess)](const VemoResponse& response) {
        self->outcome_ = true;
        plat::MainQueue::async([self, onSuccess, response] {
            self->finish([&] {
                if (onSuccess) onSuccess(response);
            });
        });
    };
    auto error = [self, onError = std::move(onError)](const VemoError& failure,
                                                      const std::optional<VemoResponse>& response) {
        self->outcome_ = true;
        plat::MainQueue::async([self, onError, failure, response] {
            self->finish([&] {
                if (onError) onError(failure, response);
            });
        });
    };
    try {
        self->payment_ =
            frontEnd().startPayment(self->window_->root(), createPaymentAnswer, std::move(success), std::move(error));
    } catch (...) {
        self->finished_ = true;
        self->window_.reset();
        self->releaseParent();
        throw;
    }
    if (self->payment_ == 0 && !self->outcome_) {
        // Refused (a payment is open): its callbacks never come. (A payment ended at once has its
        // error queued and closes the window itself.)
        self->finished_ = true;
        self->window_.reset();
        self->releaseParent();
        return false;
    }
    plat::display::GtkRuntime::setDisplayLostHandler([weak] {
        if (auto payment = weak.lock()) payment->displayLost();
    });
    return true;
}

void GtkPayment::end(const VemoError& error) {
    if (finished_) return;
    frontEnd().endPayment(payment_, error);
}

void GtkPayment::finish(const std::function<void()>& callHost) {
    if (finished_) return;
    finished_ = true;
    window_.reset();
    releaseParent();
    deliver(callHost);
}

void GtkPayment::displayLost() {
    if (finished_) return;
    finished_ = true;
    // The window stays as it is: the toolkit ends the process once this returns. The host hears
    // whether the server may hold the payment, as from any other end.
    const VemoError lost = frontEnd().paymentEndingError(
        payment_, VemoMobError(ErrorType::kUnexpectedError, PresentationDetail::kDisplayLost));
    deliver([this, &lost] {
        if (onError_) onError_(lost, std::nullopt);
    });
}

void GtkPayment::deliver(const std::function<void()>& callHost) {
    // Run by the main loop: what the host's callback throws stops here.
    try {
        callHost();
    } catch (const std::exception& exception) {
        plat::Console::print({"VemoGtk: the payment's callback threw:", exception.what()});
    } catch (...) {
        plat::Console::print({"VemoGtk: the payment's callback threw"});
    }
    if (delivered_) delivered_();
}

}  // namespace vemo::gtk
