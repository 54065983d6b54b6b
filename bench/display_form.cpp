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
//  - ProcessToFirstFrame: Vemo::process until the form's first frame is drawn, GTK already started,
//    each opening 50 ms (untimed) after the last one closed, its window's frame clock idle;
//    the counter first_form_rss_kb is the resident memory the process's first opening of the form
//    added (whichever benchmark opened it first: fonts, pictures and screens loaded once), and
//    form_rss_kb what a later opening adds at most (this run's openings after its first);
//    open_p50_ms and open_p95_ms the median and 95th percentile of the run's openings, and
//    open_cpu_p50_ms the median of the main thread's CPU time in them.
//  - SelectorRoundTrips: the payment-method selector, its "Credit cards" tile tapped, the card form
//    shown, its ✕ tapped, the selector shown again, 200 times in one window; each step ends at the
//    first frame drawn with the new screen. The counters open_cpu_ms_N and back_cpu_ms_N are the
//    main thread's CPU time of opening the form and of going back at round trip N (1, 10, 50, 100,
//    200), open_wall_ms_N and back_wall_ms_N their wall time (a screen change should cost the same
//    at the 200th round trip as at the first); VEMO_BENCH_ROUND_TRIPS=n stops after n; back on the
//    selector after the first and the last round trip, views_alive_1 and views_alive_last the
//    platform views alive in the process, signal_connections_* the display's signal connections,
//    solver_constraints_* and solver_variables_* what the window's solvers hold (the same both
//    times: what the form added went with it), heap_kb_* the process's heap in use;
//  - FocusedFieldIdle: one second of the form with its focused card number's cursor blinking; the
//    counter idle_cpu_percent is the main thread's CPU time in that second, in percent of a core,
//    frames_per_second the frames the window drew, view_frames_per_second those that drew the
//    library's views (the others drew the caret alone), idle_heap_kb_per_second how much the
//    process's heap grew over those seconds, per second (0 or a little less: nothing kept per frame);
//    BareEntryFocusedIdle the same for a focused GtkEntry alone in a window;
//  - CaretIdleBesideBareEntry: one real key in the form's focused card number, then 8 s of idle
//    with its caret blinking, then the same in a bare GtkEntry, in turn (each iteration both, so a
//    changing load weighs on both): form_process_cpu_percent and bare_process_cpu_percent are the
//    whole process's CPU time (every thread: the renderer's too) in percent of a core,
//    form_over_bare the median of the two's ratio, *_main_cpu_percent the main thread's. Its label
//    names the renderer: cairo as every benchmark here, unless VEMO_BENCH_HOST_RENDERER=1 leaves it
//    to the toolkit as a host gets it (GL, software under Xvfb);
//  - BareWindowFirstFrame: a GtkWindow with a label presented until its first frame is drawn
//    (manual time: wall time; cpu_ms the main thread's CPU time), what a screen change compares
//    against.
//   xvfb-run -a build-rel/bench/bench_display_form --benchmark_repetitions=3
// Figures (Release, cairo, xvfb-run, 8 cores shared with other builds, load 13-16; 15 Dec 2026):
//  - SelectorRoundTrips, main-thread CPU / wall in ms: open the form 45 / 87 at the 1st round
//    trip, 36 / 71 at the 200th; go back 30 / 50 at the 1st, 23 / 39 at the 200th (flat; with
//    the toolkit's solver, going back grew 190 -> 2250 ms of CPU in six round trips). Back on the
//    selector after the 1st and the 200th: 73 views alive, 10 signal connections, 233 solver
//    constraints, 108 variables, both times. At load 2-13: open 22 / 32 (1st), 21 / 43 (200th),
//    back 17 / 32 (1st), 14 / 33 (200th). Heap in use (16 Dec 2026): 7,941 KB after the 1st,
//    7,802 KB after the 200th.
//  - BareWindowFirstFrame: 18.5 ms wall, 8.4 ms CPU (load 13-16); 21.9 / 8.6 (load 2-13). A
//    screen change costs 2-4.7 times that in wall time; perf: a third of its CPU is the cairo
//    renderer's pixman drawing the window, a sixth the display's simplex solver, a sixth the
//    kernel (the X server's shared memory).
//  - ProcessToFirstFrame: 36 ms wall, 24 ms CPU (load 13-16); 17 / 12 (load 2-13).
//    17 Dec 2026 (RelWithDebInfo; the benchmark on a core of its own, its X server beside it,
//    other work kept off both; 8 rounds in turn with b76f537), medians: open_p50_ms 20.6 (b76f537
//    20.6), open_p95_ms 30.5 (29.7), open_cpu_p50_ms 14.9 (14.8). Started back to back with the
//    close, as before, 11.3 against 10.2 (longer in 8 of 8 rounds) with 7.7 ms of CPU against 8.6
//    (less in 8 of 8): the first frame came a refresh period after the last one, and the close had
//    got 0.76 ms faster; the frame's own work (its tick to after-paint) 2.32 ms against 2.22.
//  - LibraryShareOfAKey (16 Dec 2026, RelWithDebInfo, load 5-20, seven rounds, each running
//    af797d0, 56f21e5, the build before and this one in turn, three repetitions each; the
//    medians over the rounds), key_p50_us / key_p95_us: digit typed and deleted 275 / 381
//    (af797d0: 313 / 436; before: 399 / 518, while every key measured and wrapped the
//    placeholder again), whole number 311 / 415 (af797d0: 446 / 632; before: 436 / 634). This
//    one was below af797d0 in each of 14 rounds (0.66-0.96 times). Under callgrind, 0.79 million
//    instructions a key (af797d0 1.84, before 1.30): what is left is the display's sync, its
//    constraint gathering, the digest of the views and the toolkit's text widget taking the new
//    text (TextInputBridge::pull).
//  - SelectorRoundTrips heap (16 Dec 2026): 1.35 KB a round trip over 200 (1.43 before the
//    keyboard layer kept one solver and conflict notes went with their constraints); of it, the
//    benchmark's recording error client (its events) and, until the 1,024th, the platform's
//    animation records (about 9 a round trip; ui::Animator keeps the latest only).
//  - FocusedFieldIdle, percent of a core: 5.1 with GLib's loop driving (bare GtkEntry 5.1),
//    5.9 in GtkRuntime::runUntil (bare 5.2; 11.9 against 5.9 before a turn of the loop that
//    reaches no platform code ran no display pass). The toolkit's caret fades in and out at 60
//    frames a second: a bare entry alone costs 4-6% of a core, so under 1% is out of reach
//    while the caret blinks; the library's share is what it adds to that (under 1 point).
//    idle_heap_kb_per_second (16 Dec 2026, load 12-16): 0-1.9 (bare GtkEntry 0.1); 8.2-8.8
//    before a kept frame let go of the caret's earlier drawings (about 30 MB an hour).
//  - CaretIdleBesideBareEntry (16 Dec 2026, RelWithDebInfo, load 7-25), whole process, percent of
//    a core: GL renderer (VEMO_BENCH_HOST_RENDERER=1, GSK_RENDERER unset) form 15.6, bare entry
//    6.3 (2.5 times; the main threads alike, 3.8 and 3.2). The GL renderer draws every
//    node of every frame there (Xvfb's GLX has no buffer age, so no frame keeps the last one):
//    a caret's frame costs it the whole form. Cairo renderer: 2.9 against 2.6. With the views of a
//    kept frame drawn into pictures once (FramePicture): 11.2 against 7.3 (1.54 times) and 14.8
//    against 9.7 (1.45 times), load 10-15; 16.5 against 10.3 (1.66 times) beside a sanitizer
//    build. Cairo (the default here): 3.0 against 2.6 (1.16 times). Under GL the first idle
//    second's heap figure holds the pictures made once (about 1.4 MB). Without the theme's
//    window background under the canvas, in turn with the build before it (load 5-14): GL
//    1.47, 1.31, 1.34 times (form 8.8-12.2, bare 6.1-9.5) against 1.60, 1.45, 1.50; cairo
//    1.20 (2.7 against 2.2) against 1.26.
//    Pictures cut into 16-pixel squares (16 Dec 2026, RelWithDebInfo, each run in turn with the
//    build before): a plain square is drawn as a colour, only the drawn ones as textures
//    (PictureTiles; a quarter of the form's window stays textured). GL, load 5-11: 1.07, 1.09,
//    1.17 times (form 7.9-11.2, bare 6.9-9.7) against 1.29, 1.20, 1.59 (form 9.4-11.1, bare
//    7.0-8.2); load 2-4: 1.11, 1.10, 1.11 (form 9.3-11.4, bare 8.3-9.1) against 1.44, 1.46, 1.28
//    (form 11.2-12.9, bare 8.5-9.0); 8-pixel squares 1.13, 1.08, 1.14 (no better, more nodes).
//    Cairo, load 5-11 (it draws no pictures: the same code): 1.23, 1.15, 1.16 (form 1.7-2.0, bare
//    1.5-1.6) against 1.16, 1.18, 1.24 (form 2.0-2.6, bare 1.7-2.1). perf (samples a second of
//    idle, form against bare in one run): before, llvmpipe's threads 106 against 62 and the main
//    thread 47 against 38 (the window-sized texture sampled at every frame; drawn as one white
//    colour instead, the form cost 1.05 times the bare entry); after, 43 against 34 and 33
//    against 31. What is left under GL is llvmpipe sampling the drawn squares (text, logos, the
//    card's shadow) where the bare entry fills a colour; under cairo, the display's digest of the
//    views at every frame (hashView and what it reads, about a twentieth of the form's main
//    thread) and more of the toolkit's own drawing and X traffic. Cutting the window's picture
//    (read back, squares compared, drawn ones copied) costs 2.6-5 ms, median 3.2, once a kept
//    frame, at the first frame after a change (not the key's own frame).
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <vemo/Vemo.h>

