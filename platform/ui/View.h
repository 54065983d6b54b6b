#pragma once
// A view: a rectangle with properties and a place in a tree. Nothing is drawn; tests and the
// driver read the properties back. The superview owns its subviews (back to front); a view knows
// its superview weakly. Views must be created with std::make_shared (or a `make` helper) because
// the tree hands out shared references to itself.
//
// What the library relies on:
//  - `viewWithTag` checks the view itself first, then descendants depth-first in subview order;
//  - `convert` sums frame origins along the superview chains, minus scroll offsets (no transforms);
//  - removing a subtree that holds the first responder resigns it first (didEnd delivered);
//  - entering a window replays the class-wide appearance proxies, then calls `didMoveToWindow`;
//  - layout and constraint requests are flags served by the display pass (one per main-loop drain).
// Main thread only (asserted in debug builds). Overrides (layout, didMoveToWindow, hit tests) run
// from the main loop and must not throw: see "Exceptions" in ViewController.h.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"

namespace plat::ui {

class Window;
class ViewController;
class LayoutConstraint;
class TapGestureRecognizer;

// Touch event passed to hitTest (the stand-in routes no real touches; kept for overriders).
struct Event {};

enum class ContentMode { scaleToFill = 0, scaleAspectFit = 1, scaleAspectFill = 2, center = 4 };

// Accessibility trait bits (a subset of the platform's values).
enum AccessibilityTraits : uint64_t {
    kTraitNone = 0,
    kTraitButton = 1 << 0,
    kTraitImage = 1 << 2,
    kTraitSelected = 1 << 3,
    kTraitStaticText = 1 << 6,
    kTraitNotEnabled = 1 << 8,
};

class PLAT_EXPORT View : public Object {
public:
    explicit View(Rect frame = {});
    ~View() override;
    static Ref<View> make(Rect frame = {});
    std::string className() const override { return "View"; }
    // Views alive in the process: made and not yet destroyed (what a screen that went left
    // behind shows here). Any thread.
    static size_t liveCount();

    // --- geometry -------------------------------------------------------------------------
    Rect frame() const;
    void setFrame(Rect frame);
    // Origin (0,0) except for scroll views, where it is the content offset.
    Rect bounds() const;
    void setBounds(Rect bounds);  // keeps the centre
    Point center() const;
    void setCenter(Point center);  // moves the frame
    AffineTransform transform() const;
    void setTransform(AffineTransform transform);

    // --- state ----------------------------------------------------------------------------
    int tag() const;
    void setTag(int tag);
    bool isHidden() const;  // same storage as layer().isHidden
    void setHidden(bool hidden);
    double alpha() const;
    void setAlpha(double alpha);
    virtual std::optional<Color> backgroundColor() const;
    virtual void setBackgroundColor(std::optional<Color> color);
    std::optional<Color> tintColor() const;
    void setTintColor(std::optional<Color> color);
    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);
    bool clipsToBounds() const;  // same storage as layer().masksToBounds
    void setClipsToBounds(bool clips);
    bool isOpaque() const;
    void setOpaque(bool opaque);
    ContentMode contentMode() const;
    void setContentMode(ContentMode mode);
    EdgeInsets layoutMargins() const;  // default 8 on each side
    void setLayoutMargins(EdgeInsets margins);
    bool translatesAutoresizingMaskIntoConstraints() const;
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    Layer& layer();
    const Layer& layer() const;

    // --- tree -----------------------------------------------------------------------------
    View* superview() const;
    // Back to front.
    const std::vector<Ref<View>>& subviews() const;
    // Adds at the front; re-adding a subview brings it to the front; a view held by another
    // superview moves here.
    void addSubview(const Ref<View>& view);
    void insertSubview(const Ref<View>& view, size_t index);
    void bringSubviewToFront(View& view);
    void sendSubviewToBack(View& view);
    void removeFromSuperview();
    // The enclosing window (a window is its own), or null.
    Window* window() const;
    bool isDescendant(const View& ancestor) const;  // true for the view itself
    Ref<View> ref();

    // The view itself, then descendants depth-first pre-order in subview order; first match.
    View* viewWithTag(int tag);
    // `rect` in this view's coordinates expressed in `to`'s (null: the window, or the root).
    Rect convert(Rect rect, const View* to) const;
    Point convert(Point point, const View* to) const;
    // Null when hidden, interaction off, alpha < 0.01 or `point` (own coordinates) is outside;
    // else the front-most subview hit, else this view.
    virtual View* hitTest(Point point, const Event* event);
    bool pointInside(Point point) const;

    // Resigns the first responder when it is this view or a descendant; `force` ignores the
    // field's shouldEnd answer. Returns whether no responder in the subtree remains.
    bool endEditing(bool force);

    // Called after the view (or an ancestor) entered or left a window, after the appearance
    // proxies have been replayed on entering. Overrides need not call the base.
    virtual void didMoveToWindow() {}
    // Called by the nib loader on every view a nib builder created, after outlets and actions.
    virtual void awakeFromNib() {}

