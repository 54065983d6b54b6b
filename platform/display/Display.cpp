#include "platform/display/Display.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "platform/display/GtkRuntime.h"
#include "platform/display/LabelDrawing.h"
#include "platform/display/LoopGuard.h"
#include "platform/display/LoopSource.h"
#include "platform/display/PassRequest.h"
#include "platform/display/TextStyle.h"
#include "platform/display/WindowMirror.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayObserver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace plat::display {

namespace {

class Mirrors final : public ui::DisplayObserver {
public:
    ~Mirrors() override {
        cancelDisplayPass();
        if (measurer) g_object_unref(measurer);
    }

    // A window shown gets a display pass of its own, as one resized does: its views' constraint and
    // layout requests are served and what they change is drawn, whether or not anything else runs
    // the main loop (a host whose code shows it outside any turn of the loop).
    void windowDidBecomeVisible(ui::Window& window) override {
        guarded("showing a window", [&] { show(window); });
        requestDisplayPass();
    }

    void windowWillBeRemoved(ui::Window& window) override { mirrors.erase(&window); }

    void displayPassDidFinish() override {
        ++passes;
        guarded("drawing the windows again", [&] { syncAll(); });
    }

    // The toolkit delivers one input event per turn of its loop: the focus change is carried over to
    // the windows (their focused text widget, their keyboard layer) in a turn of its own, ahead of
    // the next event, once the code that moved the focus has finished (its delegate callbacks ran).
    // That turn is a display pass, so what the move laid out again is shown with it.
    void firstResponderDidChange() override { requestDisplayPass(); }

    // Measured as the windows' labels are drawn (the toolkit's font settings), so a size code
    // computes from a text is the size it is shown at.
    std::optional<double> lineWidth(std::string_view line, const ui::Font& font) override {
        return guarded(
            "measuring a line",
            [&]() -> std::optional<double> {
                if (!measurer) measurer = g_object_ref_sink(gtk_label_new(nullptr));
                TextLayoutStyle style;
                style.font = font;
                PangoLayout* layout = makeLayout(GTK_WIDGET(measurer), std::string(line), style);
                const double width = layoutSize(layout).width;
                g_object_unref(layout);
                return std::ceil(width);
            },
            std::optional<double>());
    }

    void show(ui::Window& window, GtkWindow* host = nullptr) {
        auto found = mirrors.find(&window);
        if (found != mirrors.end() && found->second->window().get() == &window &&
            (!host || found->second->gtkWindow() == host)) {
            gtk_window_present(found->second->gtkWindow());
            return;
        }
        if (found != mirrors.end()) mirrors.erase(found);
        MirrorOptions options;
        options.host = host;
        options.parent = parent;
        options.rightToLeft = rightToLeft;
        Weak<ui::Window> weak = std::static_pointer_cast<ui::Window>(window.ref());
        options.closeRequested = [this, weak] {
            Ref<ui::Window> alive = weak.lock();
            if (alive && closed) closed(*alive);
        };
        auto mirror = std::make_unique<WindowMirror>(window, std::move(options));
        WindowMirror& shown = *mirror;
        mirrors[&window] = std::move(mirror);
        shown.present();
    }

    void syncAll() {
        for (auto it = mirrors.begin(); it != mirrors.end();) {
            Ref<ui::Window> window = it->second->window();
            // A window gone or hidden closes its toolkit window.
            if (!window || window.get() != it->first || window->isHidden()) {
                it = mirrors.erase(it);
                continue;
            }
            (it++)->second->sync();
        }
    }

    std::map<const ui::Window*, std::unique_ptr<WindowMirror>> mirrors;
    GtkWindow* parent = nullptr;
    bool rightToLeft = false;
    Display::WindowClosedHandler closed;
    const ui::Window* closedOwner = nullptr;  // the window `closed` was set for, or none
    gpointer measurer = nullptr;  // a label whose text context measures lines
    unsigned long long passes = 0;  // display passes followed
};

Mirrors* active = nullptr;

WindowMirror* mirrorOf(const ui::Window& window) {
    if (!active) return nullptr;
    auto found = active->mirrors.find(&window);
    return found == active->mirrors.end() ? nullptr : found->second.get();
}

}  // namespace