#include "platform/dispatch/NotificationCenter.h"
#include "platform/display/Display.h"
#include "platform/display/GtkRuntime.h"
#include "platform/display/SignalConnection.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Driver.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Button.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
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

std::string dnaFixture(const std::string& name) {
    return readFile(std::string(VEMO_TEST_FIXTURES_DIR) + "/dna/" + name);
}

// The fixture with two categories and no saved card: the payment opens on the selector.
std::string selectorDna() {
    auto root = plat::parseJson(std::string_view(dnaFixture("full.json")));
    if (!root || !root->asDict()) throw std::runtime_error("full.json is no JSON object");
    plat::Dict dna = *root->asDict();
    dna.erase("tokens");
    return plat::writeJsonString(plat::Any(std::move(dna))).value_or("");
}

// The calling thread's CPU time so far, in seconds.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The whole process's CPU time so far (every thread: the toolkit's renderer threads too), in seconds.
double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The renderer the windows draw with: the cairo renderer (as the display tests draw), unless
// VEMO_BENCH_HOST_RENDERER=1 leaves it to the toolkit as a host gets it (GSK_RENDERER as the
// environment has it; unset, the GL renderer, software GL under Xvfb).
void chooseRenderer() {
    if (!std::getenv("VEMO_BENCH_HOST_RENDERER")) setenv("GSK_RENDERER", "cairo", 0);
    setenv("GTK_A11Y", "none", 0);
}

