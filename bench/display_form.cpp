// The card form on a real display (GTK 4, cairo renderer, under xvfb-run -a), and a bare GTK 4
// entry beside it (the figure a person compares against):
//  - KeyPressToFrame: one real key press (XTest) in the card-number field until the first frame
//    the window drew (its frame clock's after-paint) after the field took the new text (manual time); the counters key_p50_ms and key_p95_ms
//    are the median and 95th percentile of that run's key presses (each repetition of
//    --benchmark_repetitions is a run of its own; the aggregates give their spread). Each key is
//    sent as soon as the previous key's frame is drawn, so it waits almost a whole period of the
//    60 Hz frame clock: the worst phase, an upper bound rather than what a person typing sees;
//  - KeyPressToFrameSpreadPhases: the same, each key sent a fixed delay after the previous key's
//    frame, the delays 0, 2, 4 ... 16 ms in turn (the wait ends at that time, to the millisecond),
//    spread evenly over the frame period as a person's keys arrive at any point of it; the wait
//    itself is not timed; same counters;
//  - BareEntryKeyPressToFrame and BareEntryKeyPressToFrameSpreadPhases: the same two on a GtkEntry
//    alone in a GtkWindow of the same size, measured the same way;
//  - LibraryShareOfAKey: the same edit through the field's delegate path and the display's sync
//    (solve when needed, text widget updated), without the toolkit's event and frame clock; the
//    counters key_p50_us and key_p95_us per key press. Argument 0 types a digit and deletes it (the
//    detected brand changes at every press: its logo row is built again), 1 types a whole card
//    number and deletes it digit by digit (the brand changes at the first digit and at the last);
//  - ProcessToFirstFrame: Vemo::process until the form's first frame is drawn, GTK already started;
//    the counter first_form_rss_kb is the resident memory the process's first opening of the form
//    added (whichever benchmark opened it first: fonts, pictures and screens loaded once), and
//    form_rss_kb what a later opening adds at most (this run's openings after its first).
//   xvfb-run -a build-rel/bench/bench_display_form --benchmark_repetitions=3
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <vemo/Vemo.h>

#include "platform/dispatch/NotificationCenter.h"
#include "platform/display/Display.h"
#include "platform/display/GtkRuntime.h"
#include "platform/testing/Driver.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/View/LibraryNibs.h"
#include "sdk/ViewController.h"
#include "tests/support/FormTokenBuilder.h"

// X11's headers define names (None, Bool) the platform's headers use: last.
#include <gdk/x11/gdkx.h>
extern "C" {
#include <xdo.h>
}

namespace {

using plat::display::Display;
using plat::display::GtkRuntime;
using Clock = std::chrono::steady_clock;

const char* kPublicKey = "69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5";

// The `fraction` quantile of `samples` (nearest rank; 0 when empty).
double quantile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const size_t rank = size_t(std::ceil(fraction * double(samples.size())));
    return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// The resident memory the process's first opening of the form added (0 until it opened).
long firstOpeningKb = 0;
bool openedBefore = false;

// A window that takes real key presses in one text field, as the timing loop sees it.
struct KeyTarget {
    virtual ~KeyTarget() = default;
    virtual Window xid() = 0;
    virtual std::string text() = 0;
    virtual unsigned long long frames() = 0;
};

// A fake environment, a key window with the app's screen, the display started.
struct Stage {
    Stage() {
        setenv("GSK_RENDERER", "cairo", 0);
        setenv("GTK_A11Y", "none", 0);
        env.emplace();
        plat::testing::resetProcessState();
        vemo::registerLibraryNibs();
        std::string error;
        if (!Display::start(&error)) throw std::runtime_error(error);
        window = plat::ui::Window::make();
        window->makeKeyAndVisible();
        app = std::make_shared<plat::ui::ViewController>();
        window->setRootViewController(app);
        vemo::Vemo::initialize(kPublicKey);
        answer = vemo::testing::FormTokenBuilder::createPaymentAnswer(vemo::testing::FormTokenBuilder::build(
            readFile(std::string(VEMO_TEST_FIXTURES_DIR) + "/dna/minimal.json"), "01"));
        GtkRuntime::runUntil([&] { return Display::framesDrawn(*window) > 0; }, 10);
    }
    ~Stage() {
        Display::stop();
        plat::testing::resetProcessState();
        plat::NotificationCenter::defaultCenter().removeAll();
        env.reset();
    }
    // Starts a payment; returns once its form's first frame is drawn.
    bool open() {
        const auto frames = Display::framesDrawn(*window);
        const long before = residentKb();
        vemo::Vemo::process(
            vemo::presenting(app), answer, [](const vemo::VemoResponse&) {},
            [this](const vemo::VemoError&, const std::optional<vemo::VemoResponse>&) { ++ended; });
        const bool opened =
            GtkRuntime::runUntil([&] { return field() != nullptr && Display::framesDrawn(*window) > frames; }, 10);
        if (opened && !openedBefore) {
            openedBefore = true;
            firstOpeningKb = residentKb() - before;
        }
        return opened;
    }
    bool close() {
        const int before = ended;
        auto* quit = driver.findAs<plat::ui::Button>(vemo::AccessibilityIdentifiersConstant::btnQuitPaymentId);
        if (!quit || !driver.tap(*quit)) return false;
        return GtkRuntime::runUntil([&] { return ended > before && field() == nullptr; }, 10);
    }
    plat::ui::TextField* field() {
        return driver.findAs<plat::ui::TextField>(vemo::AccessibilityIdentifiersConstant::cardNumberField);
    }

