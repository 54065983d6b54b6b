/*
 * Keeps a tree of views in which a parent owns its subviews and each subview points back with a
 * raw pointer. Changes to the tree detach or insert a view, mark the parent for layout where its
 * content changed, and report a changed window to the whole moved subtree. Layout and constraint
 * requests are only flags until layoutIfNeeded, updateConstraintsIfNeeded or runDisplayPass serves
 * them. Callbacks may reshape the tree, so these passes first collect the views and hold
 * references to them.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/ui/Animator.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayObserver.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace plat::ui {

namespace {
// Relaxed order is enough because the number is only a count and no other data is published
// through it.
std::atomic<size_t> liveViews{0};
}  // namespace

View::View(Rect frame) : frame_(frame) { liveViews.fetch_add(1, std::memory_order_relaxed); }

// Subviews and recognizers may outlive this view through references held elsewhere, so their raw
// pointers back to it are cleared here.
View::~View() {
    liveViews.fetch_sub(1, std::memory_order_relaxed);
    for (auto& sub : subviews_) sub->superview_ = nullptr;
    for (auto& r : recognizers_) r->view_ = nullptr;
}

size_t View::liveCount() { return liveViews.load(std::memory_order_relaxed); }

Ref<View> View::make(Rect frame) { return std::make_shared<View>(frame); }

Ref<View> View::ref() { return std::static_pointer_cast<View>(shared_from_this()); }

void View::noteAnimatedChange() { Animator::noteChange(*this); }

// --- geometry ------------------------------------------------------------------------------------

Rect View::frame() const { return frame_; }
void View::setFrame(Rect frame) {
    PLAT_UI_MAIN();
    noteAnimatedChange();
    // Only a new size asks for layout; moving the view leaves its subviews where they are in its
    // own coordinates.
    if (frame.size != frame_.size) needsLayout_ = true;
    frame_ = frame;
}
Rect View::bounds() const { return Rect(boundsOrigin_, frame_.size); }
void View::setBounds(Rect bounds) {
    PLAT_UI_MAIN();
    // The size lives in frame_ alone, so new bounds resize the frame around its centre: a frame of
    // (0, 0, 100, 50) given a 60 × 30 bounds size becomes (20, 10, 60, 30).
    Point c = center();
    boundsOrigin_ = bounds.origin;
    setFrame(Rect(c.x - bounds.size.width / 2, c.y - bounds.size.height / 2, bounds.size.width, bounds.size.height));
}
Point View::center() const { return {frame_.midX(), frame_.midY()}; }
void View::setCenter(Point c) {
    setFrame(Rect(c.x - frame_.size.width / 2, c.y - frame_.size.height / 2, frame_.size.width, frame_.size.height));
}
AffineTransform View::transform() const { return transform_; }
void View::setTransform(AffineTransform t) {
    PLAT_UI_MAIN();
    noteAnimatedChange();
    transform_ = t;
}

// --- state ---------------------------------------------------------------------------------------

int View::tag() const { return tag_; }
void View::setTag(int tag) {
    PLAT_UI_MAIN();
    tag_ = tag;
}
bool View::isHidden() const { return layer_.isHidden; }
void View::setHidden(bool hidden) {
    PLAT_UI_MAIN();
    noteAnimatedChange();
    layer_.isHidden = hidden;
}
double View::alpha() const { return alpha_; }
void View::setAlpha(double alpha) {
    PLAT_UI_MAIN();
    noteAnimatedChange();
    alpha_ = std::clamp(alpha, 0.0, 1.0);
}
std::optional<Color> View::backgroundColor() const { return backgroundColor_; }
void View::setBackgroundColor(std::optional<Color> color) {
    PLAT_UI_MAIN();
    notePropertySet("backgroundColor");
    noteAnimatedChange();
    backgroundColor_ = color;
}
std::optional<Color> View::tintColor() const { return tintColor_; }
void View::setTintColor(std::optional<Color> color) {
    PLAT_UI_MAIN();
    notePropertySet("tintColor");
    tintColor_ = color;
}
bool View::isUserInteractionEnabled() const { return userInteraction_; }
void View::setUserInteractionEnabled(bool enabled) {
    PLAT_UI_MAIN();
    userInteraction_ = enabled;
}
bool View::clipsToBounds() const { return layer_.masksToBounds; }
void View::setClipsToBounds(bool clips) {
    PLAT_UI_MAIN();
    layer_.masksToBounds = clips;
}
bool View::isOpaque() const { return opaque_; }
void View::setOpaque(bool opaque) {
    PLAT_UI_MAIN();
    opaque_ = opaque;
}
ContentMode View::contentMode() const { return contentMode_; }
void View::setContentMode(ContentMode mode) {
    PLAT_UI_MAIN();
    contentMode_ = mode;
}
EdgeInsets View::layoutMargins() const { return layoutMargins_; }
void View::setLayoutMargins(EdgeInsets margins) {
    PLAT_UI_MAIN();
    layoutMargins_ = margins;
}
bool View::translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizing_; }
void View::setTranslatesAutoresizingMaskIntoConstraints(bool t) {
    PLAT_UI_MAIN();
    translatesAutoresizing_ = t;
}
// Changes made through this reference run none of the view's setters, so setHidden's note to the
// Animator, for one, is not made for them.
Layer& View::layer() {
    PLAT_UI_MAIN();
    return layer_;
}
const Layer& View::layer() const { return layer_; }

// --- tree ----------------------------------------------------------------------------------------

View* View::superview() const { return superview_; }
const std::vector<Ref<View>>& View::subviews() const { return subviews_; }

// Climbs to the root of the tree and answers it if it is a Window, so a window is its own window
// and a detached subtree has none.
Window* View::window() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    return const_cast<Window*>(dynamic_cast<const Window*>(v));
}

// A view counts as its own descendant, which insertSubview relies on to refuse a view as its own
// child.
bool View::isDescendant(const View& ancestor) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == &ancestor) return true;
    return false;
}

// Only unlinks; marking layout and reporting the window change are left to the caller. The erase
// may drop the last reference, so the caller must hold one, or the write to superview_ would touch
// a destroyed view.
void View::detachFromSuperview() {
    if (!superview_) return;
    auto& siblings = superview_->subviews_;
    siblings.erase(
        std::remove_if(siblings.begin(), siblings.end(), [this](const Ref<View>& v) { return v.get() == this; }),
        siblings.end());
    superview_ = nullptr;
}

// An index past the end is cut back by insertSubview, so a view that is already a subview here
// moves to the front.
void View::addSubview(const Ref<View>& view) { insertSubview(view, subviews_.size() + 1); }

void View::insertSubview(const Ref<View>& view, size_t index) {
    PLAT_UI_MAIN();
    assert(view && view.get() != this && !isDescendant(*view) && "a view cannot contain itself");
    // Repeats the check for builds where assert is compiled out; a cycle would make the walks up
    // and down the tree endless.
    if (!view || isDescendant(*view)) return;
    Ref<View> keep = view;
    // Read before detaching, since window() finds the window through the superviews.
    Window* before = view->window();
    if (view->superview_ == this) {
        view->detachFromSuperview();
    } else if (view->superview_) {
        // Moving the view elsewhere: a first responder inside a subtree that changes window keeps
        // focus only when the window stays the same, as when removed.
        view->detachFromSuperview();
    }
    // Clamped after the detach, which may have shortened this same list: with three subviews,
    // adding one of them again passes 4 and lands at 2.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = this;
    setNeedsLayout();
    // Comes last so that didMoveToWindow finds the view already in its new place.
    view->notifyWindowChange(before);
}

// The last subview is the front one, which hitTest tries first. Parent and window stay the same,
// so neither layout nor a window change is reported.
void View::bringSubviewToFront(View& view) {
    PLAT_UI_MAIN();
    if (view.superview_ != this) return;
    Ref<View> keep = view.ref();
    view.detachFromSuperview();
    subviews_.push_back(keep);
    keep->superview_ = this;
}

void View::sendSubviewToBack(View& view) {
    PLAT_UI_MAIN();
    if (view.superview_ != this) return;
    Ref<View> keep = view.ref();
    view.detachFromSuperview();
    subviews_.insert(subviews_.begin(), keep);
    keep->superview_ = this;
}

void View::removeFromSuperview() {
    PLAT_UI_MAIN();
    if (!superview_) return;
    Ref<View> keep = ref();  // the superview may have held the only reference
    // Focus ends while the view is still in the tree, so the delegate's callbacks see it in place;
    // forcing it means a refusal cannot stop the removal.
    if (TextField* first = Responder::current(); first && first->isDescendant(*this)) first->resignFirstResponder(true);
    if (!superview_) return;  // a delegate callback may have removed it already
    // Window and parent are read only now because the callbacks above may have moved the view.
    Window* before = window();
    View* parent = superview_;
    detachFromSuperview();
    parent->setNeedsLayout();
    notifyWindowChange(before);
}

// Does nothing when the window is unchanged. Otherwise it visits every view that was in the
// subtree at the start, even one that a callback removes meanwhile. In a window, each view has its
// appearance replayed before its own didMoveToWindow, which can therefore rely on the result.
void View::notifyWindowChange(Window* before) {
    Window* after = window();
    if (after == before) return;
    std::vector<View*> all;
    collect(*this, all);
    std::vector<Ref<View>> keep;
    for (View* v : all) keep.push_back(v->ref());
    for (auto& v : keep) {
        if (after) AppearanceRegistry::replay(*v);
        v->didMoveToWindow();
    }
}

// Lists a view before its subviews, and siblings from back to front. Layout passes use this order
// to run from the top down; constraint passes walk it in reverse.
void View::collect(View& root, std::vector<View*>& out) {
    out.push_back(&root);
    for (auto& sub : root.subviews_) collect(*sub, out);
}

// Searches depth first, starting with this view, so with duplicate tags the first match in that
// order wins.
View* View::viewWithTag(int tag) {
    PLAT_UI_MAIN();
    if (tag_ == tag) return this;
    for (auto& sub : subviews_)
        if (View* found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

namespace {
// Position of `p` (in `v`'s own coordinates) in the coordinates of `v`'s root.
Point toRoot(const View& v, Point p) {
    // A view with frame origin (10, 20) and bounds origin (0, 5) maps its point (3, 8) to (13,
    // 23). The root's own frame is not added, and transforms take no part.
    for (const View* cur = &v; cur->superview(); cur = cur->superview()) {
        Rect b = cur->bounds();
        Rect f = cur->frame();
        p = {f.origin.x + p.x - b.origin.x, f.origin.y + p.y - b.origin.y};
    }
    return p;
}
Point fromRoot(const View& v, Point p) {
    // The mapping is a pure shift, so subtracting where the view's zero point lands undoes it: in
    // the example above zero lands at (10, 15), and (13, 23) returns to (3, 8).
    Point zero = toRoot(v, {0, 0});
    return {p.x - zero.x, p.y - zero.y};
}
}  // namespace

// A null target gives coordinates in the root. The result is meaningful between two views only
// when they share a root.
Point View::convert(Point point, const View* to) const {
    Point root = toRoot(*this, point);
    return to ? fromRoot(*to, root) : root;
}

Rect View::convert(Rect rect, const View* to) const { return Rect(convert(rect.origin, to), rect.size); }

bool View::pointInside(Point point) const { return bounds().contains(point); }

View* View::hitTest(Point point, const Event* event) {
    PLAT_UI_MAIN();
    // A view that fails here hides its whole subtree from the search, so a subview reaching beyond
    // its parent's bounds is not hit there, whether or not the parent clips.
    if (isHidden() || !userInteraction_ || alpha_ < 0.01 || !pointInside(point)) return nullptr;
    // Walks from the last subview back, so the one in front wins where siblings overlap.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View& sub = **it;
        Rect f = sub.frame();
        Rect b = sub.bounds();
        Point local{point.x - f.origin.x + b.origin.x, point.y - f.origin.y + b.origin.y};
        if (View* hit = sub.hitTest(local, event)) return hit;
    }
    return this;
}

bool View::accessibilityActivate() {
    PLAT_UI_MAIN();
    if (recognizers_.empty()) return false;
    Ref<View> keep = ref();
    // Works on a copy because firing a recognizer may add or remove recognizers on this view.
    auto recognizers = recognizers_;
    for (auto& r : recognizers) r->fire();
    return true;
}

bool View::endEditing(bool force) {
    PLAT_UI_MAIN();
    TextField* first = Responder::current();
    // Nothing being edited in this subtree counts as success.
    if (!first || !first->isDescendant(*this)) return true;
    return first->resignFirstResponder(force);
}

// --- layout --------------------------------------------------------------------------------------

void View::setNeedsLayout() { needsLayout_ = true; }
bool View::needsLayout() const { return needsLayout_; }

// The controller hears before and after layoutSubviews; controller_ is checked again afterwards
// because layout may have changed it.
void View::runLayout() {
    Ref<View> keep = ref();
    if (controller_) controller_->viewWillLayoutSubviews();
    layoutSubviews();
    if (controller_) controller_->viewDidLayoutSubviews();
}

void View::layoutIfNeeded() {
    PLAT_UI_MAIN();
    std::vector<View*> all;
    collect(*this, all);
    std::vector<Ref<View>> keep;
    for (View* v : all)
        if (v->needsLayout_) keep.push_back(v->ref());
    for (auto& v : keep) {
        // An earlier layout in this loop may already have served this view through a nested call.
        if (!v->needsLayout_) continue;
        // Cleared before the layout runs, so a request made during it stays set for a later pass.
        v->needsLayout_ = false;
        v->runLayout();
    }
}

void View::setNeedsUpdateConstraints() { needsUpdateConstraints_ = true; }
bool View::needsUpdateConstraints() const { return needsUpdateConstraints_; }

void View::updateConstraintsIfNeeded() {
    PLAT_UI_MAIN();
    std::vector<View*> all;
    collect(*this, all);
    std::vector<Ref<View>> keep;
    // Subviews before their superview, as the platform's constraint pass runs bottom-up.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->needsUpdateConstraints_) keep.push_back((*it)->ref());
    for (auto& v : keep) {
        if (!v->needsUpdateConstraints_) continue;
        v->needsUpdateConstraints_ = false;
        v->updateConstraints();
    }
}

void View::runDisplayPass() {
    PLAT_UI_MAIN();
    std::vector<View*> all;
    for (auto& w : Application::shared().windows()) collect(*w, all);
    // Both lists are fixed before any callback runs, so a view first marked for layout by
    // updateConstraints is not laid out in this pass.
    std::vector<Ref<View>> constraintViews, layoutViews;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->needsUpdateConstraints_) {
            (*it)->needsUpdateConstraints_ = false;
            // The constraint flag is already cleared on collection, so a request raised while the
            // list is served counts as new.
            constraintViews.push_back((*it)->ref());
        }
    for (View* v : all)
        if (v->needsLayout_) layoutViews.push_back(v->ref());
    // Only the requests pending when the pass started are served; new ones wait for the next.
    for (auto& v : constraintViews) v->updateConstraints();
    for (auto& v : layoutViews) {
        // The layout flag stays set until the view's turn, so one served meanwhile by
        // layoutIfNeeded is skipped here.
        if (!v->needsLayout_) continue;
        v->needsLayout_ = false;
        v->runLayout();
    }
    if (auto* observer = DisplayObserver::current()) observer->displayPassDidFinish();
}

// A negative value means the view has no natural size on that axis.
Size View::intrinsicContentSize() const { return {-1, -1}; }

Size View::systemLayoutSizeFitting(Size target) const {
    // Only a fitting rule sees the target. Without one, an intrinsic size counts only when both
    // axes have it: {80, -1} falls back to the current frame size.
    if (fittingRule_) return fittingRule_(*this, target);
    Size intrinsic = intrinsicContentSize();
    if (intrinsic.width >= 0 && intrinsic.height >= 0) return intrinsic;
    return frame_.size;
}

void View::setFittingRule(FittingRule rule) { fittingRule_ = std::move(rule); }

// --- constraints ---------------------------------------------------------------------------------

void View::addConstraint(const Ref<LayoutConstraint>& constraint) {
    PLAT_UI_MAIN();
    if (!constraint) return;
    // Set even when the constraint is already listed, which makes adding it again reactivate it
    // without a second entry.
    constraint->isActive = true;
    if (std::find(constraints_.begin(), constraints_.end(), constraint) == constraints_.end())
        constraints_.push_back(constraint);
}
void View::addConstraints(const std::vector<Ref<LayoutConstraint>>& constraints) {
    for (auto& c : constraints) addConstraint(c);
}
void View::removeConstraint(const LayoutConstraint& constraint) {
    PLAT_UI_MAIN();
    auto it = std::find_if(constraints_.begin(), constraints_.end(),
                           [&](const Ref<LayoutConstraint>& c) { return c.get() == &constraint; });
    // A constraint that this view does not hold keeps its active state.
    if (it == constraints_.end()) return;
    (*it)->isActive = false;
    // Erased last, because this may release the final reference to the constraint.
    constraints_.erase(it);
}
const std::vector<Ref<LayoutConstraint>>& View::constraints() const { return constraints_; }

// --- gestures ------------------------------------------------------------------------------------

void View::addGestureRecognizer(const Ref<TapGestureRecognizer>& recognizer) {
    PLAT_UI_MAIN();
    if (!recognizer) return;
    // A recognizer serves one view at a time. The former view lets go first, since its removal
    // clears view_ and would otherwise wipe the new owner set below.
    if (recognizer->view_ && recognizer->view_ != this) recognizer->view_->removeGestureRecognizer(*recognizer);
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
    recognizer->view_ = this;
    recognizers_.push_back(recognizer);
}
void View::removeGestureRecognizer(const TapGestureRecognizer& recognizer) {
    PLAT_UI_MAIN();
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](const Ref<TapGestureRecognizer>& r) { return r.get() == &recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->view_ = nullptr;
    recognizers_.erase(it);
}
const std::vector<Ref<TapGestureRecognizer>>& View::gestureRecognizers() const { return recognizers_; }

// --- accessibility -------------------------------------------------------------------------------

const std::string& View::accessibilityIdentifier() const { return accessibilityIdentifier_; }
void View::setAccessibilityIdentifier(std::string identifier) {
    PLAT_UI_MAIN();
    accessibilityIdentifier_ = std::move(identifier);
}
std::optional<std::string> View::accessibilityLabel() const { return accessibilityLabel_; }
void View::setAccessibilityLabel(std::optional<std::string> label) {
    PLAT_UI_MAIN();
    accessibilityLabel_ = std::move(label);
}
uint64_t View::accessibilityTraits() const { return accessibilityTraits_; }
void View::setAccessibilityTraits(uint64_t traits) {
    PLAT_UI_MAIN();
    accessibilityTraits_ = traits;
}
bool View::accessibilityViewIsModal() const { return accessibilityViewIsModal_; }
void View::setAccessibilityViewIsModal(bool modal) {
    PLAT_UI_MAIN();
    accessibilityViewIsModal_ = modal;
}

// --- appearance ----------------------------------------------------------------------------------

void View::notePropertySet(std::string_view property) {
    // Found before it is added: a property set again (at every key, some) allocates nothing.
    if (!replayingAppearance_ && explicitlySet_.find(property) == explicitlySet_.end())
        explicitlySet_.emplace(property);
}
// Stays true after a property is set back to nothing, since names are only ever added here. Values
// set while replayingAppearance_ is on are not recorded, which keeps them apart from those set
// directly.
bool View::wasSetExplicitly(std::string_view property) const {
    return explicitlySet_.find(property) != explicitlySet_.end();
}

}  // namespace plat::ui