// The main thread's CPU time and the wall time of one step.
struct StepCost {
    double cpuMs = 0;
    double wallMs = 0;
};

template <class Step> std::optional<StepCost> timeStep(Step step) {
    const double cpu = threadCpuSeconds();
    const auto start = Clock::now();
    if (!step()) return std::nullopt;
    return StepCost{(threadCpuSeconds() - cpu) * 1e3,
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count()};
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
struct PaintCounter;
struct KeyTarget {
    virtual ~KeyTarget() = default;
    virtual Window xid() = 0;
    virtual std::string text() = 0;
    virtual unsigned long long frames() = 0;
    // Its window's frames as they are drawn.
    virtual PaintCounter& paints() = 0;
    // Of those, the frames that drew the library's views (all of them for a bare toolkit window).
    virtual unsigned long long framesWithViews() { return frames(); }
};

// A fake environment, a key window with the app's screen, the display started.
struct Stage {
    explicit Stage(const std::string& dna = dnaFixture("minimal.json")) {
        chooseRenderer();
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
        answer =
            vemo::testing::FormTokenBuilder::createPaymentAnswer(vemo::testing::FormTokenBuilder::build(dna, "01"));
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
        return start([&] { return field() != nullptr; });
    }
    // Starts a payment; returns once the first frame is drawn after `shown` holds.
    bool start(const std::function<bool()>& shown) {
        const auto frames = Display::framesDrawn(*window);
        const long before = residentKb();
        vemo::Vemo::process(
            vemo::presenting(app), answer, [](const vemo::VemoResponse&) {},
            [this](const vemo::VemoError&, const std::optional<vemo::VemoResponse>&) { ++ended; });
        const bool opened = GtkRuntime::runUntil([&] { return shown() && Display::framesDrawn(*window) > frames; }, 10);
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
    // Taps `button` and runs until a frame is drawn once `shown` holds (the toolkit's loop, as a
    // person's tap would be followed).
    bool tapUntil(plat::ui::Button* button, const std::function<bool()>& shown) {
        if (!button) return false;
        const auto frames = Display::framesDrawn(*window);
        if (!driver.tap(*button)) return false;
        std::optional<unsigned long long> framesWhenShown;
        return GtkRuntime::runUntil(
            [&] {
                if (!framesWhenShown && shown()) framesWhenShown = std::max(frames, Display::framesDrawn(*window));
                return framesWhenShown && Display::framesDrawn(*window) > *framesWhenShown;
            },
            60);
    }

    std::optional<plat::TestEnv> env;
    plat::Driver driver;
    plat::Ref<plat::ui::Window> window;
    plat::Ref<plat::ui::ViewController> app;
    std::string answer;
    int ended = 0;
};

// Frames a GtkWindow drew: its frame clock's after-paint signals, counted from construction;
// `afterPaint`, when set, runs at each.
struct PaintCounter {
    explicit PaintCounter(GtkWindow* window) : clock(gtk_widget_get_frame_clock(GTK_WIDGET(window))) {
        g_object_ref(clock);
        g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](PaintCounter* self) {
                                     ++self->painted;
                                     if (self->afterPaint) self->afterPaint();
                                 }),
                                 this);
    }
    ~PaintCounter() {
        g_signal_handlers_disconnect_by_data(clock, this);
        g_object_unref(clock);
    }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    GdkFrameClock* clock;
    unsigned long long painted = 0;
    std::function<void()> afterPaint;
};

