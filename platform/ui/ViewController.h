#pragma once
// A screen: a lazily loaded root view, lifecycle callbacks and modal presentation.
//
// What the library relies on:
//  - `view()` loads once: the nib named at construction with this controller as owner (the root
//    its builder gives with `setNibView`), else a plain view of screen size; the controller is marked loaded *before*
//    `viewDidLoad` runs, so a nested `view()` inside it returns the same view, and a direct call
//    of `viewDidLoad` on an unloaded controller loads it (running `viewDidLoad` once more inside);
//  - presentation changes the chain synchronously (link, load, add the view to the presenter's
//    window, `viewWillAppear`, and for full screen the presenter's `viewWillDisappear`) and defers
//    only the "did" callbacks and the completion to the main queue (at once when not animated);
//  - a controller that already presents one refuses another (recorded as a presentation warning,
//    completion not called);
//  - dismissal unlinks synchronously (so "dismiss, then present from the same controller" works),
//    calls `viewWillDisappear` (and the presenter's `viewWillAppear` for full screen), then defers
//    the "did" callbacks, the removal of the views and the completion;
//  - over-current-context and the other non-full-screen styles leave the presenter's callbacks out.
// The presenter owns what it presents until the dismissal has finished. Main thread only.
//
// Exceptions: the callbacks a screen overrides (viewDidLoad, the appear/disappear calls) and the
// completions it passes run from the main loop and must not throw: catch where you call something
// that can. Nothing in platform/ui throws. Calls a screen may make that do throw:
// JsonDecoder::decode/decodeIfPresent (DecodeError), SerialQueue::sync and
// ConcurrentQueue::syncBarrier (rethrow what their block threw), UserContentController::add of a
// name already registered (std::logic_error), MainLoop::drain/advance/run from inside the loop
// (std::logic_error), and the library's calls documented as throwing VemoError. What still
// escapes is caught and logged by the main loop (MainLoop.h), never relied upon.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Device.h"

namespace plat {
class Bundle;
}

namespace plat::ui {

class View;

enum class ModalPresentationStyle { fullScreen = 0, overFullScreen = 5, overCurrentContext = 6, automatic = -2 };

class PLAT_EXPORT ViewController : public Object {
public:
    explicit ViewController(std::optional<std::string> nibName = std::nullopt, Ref<Bundle> bundle = nullptr);
    ~ViewController() override;
    std::string className() const override { return "ViewController"; }

    // --- the view ---------------------------------------------------------------------------
    Ref<View> view();
    bool isViewLoaded() const { return loaded_; }
    virtual void viewDidLoad() {}
    const std::optional<std::string>& nibName() const { return nibName_; }
    const Ref<Bundle>& nibBundle() const { return bundle_; }

    // --- lifecycle --------------------------------------------------------------------------
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}

    virtual bool prefersStatusBarHidden() const { return false; }
    // Recorded (Driver::statusBarUpdates).
    void setNeedsStatusBarAppearanceUpdate();
    virtual unsigned supportedInterfaceOrientations() const { return kOrientationAllButUpsideDown; }

    // --- presentation ---------------------------------------------------------------------------
    ModalPresentationStyle modalPresentationStyle() const { return style_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { style_ = style; }

    void present(Ref<ViewController> controller, bool animated, std::function<void()> completion = {});
    // On a presenter: dismisses what it presents and everything above; on a presented controller
    // that presents nothing: asks its presenter. Nothing to dismiss: no effect, no completion.
    void dismiss(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const { return presenting_; }

    // The root view a typed nib builder gives while the nib loads (before `viewDidLoad`).
    void setNibView(Ref<View> view) { view_ = std::move(view); }

    // Records kept for the driver (process-wide state: put back by the tests' process reset).
    static const std::vector<std::string>& presentationWarnings();
    static int statusBarUpdates();

private:
    bool isFullScreen() const { return style_ == ModalPresentationStyle::fullScreen; }

    std::optional<std::string> nibName_;
    Ref<Bundle> bundle_;
    Ref<View> view_;
    bool loaded_ = false;
    ModalPresentationStyle style_ = ModalPresentationStyle::automatic;
    Ref<ViewController> presented_;
    ViewController* presenting_ = nullptr;  // cleared when unlinked
};

}  // namespace plat::ui