bool Display::start(std::string* error) {
    if (active) return true;
    if (!GtkRuntime::start(error)) return false;
    active = new Mirrors();
    ui::DisplayObserver::set(active);
    if (ui::Window* key = ui::Application::shared().keyWindow(); key && !key->isHidden()) {
        active->show(*key);
        requestDisplayPass();
    }
    return true;
}

bool Display::isStarted() { return active != nullptr; }

void Display::stop() {
    if (!active) return;
    ui::DisplayObserver::set(nullptr);
    delete active;
    active = nullptr;
}

void Display::attach(ui::Window& window, void* gtkWindow) {
    if (active && gtkWindow) active->show(window, GTK_WINDOW(gtkWindow));
}

void Display::detach(const ui::Window& window) {
    if (active) active->mirrors.erase(&window);
}

void Display::setParentWindow(void* gtkWindow) {
    if (!active) return;
    active->parent = gtkWindow ? GTK_WINDOW(gtkWindow) : nullptr;
}

void Display::setWindowClosedHandler(WindowClosedHandler handler, const ui::Window* owner) {
    if (!active) return;
    active->closed = std::move(handler);
    active->closedOwner = owner;
}

void Display::clearWindowClosedHandler(const ui::Window& owner) {
    if (!active || active->closedOwner != &owner) return;  // another window's handler (or none)
    active->closed = nullptr;
    active->closedOwner = nullptr;
}

void Display::setRightToLeft(bool rightToLeft) {
    if (active) active->rightToLeft = rightToLeft;
}

void* Display::nativeWindow(const ui::Window& window) {
    WindowMirror* mirror = mirrorOf(window);
    return mirror ? mirror->gtkWindow() : nullptr;
}

void Display::syncNow() {
    if (active) active->syncAll();
}

unsigned long long Display::solveCount(const ui::Window& window) {
    WindowMirror* mirror = mirrorOf(window);
    return mirror ? mirror->solveCount() : 0;
}

DisplayHoldings Display::holdings(const ui::Window& window) {
    WindowMirror* mirror = mirrorOf(window);
    return mirror ? mirror->holdings() : DisplayHoldings{};
}

unsigned long long Display::displayPasses() { return active ? active->passes : 0; }

unsigned long long Display::framesDrawn(const ui::Window& window) {
    WindowMirror* mirror = mirrorOf(window);
    return mirror ? mirror->framesDrawn() : 0;
}

unsigned long long Display::framesWithViewsDrawn(const ui::Window& window) {
    WindowMirror* mirror = mirrorOf(window);
    return mirror ? mirror->framesWithViewsDrawn() : 0;
}

ui::View* Display::keyboardFocus(ui::Window& window) {
    WindowMirror* mirror = mirrorOf(window);
    return mirror ? mirror->keyboardFocus().focused(window) : nullptr;
}

std::optional<FocusRing> Display::focusRing(ui::Window& window) {
    WindowMirror* mirror = mirrorOf(window);
    return mirror ? mirror->focusRing() : std::nullopt;
}

bool Display::moveKeyboardFocus(ui::Window& window, bool forward) {
    WindowMirror* mirror = mirrorOf(window);
    return mirror && mirror->moveFocus(forward);
}

std::optional<ui::Rect> Display::drawnRect(const ui::View& view) {
    if (!active) return std::nullopt;
    const ui::View* root = &view;
    while (root->superview()) root = root->superview();
    for (const auto& [window, mirror] : active->mirrors) {
        if (root == window) return view.convert(view.bounds(), nullptr);
        if (root == mirror->keyboardLayer().view()) {
            const ui::Rect inLayer = view.convert(view.bounds(), root);
            const ui::Point at = mirror->keyboardLayer().rect().origin;
            return ui::Rect(inLayer.minX() + at.x, inLayer.minY() + at.y, inLayer.width(), inLayer.height());
        }
    }
    return std::nullopt;
}

std::optional<DrawnText> Display::drawnText(const ui::Label& label) {
    if (!active || !drawnRect(label)) return std::nullopt;
    const ui::View* root = &label;
    while (root->superview()) root = root->superview();
    for (const auto& [window, mirror] : active->mirrors)
        if (root == window || root == mirror->keyboardLayer().view())
            return LabelDrawing::of(label).drawnIn(mirror->canvas(), label.frame().size);
    return std::nullopt;
}

}  // namespace plat::display