Window xidOf(GtkWindow* window) { return gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(window))); }

// The card form's number field as a key target.
struct FormTarget : KeyTarget {
    explicit FormTarget(Stage& shown)
        : stage(shown), window(static_cast<GtkWindow*>(Display::nativeWindow(*shown.window))), counter(window) {}
    Window xid() override { return xidOf(window); }
    std::string text() override { return stage.field()->textOrEmpty(); }
    unsigned long long frames() override { return counter.painted; }
    unsigned long long framesWithViews() override { return Display::framesWithViewsDrawn(*stage.window); }
    PaintCounter& paints() override { return counter; }
    Stage& stage;
    GtkWindow* window;
    PaintCounter counter;
};

// A GtkEntry alone in a GtkWindow of the form's size, focused.
struct BareEntry : KeyTarget {
    BareEntry() {
        chooseRenderer();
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
    PaintCounter& paints() override { return *counter; }
    GtkWindow* window;
    GtkWidget* entry;
    std::unique_ptr<PaintCounter> counter;
};

// Times real key presses in `target`'s field, each sent `phasesMs[i % size]` after the frame
// drawn for the previous one; a digit, then its deletion, so the field stays short and every press
// changes the text. A press ends at the first frame drawn after the field took the new text: the
// first whose after-paint finds it there (also when that frame is drawn in the same turn of the
// loop as the edit).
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
        std::optional<Clock::time_point> drawnAt;
        target.paints().afterPaint = [&] {
            if (!drawnAt && target.text() != before) drawnAt = Clock::now();
        };
        const auto start = Clock::now();
        xdo_send_keysequence_window(xdo, CURRENTWINDOW, typing ? "4" : "BackSpace", 0);
        const bool drawn = GtkRuntime::runUntil([&] { return drawnAt.has_value(); }, 5);
        target.paints().afterPaint = nullptr;
        frameAt = drawnAt.value_or(Clock::now());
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

// Three frame periods: the frame clock paces a frame a period after the last one, so an opening
// started sooner after a frame would wait for that (a faster close, a longer opening).
constexpr double kIdleBeforeOpeningSeconds = 0.05;

void ProcessToFirstFrame(benchmark::State& state) {
    Stage stage;
    std::optional<long> closedKb;  // after this run's first opening closed
    long laterKb = 0;
    std::vector<double> openings;
    std::vector<double> openingsCpu;
    for (auto _ : state) {
        const double cpu = threadCpuSeconds();
        const auto start = Clock::now();
        if (!stage.open()) return state.SkipWithError("the form did not open");
        openings.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        openingsCpu.push_back((threadCpuSeconds() - cpu) * 1e3);
        state.PauseTiming();
        if (closedKb) laterKb = std::max(laterKb, residentKb() - *closedKb);
        if (!stage.close()) return state.SkipWithError("the form did not close");
        if (!closedKb) closedKb = residentKb();
        // The next opening starts with the window's frame clock idle, as a payment starts long
        // after the app's last frame (the loop's wait ends at its deadline).
        GtkRuntime::runUntil([] { return false; }, kIdleBeforeOpeningSeconds);
        state.ResumeTiming();
    }
    state.counters["first_form_rss_kb"] = double(firstOpeningKb);
    state.counters["form_rss_kb"] = double(laterKb);
    state.counters["open_p50_ms"] = quantile(openings, 0.5);
    state.counters["open_p95_ms"] = quantile(openings, 0.95);
    state.counters["open_cpu_p50_ms"] = quantile(openingsCpu, 0.5);
}
BENCHMARK(ProcessToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The bytes the process's heap holds for it (malloc's, in its arenas and in maps of their own).
double heapInUseBytes() {
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd);
}