    std::optional<plat::TestEnv> env;
    plat::Driver driver;
    plat::Ref<plat::ui::Window> window;
    plat::Ref<plat::ui::ViewController> app;
    std::string answer;
    int ended = 0;
};

// Frames a GtkWindow drew: its frame clock's after-paint signals, counted from construction.
struct PaintCounter {
    explicit PaintCounter(GtkWindow* window) : clock(gtk_widget_get_frame_clock(GTK_WIDGET(window))) {
        g_object_ref(clock);
        g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](PaintCounter* self) { ++self->painted; }), this);
    }
    ~PaintCounter() {
        g_signal_handlers_disconnect_by_data(clock, this);
        g_object_unref(clock);
    }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    GdkFrameClock* clock;
    unsigned long long painted = 0;
};

Window xidOf(GtkWindow* window) { return gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(window))); }

// The card form's number field as a key target.
struct FormTarget : KeyTarget {
    explicit FormTarget(Stage& shown)
        : stage(shown), window(static_cast<GtkWindow*>(Display::nativeWindow(*shown.window))), counter(window) {}
    Window xid() override { return xidOf(window); }
    std::string text() override { return stage.field()->textOrEmpty(); }
    unsigned long long frames() override { return counter.painted; }
    Stage& stage;
    GtkWindow* window;
    PaintCounter counter;
};

// A GtkEntry alone in a GtkWindow of the form's size, focused.
struct BareEntry : KeyTarget {
    BareEntry() {
        setenv("GSK_RENDERER", "cairo", 0);
        setenv("GTK_A11Y", "none", 0);
        std::string error;
        if (!GtkRuntime::start(&error)) throw std::runtime_error(error);
        window = GTK_WINDOW(gtk_window_new());
        gtk_window_set_default_size(window, 375, 667);
        entry = gtk_entry_new();
        gtk_widget_set_valign(entry, GTK_ALIGN_START);
        gtk_window_set_child(window, entry);
        gtk_window_present(window);
        GtkRuntime::runUntil([&] { return gtk_widget_get_mapped(entry); }, 10);
        counter = std::make_unique<PaintCounter>(window);
        gtk_widget_grab_focus(entry);
        GtkRuntime::runUntil([&] { return counter->painted > 0; }, 10);
    }
    ~BareEntry() override {
        counter.reset();
        gtk_window_destroy(window);
    }
    Window xid() override { return xidOf(window); }
    std::string text() override { return gtk_editable_get_text(GTK_EDITABLE(entry)); }
    unsigned long long frames() override { return counter->painted; }
    GtkWindow* window;
    GtkWidget* entry;
    std::unique_ptr<PaintCounter> counter;
};

