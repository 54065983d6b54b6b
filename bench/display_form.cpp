// The card form on a real display (GTK 4, cairo renderer, under xvfb-run -a):
//  - KeyPressToFrame: one real key press (XTest) in the card-number field until the next frame is
//    drawn with the new text (manual time); the counters key_p50_ms and key_p95_ms are the median
//    and 95th percentile of the key presses' own times, over every press of every run. Each key is
//    sent as soon as the previous key's frame is drawn, so it waits almost a whole period of the
//    60 Hz frame clock: the worst phase, an upper bound rather than what a person typing sees;
//  - KeyPressToFrameSpreadPhases: the same, each key sent a fixed delay after the previous key's
//    frame, the delays 0, 2, 4 ... 16 ms in turn (spread evenly over the frame period, as a
//    person's keys arrive at any point of it; the wait itself is not timed); same counters. One key
//    in nine is sent right after a frame, so key_p95_ms here is still about the worst phase's;
//  - LibraryShareOfAKey: the same edit through the field's delegate path and the display's sync
//    (solve when needed, text widget updated), without the toolkit's event and frame clock; the
//    counters key_p50_us and key_p95_us per key press. Argument 0 types a digit and deletes it (the
//    detected brand changes at every press: its logo row is built again), 1 types a whole card
//    number and deletes it digit by digit (the brand changes at the first digit and at the last);
//  - ProcessToFirstFrame: Vemo::process until the form's first frame is drawn, GTK already started;
//  - the "form_rss_kb" counter: resident memory the open form adds to the started toolkit.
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
#include "platform/testing/TestEnv.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/View/LibraryNibs.h"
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

// A fake environment, a key window with the app's screen, the display started.
struct Stage {
    Stage() {
        setenv("GSK_RENDERER", "cairo", 0);
        setenv("GTK_A11Y", "none", 0);
        env.emplace();
        plat::Driver::resetAll();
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
        plat::Driver::resetAll();
        plat::NotificationCenter::defaultCenter().removeAll();
        env.reset();
    }
    // Starts a payment; returns once its form's first frame is drawn.
    bool open() {
        const auto frames = Display::framesDrawn(*window);
        vemo::Vemo::process(
            app, answer, [](const vemo::VemoResponse&) {},
            [this](const vemo::VemoError&, const std::optional<vemo::VemoResponse>&) { ++ended; });
        return GtkRuntime::runUntil([&] { return field() != nullptr && Display::framesDrawn(*window) > frames; }, 10);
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

// Times real key presses in the card-number field, each sent `phasesMs[i % size]` after the frame
// drawn for the previous one; a digit, then its deletion, so the field stays short and every press
// changes the text.
void timeKeyPresses(benchmark::State& state, const std::vector<double>& phasesMs) {
    Stage stage;
    if (!stage.open()) return state.SkipWithError("the form did not open");
    plat::ui::TextField* field = stage.field();
    field->becomeFirstResponder();
    auto* gtkWindow = static_cast<GtkWindow*>(Display::nativeWindow(*stage.window));
    const Window xid = gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(gtkWindow)));
    xdo_t* xdo = xdo_new(nullptr);
    xdo_move_mouse_relative_to_window(xdo, xid, 1, 1);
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
        if (sendAt > Clock::now()) GtkRuntime::runUntil([&] { return Clock::now() >= sendAt; }, 1);
        const std::string before = field->textOrEmpty();
        const auto frames = Display::framesDrawn(*stage.window);
        const auto start = Clock::now();
        xdo_send_keysequence_window(xdo, CURRENTWINDOW, typing ? "4" : "BackSpace", 0);
        const bool drawn = GtkRuntime::runUntil(
            [&] { return field->textOrEmpty() != before && Display::framesDrawn(*stage.window) > frames; }, 5);
        frameAt = Clock::now();
        const double seconds = std::chrono::duration<double>(frameAt - start).count();
        state.SetIterationTime(seconds);
        presses.push_back(seconds * 1e3);
        if (!drawn) return state.SkipWithError("no frame with the new text");
        typing = !typing;
    }
    xdo_free(xdo);
    stage.close();
    state.counters["key_p50_ms"] = quantile(presses, 0.5);
    state.counters["key_p95_ms"] = quantile(presses, 0.95);
}

void KeyPressToFrame(benchmark::State& state) { timeKeyPresses(state, {0}); }
BENCHMARK(KeyPressToFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void KeyPressToFrameSpreadPhases(benchmark::State& state) { timeKeyPresses(state, {0, 2, 4, 6, 8, 10, 12, 14, 16}); }
// 22 rounds of the 9 delays: every phase weighs the same.
BENCHMARK(KeyPressToFrameSpreadPhases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(198);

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
    const long startedKb = residentKb();
    long openKb = 0;
    for (auto _ : state) {
        if (!stage.open()) return state.SkipWithError("the form did not open");
        state.PauseTiming();
        openKb = std::max(openKb, residentKb());
        if (!stage.close()) return state.SkipWithError("the form did not close");
        state.ResumeTiming();
    }
    state.counters["form_rss_kb"] = double(openKb - startedKb);
}
BENCHMARK(ProcessToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