// The selector's "Credit cards" tile (its category's name is its identifier; a button fills it).
const char* kCreditCards = "creditCards";

void SelectorRoundTrips(benchmark::State& state) {
    Stage stage(selectorDna());
    // The tile's button (the tile's subview that takes its taps).
    const auto tile = [&]() -> plat::ui::Button* {
        plat::ui::View* view = stage.driver.find(kCreditCards);
        if (!view) return nullptr;
        for (const auto& sub : view->subviews())
            if (auto* button = dynamic_cast<plat::ui::Button*>(sub.get())) return button;
        return nullptr;
    };
    if (!stage.start([&] { return tile() != nullptr; })) return state.SkipWithError("the selector did not open");
    // VEMO_BENCH_ROUND_TRIPS=n stops after n round trips (a quick look, or a build whose round trips grow).
    int rounds = int(state.range(0));
    if (const char* cap = std::getenv("VEMO_BENCH_ROUND_TRIPS")) rounds = std::clamp(std::atoi(cap), 1, rounds);
    std::vector<StepCost> opens, backs;
    // What the window holds back on the selector after the first and after the last round trip.
    const auto held = [&](const std::string& when) {
        const auto display = Display::holdings(*stage.window);
        state.counters["views_alive_" + when] = double(plat::ui::View::liveCount());
        state.counters["signal_connections_" + when] = double(plat::display::SignalConnection::liveCount());
        state.counters["solver_constraints_" + when] = double(display.constraints);
        state.counters["solver_variables_" + when] = double(display.variables);
        state.counters["heap_kb_" + when] = heapInUseBytes() / 1024;
    };
    for (auto _ : state) {
        opens.clear();
        backs.clear();
        for (int round = 1; round <= rounds; ++round) {
            auto open = timeStep([&] { return stage.tapUntil(tile(), [&] { return stage.field() != nullptr; }); });
            if (!open) return state.SkipWithError("the tile did not open the form");
            auto back = timeStep([&] {
                return stage.tapUntil(
                    stage.driver.findAs<plat::ui::Button>(vemo::AccessibilityIdentifiersConstant::btnQuitPaymentId),
                    [&] { return stage.field() == nullptr && tile() != nullptr; });
            });
            if (!back) return state.SkipWithError("the form's ✕ did not go back to the selector");
            opens.push_back(*open);
            backs.push_back(*back);
            if (round == 1) held("1");
        }
        held("last");
    }
    for (int round : {1, 10, 50, 100, 200}) {
        if (round > rounds) break;
        const std::string n = std::to_string(round);
        state.counters["open_cpu_ms_" + n] = opens[size_t(round - 1)].cpuMs;
        state.counters["open_wall_ms_" + n] = opens[size_t(round - 1)].wallMs;
        state.counters["back_cpu_ms_" + n] = backs[size_t(round - 1)].cpuMs;
        state.counters["back_wall_ms_" + n] = backs[size_t(round - 1)].wallMs;
    }
}
BENCHMARK(SelectorRoundTrips)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

