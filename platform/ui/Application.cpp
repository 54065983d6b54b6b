/*
 * Holds the application's windows, key window, delegate and opened URLs in one process-wide
 * object. addWindow also connects the main loop's display pass to the views. Both removeWindow and
 * the process reset tell the current display observer about a window before letting it go.
 */
#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/dispatch/MainLoop.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"
#include "platform/ui/DisplayObserver.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace plat::ui {

const std::string Application::openSettingsURLString = "app-settings:";

Application& Application::shared() {
    static plat::Permanent<Application> app;
    // Drops windows (and with them their view trees), key window, delegate, records, settings.
    static const plat::detail::RegisteredReset reset(
        [] {
            if (auto* observer = DisplayObserver::current())
                for (auto& window : app->windows_) observer->windowWillBeRemoved(*window);
            // Moved to a local first, so that code run by the windows' destruction finds an
            // application with no windows and its defaults restored.
            auto windows = std::move(app->windows_);
            app->windows_.clear();
            app->key_ = nullptr;
            app->delegate_.reset();
            app->supportedOrientations_ = kOrientationAllButUpsideDown;
            app->opened_.clear();
            windows.clear();  // view trees (and their controllers) go now
        },
        plat::detail::ResetStage::owners);
    return *app;
}

std::vector<Ref<Window>> Application::windows() const {
    std::vector<Ref<Window>> sorted = windows_;
    // The stable sort keeps windows of equal level in the order they were added: levels 1, 0, 1
    // come back as the 0, then both 1s in their old order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Ref<Window>& a, const Ref<Window>& b) { return a->level() < b->level(); });
    return sorted;
}

Window* Application::keyWindow() const { return key_; }

unsigned Application::supportedInterfaceOrientations(Window*) const { return supportedOrientations_; }

unsigned Application::orientationsForFirstWindow() {
    const auto all = windows();
    // The lowest-level window, or null when there is none; the delegate is asked in either case.
    Window* first = all.empty() ? nullptr : all.front().get();
    std::optional<unsigned> fromDelegate;
    if (auto appDelegate = delegate_.lock())
        fromDelegate = appDelegate->supportedInterfaceOrientationsFor(*this, first);
    return fromDelegate.value_or(supportedInterfaceOrientations(first));
}

bool Application::canOpenURL(const std::string& url) const {
    // Searching backwards from position 0 makes each rfind a prefix test, and a case-sensitive
    // one.
    return url.rfind("app-settings:", 0) == 0 || url.rfind("https:", 0) == 0;
}

void Application::open(const std::string& url) {
    PLAT_UI_MAIN();
    opened_.push_back(url);
}

void Application::addWindow(Ref<Window> window) {
    PLAT_UI_MAIN();
    // The main loop's display pass serves the windows' layout and constraint requests.
    MainLoop::setDisplayPassHook([] { View::runDisplayPass(); });
    // Adding a window again keeps its existing place in the list.
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(std::move(window));
}

void Application::makeKey(Window* window) {
    PLAT_UI_MAIN();
    // Not an owning pointer, so removeWindow and the reset have to clear it.
    key_ = window;
}

void Application::removeWindow(const Window* window) {
    PLAT_UI_MAIN();
    if (key_ == window) key_ = nullptr;
    auto found =
        std::find_if(windows_.begin(), windows_.end(), [window](const Ref<Window>& w) { return w.get() == window; });
    if (found == windows_.end()) return;
    // The observer is told while the window is still alive and listed.
    if (auto* observer = DisplayObserver::current()) observer->windowWillBeRemoved(**found);
    Ref<Window> removed = std::move(*found);  // released after the list no longer holds it
    windows_.erase(found);
}

}  // namespace plat::ui
