/*
 * Loads a controller's root view on first request and runs modal presentation as a linked chain:
 * an owning pointer up to the presented controller, a raw one back to the presenter. Presenting
 * and dismissing change the links and send the "will" callbacks before returning, while the "did"
 * callbacks and completion go through one helper that runs them inline or queues them. Refused
 * presentations and status bar requests end up in shared process-wide records.
 */
#include "platform/ui/ViewController.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace plat::ui {

namespace {
struct Records {
    std::vector<std::string> warnings;
    int statusBarUpdates = 0;
};
// The reset is registered on first use and assigns over the contents, so a reference handed out by
// presentationWarnings() stays valid but becomes empty.
Records& records() {
    static plat::Permanent<Records> r;
    static const plat::detail::RegisteredReset reset([] { *r = Records(); });
    return *r;
}

// Runs `block` at once, or from the main queue when animated.
void later(bool animated, std::function<void()> block) {
    if (animated)
        MainQueue::async(std::move(block));
    else
        block();
}
}  // namespace

ViewController::ViewController(std::optional<std::string> nibName, Ref<Bundle> bundle)
    : nibName_(std::move(nibName)), bundle_(std::move(bundle)) {}

ViewController::~ViewController() {
    // Both back pointers are raw, so they are cleared here, but only while they still name this
    // controller.
    if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
    if (presented_ && presented_->presenting_ == this) presented_->presenting_ = nullptr;
}

Ref<View> ViewController::view() {
    PLAT_UI_MAIN();
    if (loaded_) return view_;
    if (nibName_) {
        // The roots are kept by the view tree through the "view" outlet.
        auto roots = loadNib(bundle_, *nibName_, this);
        (void)roots;
    }
    if (!view_) view_ = View::make(Screen::main().bounds());
    view_->controller_ = this;
    loaded_ = true;  // before viewDidLoad: a nested view() returns this view
    // Holds the view through the callback, so an override that swaps the root with setNibView
    // cannot destroy the one being returned.
    Ref<View> keep = view_;
    viewDidLoad();
    return keep;
}

void ViewController::setNeedsStatusBarAppearanceUpdate() {
    PLAT_UI_MAIN();
    ++records().statusBarUpdates;
}

const std::vector<std::string>& ViewController::presentationWarnings() { return records().warnings; }
int ViewController::statusBarUpdates() { return records().statusBarUpdates; }
void ViewController::present(Ref<ViewController> controller, bool animated, std::function<void()> completion) {
    PLAT_UI_MAIN();
    if (!controller) return;
    if (presented_) {
        records().warnings.push_back("Attempt to present " + controller->description() + " on " + description() +
                                     " which is already presenting " + presented_->description());
        return;
    }
    // A controller has a single presenter pointer, so a second presenter, or itself, is refused.
    if (controller->presenting_ || controller.get() == this) {
        records().warnings.push_back("Attempt to present " + controller->description() + " which is already presented");
        return;
    }
    Ref<ViewController> self = std::static_pointer_cast<ViewController>(shared_from_this());
    presented_ = controller;
    // Linked before view() loads it, so viewDidLoad can already see its presenter.
    controller->presenting_ = this;
    Ref<View> view = controller->view();
    // Asking isViewLoaded() first avoids loading the presenter's view. Without a window the
    // callbacks still run, but the new view is attached nowhere.
    Window* window = isViewLoaded() ? view_->window() : nullptr;
    if (window) {
        view->setFrame(window->bounds());
        window->addSubview(view);
    }
    // Read once, so the presenter's will and did calls stay paired even if a callback changes the
    // style. The default style, automatic, counts as not full screen.
    bool fullScreen = controller->isFullScreen();
    controller->viewWillAppear(animated);
    if (fullScreen) viewWillDisappear(animated);
    later(animated, [self, controller, fullScreen, animated, completion = std::move(completion)] {
        controller->viewDidAppear(animated);
        if (fullScreen) self->viewDidDisappear(animated);
        if (completion) completion();
    });
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
    PLAT_UI_MAIN();
    if (!presented_) {
        if (presenting_) presenting_->dismiss(animated, std::move(completion));
        return;
    }
    Ref<ViewController> self = std::static_pointer_cast<ViewController>(shared_from_this());
    // Unlink the whole chain above this controller at once.
    std::vector<Ref<ViewController>> chain;
    // With A presenting B and B presenting C, A's dismissal collects B, C. These references keep
    // both alive once the links are cut, and the reverse loops below notify C before B.
    for (Ref<ViewController> c = presented_; c; c = c->presented_) chain.push_back(c);
    for (auto& c : chain) {
        c->presenting_ = nullptr;
        c->presented_.reset();
    }
    presented_.reset();
    // Only the controller directly above decides whether this one gets appearance callbacks.
    bool fullScreen = chain.front()->isFullScreen();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->viewWillDisappear(animated);
    if (fullScreen) viewWillAppear(animated);
    later(animated, [self, chain, fullScreen, animated, completion = std::move(completion)] {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->viewDidDisappear(animated);
        if (fullScreen) self->viewDidAppear(animated);
        // A controller presented again before this block runs has a presenter once more, so its
        // view stays in place.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            if ((*it)->isViewLoaded() && !(*it)->presentingViewController()) (*it)->view_->removeFromSuperview();
        if (completion) completion();
    });
}

}  // namespace plat::ui