// Times real key presses in `target`'s field, each sent `phasesMs[i % size]` after the frame
// drawn for the previous one; a digit, then its deletion, so the field stays short and every press
// changes the text. A press ends at the first frame drawn after the field took the new text.
void timeKeyPresses(benchmark::State& state, KeyTarget& target, const std::vector<double>& phasesMs) {
    xdo_t* xdo = xdo_new(nullptr);
    xdo_move_mouse_relative_to_window(xdo, target.xid(), 1, 1);
    GtkRuntime::runUntil([] { return false; }, 0.2);
    bool typing = true;
    size_t phase = 0;
    auto frameAt = Clock::now();
    std::vector<double> presses;
    presses.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const auto sendAt = frameAt + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double, std::milli>(phasesMs[phase]));
        phase = (phase + 1) % phasesMs.size();
        // The loop's wait ends at its deadline: the send time.
        for (auto now = Clock::now(); now < sendAt; now = Clock::now())
            GtkRuntime::runUntil([] { return false; }, std::chrono::duration<double>(sendAt - now).count());
        const std::string before = target.text();
        std::optional<unsigned long long> framesAtChange;
        const auto start = Clock::now();
        xdo_send_keysequence_window(xdo, CURRENTWINDOW, typing ? "4" : "BackSpace", 0);
        const bool drawn = GtkRuntime::runUntil(
            [&] {
                if (!framesAtChange && target.text() != before) framesAtChange = target.frames();
                return framesAtChange && target.frames() > *framesAtChange;
            },
            5);
        frameAt = Clock::now();
        const double seconds = std::chrono::duration<double>(frameAt - start).count();
        state.SetIterationTime(seconds);
        presses.push_back(seconds * 1e3);
        if (!drawn) {
            xdo_free(xdo);
            return state.SkipWithError("no frame with the new text");
        }
        typing = !typing;
    }
    xdo_free(xdo);
    state.counters["key_p50_ms"] = quantile(presses, 0.5);
    state.counters["key_p95_ms"] = quantile(presses, 0.95);
}

const std::vector<double> kRightAfterAFrame = {0};
const std::vector<double> kSpreadPhases = {0, 2, 4, 6, 8, 10, 12, 14, 16};

void timeFormKeyPresses(benchmark::State& state, const std::vector<double>& phasesMs) {
    Stage stage;
    if (!stage.open()) return state.SkipWithError("the form did not open");
    stage.field()->becomeFirstResponder();
    FormTarget target(stage);
    timeKeyPresses(state, target, phasesMs);
    stage.close();
}

void timeBareEntryKeyPresses(benchmark::State& state, const std::vector<double>& phasesMs) {
    BareEntry entry;
    timeKeyPresses(state, entry, phasesMs);
}

void KeyPressToFrame(benchmark::State& state) { timeFormKeyPresses(state, kRightAfterAFrame); }
BENCHMARK(KeyPressToFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void KeyPressToFrameSpreadPhases(benchmark::State& state) { timeFormKeyPresses(state, kSpreadPhases); }
// 22 rounds of the 9 delays: every phase weighs the same.
BENCHMARK(KeyPressToFrameSpreadPhases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(198);

void BareEntryKeyPressToFrame(benchmark::State& state) { timeBareEntryKeyPresses(state, kRightAfterAFrame); }
BENCHMARK(BareEntryKeyPressToFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BareEntryKeyPressToFrameSpreadPhases(benchmark::State& state) { timeBareEntryKeyPresses(state, kSpreadPhases); }
BENCHMARK(BareEntryKeyPressToFrameSpreadPhases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(198);

void LibraryShareOfAKey(benchmark::State& state) {
    Stage stage;
    if (!stage.open()) return state.SkipWithError("the form did not open");
    plat::ui::TextField* field = stage.field();
    field->becomeFirstResponder();
    const std::string number = state.range(0) == 0 ? "4" : "4111111111111111";
    size_t typed = 0;
    bool typing = true;
    std::vector<double> presses;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (typing)
            field->applyUserEdit(field->selectionRange(), number.substr(typed, 1));
        else
            field->applyUserEdit({field->selectionRange().location - 1, 1}, "");
        Display::syncNow();
        presses.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        typed += typing ? 1 : -1;
        if (typed == number.size() || typed == 0) typing = !typing;
    }
    stage.close();
    state.counters["key_p50_us"] = quantile(presses, 0.5);
    state.counters["key_p95_us"] = quantile(presses, 0.95);
}
BENCHMARK(LibraryShareOfAKey)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void ProcessToFirstFrame(benchmark::State& state) {
    Stage stage;
    std::optional<long> closedKb;  // after this run's first opening closed
    long laterKb = 0;
    for (auto _ : state) {
        if (!stage.open()) return state.SkipWithError("the form did not open");
        state.PauseTiming();
        if (closedKb) laterKb = std::max(laterKb, residentKb() - *closedKb);
        if (!stage.close()) return state.SkipWithError("the form did not close");
        if (!closedKb) closedKb = residentKb();
        state.ResumeTiming();
    }
    state.counters["first_form_rss_kb"] = double(firstOpeningKb);
    state.counters["form_rss_kb"] = double(laterKb);
}
BENCHMARK(ProcessToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