// One second of the main thread with `target`'s focused field idle (its cursor blinking; the
// toolkit stops blinking after a while of no input, so the second starts right after the focus),
// argument 0: GLib's loop driving the platform's, as in an application; 1: the platform's loop
// waiting in GLib (GtkRuntime::runUntil, as synchronous host code and the tests wait).
void timeIdleSecond(benchmark::State& state, KeyTarget& target) {
    std::vector<double> percents;
    const bool glibDrives = state.range(0) == 0;
    if (glibDrives) GtkRuntime::driveMainLoopFromGLib(true);
    const double heapBefore = heapInUseBytes();
    double seconds = 0;
    for (auto _ : state) {
        const auto frames = target.frames();
        const auto viewFrames = target.framesWithViews();
        const double cpu = threadCpuSeconds();
        const auto start = Clock::now();
        bool over = false;
        g_timeout_add(
            1000,
            +[](gpointer done) -> gboolean {
                *static_cast<bool*>(done) = true;
                return G_SOURCE_REMOVE;
            },
            &over);
        if (glibDrives)
            while (!over) g_main_context_iteration(nullptr, TRUE);
        else
            GtkRuntime::runUntil([&] { return over; }, 10);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        seconds += wall;
        percents.push_back((threadCpuSeconds() - cpu) / wall * 100);
        state.counters["frames_per_second"] = double(target.frames() - frames) / wall;
        state.counters["view_frames_per_second"] = double(target.framesWithViews() - viewFrames) / wall;
    }
    if (glibDrives) GtkRuntime::driveMainLoopFromGLib(false);
    state.counters["idle_cpu_percent"] = quantile(percents, 0.5);
    state.counters["idle_heap_kb_per_second"] = (heapInUseBytes() - heapBefore) / 1024 / seconds;
}

void FocusedFieldIdle(benchmark::State& state) {
    Stage stage;
    if (!stage.open()) return state.SkipWithError("the form did not open");
    stage.field()->becomeFirstResponder();
    FormTarget target(stage);
    // The focus drawn: the toolkit's text widget holds it.
    const auto frames = target.frames();
    GtkRuntime::runUntil([&] { return target.frames() > frames; }, 10);
    timeIdleSecond(state, target);
    stage.close();
}
BENCHMARK(FocusedFieldIdle)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

void BareEntryFocusedIdle(benchmark::State& state) {
    BareEntry entry;
    timeIdleSecond(state, entry);
}
BENCHMARK(BareEntryFocusedIdle)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// What an idle interval cost: the whole process's CPU time (main thread and the renderer's threads)
// and the main thread's, in percent of a core, and the frames drawn a second.
struct IdleCost {
    double processPercent = 0;
    double mainPercent = 0;
    double framesPerSecond = 0;
};