    // --- layout (passes: the display's layout pass serves these flags) --------------------
    void setNeedsLayout();
    bool needsLayout() const;
    // Runs layoutSubviews top-down on the flagged views of this subtree.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    void setNeedsUpdateConstraints();
    bool needsUpdateConstraints() const;
    void updateConstraintsIfNeeded();
    // Overrides must call the base.
    virtual void updateConstraints() {}
    virtual Size intrinsicContentSize() const;  // (-1,-1): no intrinsic size
    // Compressed fitting size: the fitting rule when set, else the intrinsic size when the view
    // has one, else the current frame size.
    virtual Size systemLayoutSizeFitting(Size target) const;
    using FittingRule = std::function<Size(const View&, Size target)>;
    void setFittingRule(FittingRule rule);

    // --- constraints (recorded; no solver moves frames) ------------------------------------
    void addConstraint(const Ref<LayoutConstraint>& constraint);
    void addConstraints(const std::vector<Ref<LayoutConstraint>>& constraints);
    void removeConstraint(const LayoutConstraint& constraint);
    const std::vector<Ref<LayoutConstraint>>& constraints() const;

    // --- gestures -------------------------------------------------------------------------
    void addGestureRecognizer(const Ref<TapGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const TapGestureRecognizer& recognizer);
    const std::vector<Ref<TapGestureRecognizer>>& gestureRecognizers() const;

    // --- accessibility --------------------------------------------------------------------
    const std::string& accessibilityIdentifier() const;
    void setAccessibilityIdentifier(std::string identifier);
    std::optional<std::string> accessibilityLabel() const;
    void setAccessibilityLabel(std::optional<std::string> label);
    uint64_t accessibilityTraits() const;
    void setAccessibilityTraits(uint64_t traits);
    bool accessibilityViewIsModal() const;
    void setAccessibilityViewIsModal(bool modal);
    // Escape gesture; false = not handled.
    virtual bool accessibilityPerformEscape() { return false; }
    // A click on the view acts on it (it has tap recognisers; controls and table rows say so for
    // themselves), whether or not it is enabled now. Such a view takes the clicks that land on its
    // subviews.
    virtual bool isActivatable() const { return !recognizers_.empty(); }
    // A person can move the keyboard focus to it and act on it with Enter or Space (an activatable
    // view that is enabled).
    virtual bool canBecomeFocused() const { return isActivatable(); }
    // Does what a click on the view does (fires its tap recognisers); false when the view took
    // nothing. Whether the view is shown and reachable is the caller's concern.
    virtual bool accessibilityActivate();

    // --- appearance bookkeeping (used by Appearance<V>) ------------------------------------
    // Setters that an appearance proxy may replay call this with the property name; outside a
    // replay it marks the property as set explicitly, which the proxy then leaves alone.
    void notePropertySet(std::string_view property);
    bool wasSetExplicitly(std::string_view property) const;

    // The controller whose root view this is (set while loaded), or null.
    ViewController* owningViewController() const { return controller_; }

    // --- animations (Animator.h): the block runs at once, the completion later ------------
    static void animate(double duration, std::function<void()> animations, std::function<void(bool)> completion = {});
    static void animate(double duration, double delay, unsigned options, std::function<void()> animations,
                        std::function<void(bool)> completion);
    static void animateSpring(double duration, double delay, double damping, double velocity, unsigned options,
                              std::function<void()> animations, std::function<void(bool)> completion);

    // Internal: the display pass; runs the constraint then layout requests that were pending when
    // it started for every window. Requests raised during the pass wait for the next pass.
    static void runDisplayPass();

protected:
    // Origin of `bounds()`: scroll views keep their content offset here.
    Point boundsOrigin_;
    // Hook for subclasses that track the text/size shown (labels).
    void noteAnimatedChange();

private:
    friend class ViewController;
    void detachFromSuperview();
    void notifyWindowChange(Window* before);
    void runLayout();
    static void collect(View& root, std::vector<View*>& out);

    Rect frame_;
    AffineTransform transform_;
    int tag_ = 0;
    double alpha_ = 1;
    std::optional<Color> backgroundColor_;
    std::optional<Color> tintColor_;
    bool userInteraction_ = true;
    bool opaque_ = true;
    ContentMode contentMode_ = ContentMode::scaleToFill;
    EdgeInsets layoutMargins_{8, 8, 8, 8};
    bool translatesAutoresizing_ = true;
    Layer layer_;

    View* superview_ = nullptr;
    std::vector<Ref<View>> subviews_;

    bool needsLayout_ = false;
    bool needsUpdateConstraints_ = false;
    FittingRule fittingRule_;
    std::vector<Ref<LayoutConstraint>> constraints_;
    std::vector<Ref<TapGestureRecognizer>> recognizers_;

    std::string accessibilityIdentifier_;
    std::optional<std::string> accessibilityLabel_;
    uint64_t accessibilityTraits_ = kTraitNone;
    bool accessibilityViewIsModal_ = false;

    std::set<std::string, std::less<>> explicitlySet_;
    bool replayingAppearance_ = false;
    friend class AppearanceRegistry;
    ViewController* controller_ = nullptr;
};

}  // namespace plat::ui
