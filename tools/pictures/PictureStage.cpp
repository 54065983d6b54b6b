/*
 * Builds the surroundings of one payment, plays it to a screen, photographs the window and takes
 * it all down again. Construction first replaces services of the test environment and sizes the
 * screen, then starts the display, the window and the library; a failure there is kept for
 * ready(), to be asked before anything else. start() scripts the simulator and hands the payment
 * to the library, whose callbacks only raise a shared counter that ended() reads. Both start() and
 * the teardown go through settle(), which lets animations, layout and drawing finish in that
 * order.
 */
#include "tools/pictures/PictureStage.h"

#include <gtk/gtk.h>

#include <vemo/Vemo.h>

#include <cstring>
#include <iostream>

#include "platform/dispatch/NotificationCenter.h"
#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/display/Display.h"
#include "platform/display/GtkRuntime.h"
#include "platform/display/Screenshot.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/LocaleSettings.h"
#include "platform/testing/ProcessState.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "sdk/View/DropDown/src/DropDownZQ.h"
#include "sdk/View/HelperView.h"
#include "sdk/View/LibraryNibs.h"
#include "sdk/ViewController.h"
#include "tests/support/AllowListTransport.h"
#include "tools/sim/AccessControlServer.h"

namespace vemo::pictures {
namespace {

using plat::display::Display;
using plat::display::GtkRuntime;

// A well-formed test key (the simulator accepts any).
constexpr const char* kPublicKey = "69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5";

// A bound only for a hang: what is waited for comes long before on any machine.
constexpr double kHangSeconds = 20;
// Passes of the display until the layout settles; a layout still changing after these loops.
constexpr int kMaxLayoutPasses = 8;

// Compares each four-byte pixel with the first, so one differing pixel is enough for false. An
// image of one pixel or none counts as uniform.
bool uniform(const plat::display::Pixels& pixels) {
    for (size_t i = 4; i < pixels.rgba.size(); i += 4)
        if (std::memcmp(&pixels.rgba[i], pixels.rgba.data(), 4) != 0) return false;
    return true;
}

}  // namespace

PictureStage::PictureStage(PictureStudio& studio, const PictureFormat& format, bool realTime)
    : studio_(studio), format_(format), realTime_(realTime) {
    env_.emplace();
    plat::testing::resetProcessState();
    plat::NotificationCenter::defaultCenter().removeAll();
    registerLibraryNibs();
    plat::Env& env = env_->env();
    env.locale =
        std::make_shared<plat::LocaleSettings>(std::vector<std::string>{format.language}, format.language, "UTC");
    env.http = test::simulatorOnlyTransport(studio.simulator());
    env.queues = std::make_shared<plat::ThreadQueueFactory>();
    // Once the clock is the system's, advancing the test environment no longer drives the
    // animations, which is why settle() branches on the same flag.
    if (realTime) env.clock = std::make_shared<plat::SystemClock>();

    plat::ui::Screen::main().setBounds({0, 0, format.width(), format.height()});
    plat::ui::Device::current().setOrientation(plat::ui::DeviceOrientation::portrait);
    plat::ui::Device::current().setUserInterfaceIdiom(format.size == "tablet" ? plat::ui::UserInterfaceIdiom::pad
                                                                              : plat::ui::UserInterfaceIdiom::phone);
    displayStarted_ = Display::start(&displayError_);
    if (!displayStarted_) return;
    if (realTime) {
        std::string error;
        env.webEngine = studio.webEngine(&error);
        if (!env.webEngine) {
            displayStarted_ = false;
            displayError_ = error;
            return;
        }
    }
    window_ = plat::ui::Window::make();
    app_ = std::make_shared<plat::ui::ViewController>();
    window_->setRootViewController(app_);
    window_->makeKeyAndVisible();
    appDelegate_->mainWindow = window_;
    plat::ui::Application::shared().setDelegate(appDelegate_);
    Vemo::initialize(kPublicKey);
}

PictureStage::~PictureStage() {
    // endPayment() dereferences the window, which is still null when construction stopped early.
    if (displayStarted_) endPayment();
    studio_.simulator().releaseStalls();
    if (env_) env_->drain();
    // The delegate holds a second reference to the window, so both are dropped before the display
    // stops. The environment goes last, after all that was set up on it.
    appDelegate_->mainWindow.reset();
    window_.reset();
    app_.reset();
    if (displayStarted_) Display::stop();
    plat::testing::resetProcessState();
    plat::NotificationCenter::defaultCenter().removeAll();
    env_.reset();
}

bool PictureStage::ready(std::string* error) const {
    if (!displayStarted_ && error) *error = displayError_;
    return displayStarted_;
}

bool PictureStage::start(const std::string& dnaJson, std::vector<sim::SimOutcome> outcomes, std::string* error) {
    const std::string answer = studio_.simulator().createPayment(dnaJson);
    const auto parsed = plat::parseJson(answer);
    const plat::Any* inner = parsed ? parsed->find("answer") : nullptr;
    const plat::Any* formToken = inner ? inner->find("formToken") : nullptr;
    if (!formToken || !formToken->asString()) {
        if (error) *error = "the simulator created no payment";
        return false;
    }
    // A final paid answer follows the caller's outcomes, so one refusal becomes refusal, then
    // paid. The script is in place before the library gets the payment and can ask for an answer.
    outcomes.push_back(sim::SimOutcome::paid());
    studio_.simulator().script(*formToken->asString(), std::move(outcomes));
    // The callbacks hold the counter itself and not the stage, so one that runs late still has a
    // live object to raise.
    auto count = outcomes_;
    Vemo::process(
        presenting(app_), answer, [count](const VemoResponse&) { ++*count; },
        [count](const VemoError&, const std::optional<VemoResponse>&) { ++*count; });
    // An outcome also ends the wait, so a payment that fails at once is reported without waiting
    // out the time limit; it counts as a failure because there is no screen to photograph.
    const bool shown = waitFor([&] { return player_.form() || player_.selector() || ended(); });
    if (!shown || ended()) {
        if (error) *error = "the payment showed no screen";
        return false;
    }
    settle();
    return true;
}

bool PictureStage::waitFor(const std::function<bool()>& done, double seconds) {
    return GtkRuntime::runUntil(done, seconds);
}

void PictureStage::settle() {
    if (realTime_) {
        // The animations started so far end on the system clock: their completions (and what
        // those queue) run from the main loop.
        if (!waitFor([] { return plat::ui::Animator::pendingCount() == 0; }, kHangSeconds))
            std::cerr << "vemo-pictures: " << plat::ui::Animator::pendingCount() << " animations did not end within "
                      << kHangSeconds << " s\n";
    } else {
        // The library's animations last a third of a second.
        for (int step = 0; step < 4; ++step) {
            // Four quarter steps make one virtual second. An animation of a third of a second ends
            // in the second step, and one that its completion starts by 0.5 ends by about 0.83,
            // within the fourth.
            env_->advance(0.25);
            env_->drain();
        }
    }
    settleLayout();
    drawFrame();
}

bool PictureStage::settleLayout() {
    // A pass that solves may change what the next one solves (a content size that follows its
    // rows, a label that wraps in its new width): pass again until one solves nothing.
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
        // The solve count is read on both sides of a pass. If passes one and two solve something
        // and the third does not, the third returns true; a layout already at rest costs one pass.
        const auto solves = Display::solveCount(*window_);
        Display::syncNow();
        if (Display::solveCount(*window_) == solves) return true;
    }
    std::cerr << "vemo-pictures: the layout still changed after " << kMaxLayoutPasses << " passes\n";
    return false;
}