// One real key press in `target`'s field, then `seconds` of idle with its caret blinking, GLib's loop
// driving (as in a host); nothing when the key did not arrive.
std::optional<IdleCost> idleAfterAKey(KeyTarget& target, double seconds) {
    xdo_t* xdo = xdo_new(nullptr);
    xdo_move_mouse_relative_to_window(xdo, target.xid(), 1, 1);
    const std::string before = target.text();
    xdo_send_keysequence_window(xdo, CURRENTWINDOW, "4", 0);
    xdo_free(xdo);
    const auto frames = target.frames();
    if (!GtkRuntime::runUntil([&] { return target.text() != before && target.frames() > frames; }, 10))
        return std::nullopt;
    GtkRuntime::driveMainLoopFromGLib(true);
    const auto framesBefore = target.frames();
    const double process = processCpuSeconds(), main = threadCpuSeconds();
    const auto start = Clock::now();
    bool over = false;
    g_timeout_add(
        guint(seconds * 1000),
        +[](gpointer done) -> gboolean {
            *static_cast<bool*>(done) = true;
            return G_SOURCE_REMOVE;
        },
        &over);
    while (!over) g_main_context_iteration(nullptr, TRUE);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    GtkRuntime::driveMainLoopFromGLib(false);
    return IdleCost{(processCpuSeconds() - process) / wall * 100, (threadCpuSeconds() - main) / wall * 100,
                    double(target.frames() - framesBefore) / wall};
}

const char* rendererName(GtkWindow* window) { return G_OBJECT_TYPE_NAME(gtk_native_get_renderer(GTK_NATIVE(window))); }

// Each iteration: the form's focused card number, one key, 8 s of idle; then a bare GtkEntry the
// same way (the toolkit stops the caret's blinking 10 s after the last key). The two alternate so
// that a machine's changing load weighs on both alike.
void CaretIdleBesideBareEntry(benchmark::State& state) {
    constexpr double kIdleSeconds = 8;
    std::vector<double> formProcess, bareProcess, ratios, formMain, bareMain, formFrames, bareFrames;
    std::string renderer;
    for (auto _ : state) {
        std::optional<IdleCost> form, bare;
        {
            Stage stage;
            if (!stage.open()) return state.SkipWithError("the form did not open");
            stage.field()->becomeFirstResponder();
            FormTarget target(stage);
            renderer = rendererName(target.window);
            form = idleAfterAKey(target, kIdleSeconds);
            stage.close();
        }
        {
            BareEntry entry;
            bare = idleAfterAKey(entry, kIdleSeconds);
        }
        if (!form || !bare) return state.SkipWithError("a key did not arrive");
        formProcess.push_back(form->processPercent);
        bareProcess.push_back(bare->processPercent);
        ratios.push_back(form->processPercent / std::max(bare->processPercent, 1e-6));
        formMain.push_back(form->mainPercent);
        bareMain.push_back(bare->mainPercent);
        formFrames.push_back(form->framesPerSecond);
        bareFrames.push_back(bare->framesPerSecond);
    }
    state.SetLabel(renderer);
    state.counters["form_process_cpu_percent"] = quantile(formProcess, 0.5);
    state.counters["bare_process_cpu_percent"] = quantile(bareProcess, 0.5);
    state.counters["form_over_bare"] = quantile(ratios, 0.5);
    state.counters["form_main_cpu_percent"] = quantile(formMain, 0.5);
    state.counters["bare_main_cpu_percent"] = quantile(bareMain, 0.5);
    state.counters["form_frames_per_second"] = quantile(formFrames, 0.5);
    state.counters["bare_frames_per_second"] = quantile(bareFrames, 0.5);
}
BENCHMARK(CaretIdleBesideBareEntry)->Iterations(3)->Unit(benchmark::kSecond);

void BareWindowFirstFrame(benchmark::State& state) {
    chooseRenderer();
    std::string error;
    if (!GtkRuntime::start(&error)) return state.SkipWithError(error.c_str());
    std::vector<double> cpus;
    for (auto _ : state) {
        const double cpu = threadCpuSeconds();
        const auto start = Clock::now();
        GtkWindow* window = GTK_WINDOW(gtk_window_new());
        gtk_window_set_default_size(window, 375, 667);
        gtk_window_set_child(window, gtk_label_new("Credit cards"));
        gtk_widget_realize(GTK_WIDGET(window));
        PaintCounter counter(window);
        gtk_window_present(window);
        const bool drawn = GtkRuntime::runUntil([&] { return counter.painted > 0; }, 10);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        cpus.push_back((threadCpuSeconds() - cpu) * 1e3);
        state.PauseTiming();
        gtk_window_destroy(window);
        state.ResumeTiming();
        if (!drawn) return state.SkipWithError("no first frame");
    }
    state.counters["cpu_ms"] = quantile(cpus, 0.5);
}
BENCHMARK(BareWindowFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