bool PictureStage::drawFrame() {
    auto* native = static_cast<GtkWindow*>(Display::nativeWindow(*window_));
    if (!native) return false;
    // Read before the draw is queued, so the requested frame is sure to raise the count above it.
    // The queued draw matters: an unchanged window would otherwise draw nothing and the wait would
    // run out.
    const auto before = Display::framesDrawn(*window_);
    gtk_widget_queue_draw(gtk_window_get_child(native));
    return waitFor([&] { return Display::framesDrawn(*window_) > before; }, kHangSeconds);
}

bool PictureStage::shoot(const std::string& path, std::string* error) {
    settleLayout();
    // A frame drawn while the window is being re-allocated can come out empty: take the next one.
    std::optional<plat::display::Pixels> pixels;
    // Stops at the first capture with more than one colour. After five attempts the last capture
    // is written even if uniform, so a screen that really is one colour still gives a file.
    for (int attempt = 0; attempt < 5 && !(pixels && !uniform(*pixels)); ++attempt) {
        if (!drawFrame()) {
            if (error) *error = "the window drew no frame";
            return false;
        }
        pixels = plat::display::capture(*window_);
    }
    if (!pixels) {
        if (error) *error = "the window is not shown";
        return false;
    }
    if (!pixels->savePng(path)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

void PictureStage::endPayment() {
    studio_.simulator().releaseStalls();
    // What lies over the payment is closed first, and settle() lets it disappear before the screen
    // beneath is driven.
    if (auto list = DropDownZQ::visibleDropDown()) list->hide();
    if (auto* dialog = shownIn<HelperView>(*window_); dialog && dialog->btnClose()) driver_.tap(*dialog->btnClose());
    settle();
    // The authentication page is asked about before the form, so an open challenge is answered
    // rather than the form being quit.
    if (player_.authenticationShown())
        player_.passAuthentication(plat::Any(studio_.simulator().accessControlServer().completeChallenge()));
    else if (player_.form())
        player_.quit();
    else if (player_.selector())
        player_.quitSelector();
    // The result is not used: after ten seconds without an outcome the teardown goes on all the
    // same.
    waitFor([&] { return ended(); }, 10);
    settle();
}

}  // namespace vemo::pictures
