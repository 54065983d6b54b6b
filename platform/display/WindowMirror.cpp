#include "platform/display/WindowMirror.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/MainQueue.h"
#include "platform/display/ContentScrolling.h"
#include "platform/display/InputRouter.h"
#include "platform/display/LoopGuard.h"
#include "platform/display/ScrollInput.h"
#include "platform/display/TextFieldDrawing.h"
#include "platform/display/TextStyle.h"
#include "platform/display/ViewKindDescription.h"
#include "platform/display/ViewShown.h"
#include "platform/display/WindowSize.h"
#include "platform/layout/ViewKind.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace plat::display {

namespace {
constexpr char kCanvasWindowClass[] = "platform-canvas-window";
constexpr char kCanvasWindowStyle[] = "window.platform-canvas-window { background: none; }\n";
}  // namespace

WindowMirror::WindowMirror(ui::Window& window, MirrorOptions options)
    : window_(std::static_pointer_cast<ui::Window>(window.ref())),
      options_(std::move(options)),
      focus_(options_.rightToLeft) {
    ownsWindow_ = options_.host == nullptr;
    gtkWindow_ = ownsWindow_ ? GTK_WINDOW(gtk_window_new()) : options_.host;
    g_object_ref(gtkWindow_);
    if (ownsWindow_) {
        const ui::Size size = window.frame().size;
        gtk_window_set_default_size(gtkWindow_, std::clamp(int(std::lround(size.width)), 1, 32767),
                                    std::clamp(int(std::lround(size.height)), 1, 32767));
        if (options_.parent) {
            // Held while ours is transient for it: the toolkit keeps the parent's address in our
            // window until that relation is undone, which a window it destroyed with its parent
            // does only when finalized, perhaps after the parent (see the destructor).
            parent_ = GTK_WINDOW(g_object_ref(options_.parent));
            gtk_window_set_transient_for(gtkWindow_, options_.parent);
            gtk_window_set_modal(gtkWindow_, TRUE);
            gtk_window_set_destroy_with_parent(gtkWindow_, TRUE);
        }
        // The window stays until the platform window goes, also when reporting failed.
        closeRequest_ = SignalConnection::connect(
            gtkWindow_, "close-request", "closing a window",
            [this](GtkWindow*) -> gboolean {
                // Reported from the main queue, outside the toolkit's signal.
                if (options_.closeRequested) MainQueue::async(options_.closeRequested);
                return TRUE;
            },
            TRUE);
    }
    hooks_.paint = [this](GtkSnapshot* snapshot) { paint(snapshot); };
    hooks_.allocate = [this](int width, int height) { allocate(width, height); };
    canvas_ = newCanvas(&hooks_);
    gtk_window_set_child(gtkWindow_, canvas_);
    if (ownsWindow_) {
        // The canvas fills our window and paints every pixel of it (white first), so the theme's
        // background under it is never seen; left out, it costs a renderer that draws the whole
        // window at each frame nothing. Only the background: the theme's text colour stays.
        gtk_widget_add_css_class(GTK_WIDGET(gtkWindow_), kCanvasWindowClass);
        styleDisplayOnce(gtk_widget_get_display(GTK_WIDGET(gtkWindow_)), kCanvasWindowClass, kCanvasWindowStyle);
    }
    solver_ = std::make_unique<ViewSolver>(canvas_, options_.rightToLeft);
    keyboard_ = std::make_unique<KeyboardLayer>(canvas_, options_.rightToLeft);
    natives_ = std::make_unique<NativeChildren>(canvas_);
    painter_ = std::make_unique<Painter>(canvas_, [this](ui::View& view, GtkSnapshot* snapshot) {
        GtkWidget* child = nullptr;
        if (auto* field = layout::viewAs<ui::TextField>(&view)) {
            if (TextInputBridge* bridge = bridgeFor(*field)) child = bridge->widget();
        } else {
            child = natives_->placed(view);
        }
        if (child) reuse_.appendChild(canvas_, child, snapshot);
    });
    input_ = std::make_unique<InputRouter>(*this, options_.closeRequested);
    scrolling_ = std::make_unique<ScrollInput>(*this);
}

WindowMirror::~WindowMirror() {
    alert_.reset();
    scrolling_.reset();
    input_.reset();
    bridges_.clear();
    natives_.reset();
    setCanvasHooks(canvas_, nullptr);
    closeRequest_.disconnect();
    solver_.reset();
    keyboard_.reset();
    // Undone while the parent is held, whoever else still holds our window.
    if (parent_) gtk_window_set_transient_for(gtkWindow_, nullptr);
    if (ownsWindow_)
        gtk_window_destroy(gtkWindow_);
    else if (gtk_window_get_child(gtkWindow_) == canvas_)
        gtk_window_set_child(gtkWindow_, nullptr);
    g_object_unref(gtkWindow_);
    if (parent_) g_object_unref(parent_);
}

void WindowMirror::present() {
    sync();
    gtk_window_present(gtkWindow_);
}

ui::Rect WindowMirror::windowRect(const ui::View& view) { return view.convert(view.bounds(), nullptr); }

DisplayHoldings WindowMirror::holdings() const {
    DisplayHoldings held;
    for (const ViewSolver::Holdings& solver : {solver_->holdings(), keyboard_->holdings()}) {
        held.views += solver.views;
        held.constraints += solver.constraints;
        held.variables += solver.variables;
        held.widgets += solver.proxies;
    }
    held.widgets += bridges_.size();
    return held;
}

TextInputBridge* WindowMirror::bridgeFor(const ui::TextField& field) const {
    auto found = bridges_.find(&field);
    return found == bridges_.end() ? nullptr : found->second.get();
}

void WindowMirror::syncTextFields(const std::vector<Ref<ui::View>>& views) {
    std::map<const ui::TextField*, bool> present;
    for (const auto& view : views) {
        auto* field = layout::viewAs<ui::TextField>(view.get());
        if (!field) continue;
        present[field] = true;
        auto found = bridges_.find(field);
        if (found != bridges_.end() && found->second->field().get() != field) {
            bridges_.erase(found);
            found = bridges_.end();
        }
        if (found == bridges_.end())
            bridges_.emplace(field, std::make_unique<TextInputBridge>(
                                        *field, canvas_, [this] { syncFocus(); }, [this] { edited_ = true; }));
        else
            found->second->pull();
    }
    for (auto it = bridges_.begin(); it != bridges_.end();) {
        if (present.count(it->first))
            ++it;
        else
            it = bridges_.erase(it);
    }
}

void WindowMirror::syncFocus() {
    if (Ref<ui::Window> window = window_.lock()) focus_.follow(*window);
    ui::TextField* current = ui::Responder::current();
    TextInputBridge* bridge = current ? bridgeFor(*current) : nullptr;
    if (bridge) {
        // Shown wherever the field is scrolled, to take the keys (see allocate).
        if (shownInTree(*current)) gtk_widget_set_child_visible(bridge->widget(), TRUE);
        // The field keeps its own selection (the toolkit would select the whole text).
        if (!gtk_widget_has_focus(bridge->widget())) gtk_text_grab_focus_without_selecting(GTK_TEXT(bridge->widget()));
        return;
    }
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(gtkWindow_));
    for (const auto& [field, b] : bridges_)
        if (b->widget() == focus) {
            gtk_widget_grab_focus(canvas_);
            break;
        }
}

void WindowMirror::sync() {
    Ref<ui::Window> window = window_.lock();
    if (!window || syncing_) return;
    syncing_ = true;
    const bool programScrolled = scrolledSinceSync();
    std::vector<Ref<ui::View>> views;
    bool moved = solver_->update(*window, window->frame().size, views);
    // Content sizes follow the solved frames; an offset kept within them may show other rows.
    if (followContent(views)) {
        moved = true;
        solver_->update(*window, window->frame().size, views);
        followContent(views);
    }
    syncTextFields(views);
    natives_->sync(views);
    syncFocus();
    syncAlert(*window);
    if (keyboard_->sync(*window)) {
        moved = true;
        // What the keyboard's coming changed (a form lengthened to scroll clear of it) is laid out
        // before the editing field is brought into view above it.
        solver_->update(*window, window->frame().size, views);
        followContent(views);
    }
    if (revealEditingField(programScrolled)) {
        moved = true;
        solver_->update(*window, window->frame().size, views);
        followContent(views);
        syncTextFields(views);
    }
    const uint64_t signature = drawnSignature(*window);
    if (signature != signature_ || moved) {
        signature_ = signature;
        gtk_widget_queue_allocate(canvas_);
        gtk_widget_queue_draw(canvas_);
    }
    offsetsLeft_.clear();
    for (const auto& view : views)
        if (auto* scroll = layout::viewAs<ui::ScrollView>(view.get()))
            offsetsLeft_.emplace_back(view, scroll->contentOffset());
    syncing_ = false;
}

bool WindowMirror::scrolledSinceSync() const {
    for (const auto& [view, offset] : offsetsLeft_) {
        Ref<ui::View> alive = view.lock();
        auto* scroll = alive ? layout::viewAs<ui::ScrollView>(alive.get()) : nullptr;
        if (scroll && !(scroll->contentOffset() == offset)) return true;
    }
    return false;
}

uint64_t WindowMirror::drawnSignature(ui::Window& window) {
    uint64_t signature = Painter::signature(window);
    signature ^= keyboard_->signature() * 31;
    if (ui::View* ring = focus_.focused(window)) {
        const ui::Rect at = windowRect(*ring);
        signature ^= (reinterpret_cast<uintptr_t>(ring) + uint64_t(at.minX() * 7 + at.minY() * 13)) * 37;
    }
    return signature;
}

std::optional<FocusRing> WindowMirror::focusRing() {
    Ref<ui::Window> window = window_.lock();
    ui::View* focused = window ? focus_.focused(*window) : nullptr;
    if (!focused) return std::nullopt;
    return painter_->focusRing(*focused, windowRect(*focused));
}

bool WindowMirror::moveFocus(bool forward) { return input_->moveFocus(forward); }

void WindowMirror::syncAlert(ui::Window& window) {
    ui::AlertController* presented = nullptr;
    for (ui::ViewController* c = window.rootViewController().get(); c && !presented; c = c->presentedViewController())
        presented = dynamic_cast<ui::AlertController*>(c);
    if (alert_ && !alert_->shows(presented)) alert_.reset();
    if (presented && !alert_) alert_ = std::make_unique<AlertDialog>(*presented, gtkWindow_);
}

bool WindowMirror::revealEditingField(bool programScrolled) {
    ui::TextField* field = ui::Responder::current();
    Ref<ui::Window> window = window_.lock();
    const bool edited = std::exchange(edited_, false);
    if (!field || !window || field->window() != window.get()) {
        revealedField_.reset();
        return false;
    }
    // The field's bottom, or what it shows below it (its error's label).
    double bottom = field->bounds().maxY();
    for (const auto& sub : field->subviews())
        if (!sub->isHidden()) bottom = std::max(bottom, sub->frame().maxY());
    const bool same = revealedField_.lock().get() == field, further = bottom > revealedBottom_ + 0.5;
    revealedBottom_ = bottom;
    if (same && revealOnEdit_ && edited) {
        revealOnEdit_ = false;
        return bringIntoView(*field);
    }
    if (same && !further) return false;
    if (same) return bringIntoView(*field, ui::Rect(0, 0, field->bounds().width(), bottom));
    revealedField_ = std::static_pointer_cast<ui::TextField>(field->ref());
    // What the program scrolled to (the form's message) stays in view until the field is edited.
    revealOnEdit_ = programScrolled;
    return !programScrolled && bringIntoView(*field);
}

ui::View* WindowMirror::viewAt(ui::Point point) const {
    Ref<ui::Window> window = window_.lock();
    if (!window) return nullptr;
    if (keyboard_->contains(point)) return keyboard_->viewAt(point);
    return window->hitTest(point, nullptr);
}

bool WindowMirror::bringIntoView(const ui::View& view, std::optional<ui::Rect> part) {
    std::optional<ui::Rect> covered;
    if (view.window()) covered = keyboard_->covered();
    if (!display::bringIntoView(view, covered, part)) return false;
    if (!syncing_) sync();  // within a sync, the sync lays out what came into view
    gtk_widget_queue_allocate(canvas_);
    gtk_widget_queue_draw(canvas_);
    return true;
}

bool WindowMirror::overlaidAt(ui::Window& window, const ui::View& field, ui::Point point) {
    const ui::View* hit = window.hitTest(point, nullptr);
    if (!hit || hit == &field) return false;
    for (const ui::View* v = hit->superview(); v; v = v->superview())
        if (v == &field) return layout::viewAs<ui::Control>(hit) != nullptr;  // its own button
    return true;
}

ui::Rect WindowMirror::visiblePart(const ui::View& view) {
    ui::Rect part(-1e6, -1e6, 2e6, 2e6);
    for (const ui::View* v = view.superview(); v; v = v->superview()) {
        if (!v->clipsToBounds() && !describe(layout::kindOf(*v)).clipsSubviews) continue;
        const ui::Rect clip = windowRect(*v);
        const double left = std::max(part.minX(), clip.minX()), top = std::max(part.minY(), clip.minY());
        const double right = std::min(part.maxX(), clip.maxX()), bottom = std::min(part.maxY(), clip.maxY());
        part = ui::Rect(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
    }
    return part;
}

void WindowMirror::allocate(int width, int height) {
    Ref<ui::Window> window = window_.lock();
    solver_->reallocate();
    keyboard_->reallocate();
    for (auto& [field, bridge] : bridges_) {
        Ref<ui::TextField> alive = bridge->field();
        const bool visible = alive && shownInTree(*alive);
        gtk_widget_set_child_visible(bridge->widget(), visible);
        if (!visible) continue;
        const ui::Rect rect = windowRect(*alive);
        // Scrolled out of its scroll view it is not shown; partly out, or under the keyboard layer,
        // it takes no pointer input (the window's hit-test, or the layer, does).
        const ui::Rect part = visiblePart(*alive);
        const bool outOfSight = rect.maxY() <= part.minY() || rect.minY() >= part.maxY() ||
                                rect.maxX() <= part.minX() || rect.minX() >= part.maxX();
        // The editing field's widget keeps the keys out of sight (drawn nowhere: its scroll view
        // clips it); any other is not shown.
        if (outOfSight && alive.get() != ui::Responder::current()) {
            gtk_widget_set_child_visible(bridge->widget(), false);
            continue;
        }
        const bool cut = outOfSight || rect.minY() < part.minY() || rect.maxY() > part.maxY() ||
                         rect.minX() < part.minX() || rect.maxX() > part.maxX();
        const bool covered = keyboard_->coversRowsOf(rect);
        const bool overlaid = window && overlaidAt(*window, *alive, {rect.midX(), rect.midY()});
        gtk_widget_set_can_target(bridge->widget(), !covered && !cut && !overlaid);
        const TextFieldDrawing drawing = TextFieldDrawing::of(*alive);
        const double pad = drawing.inset(), trailing = drawing.trailingInset;
        int minimum = 0, natural = 0;
        gtk_widget_measure(bridge->widget(), GTK_ORIENTATION_VERTICAL, -1, &minimum, &natural, nullptr, nullptr);
        const double h = std::min<double>(natural, rect.height());
        // The trailing end (the left one right to left) keeps its room free.
        GtkAllocation allocation{int(std::lround(rect.minX() + pad + (options_.rightToLeft ? trailing : 0))),
                                 int(std::lround(rect.minY() + (rect.height() - h) / 2)),
                                 std::max(1, int(std::lround(rect.width() - 2 * pad - trailing))),
                                 std::max(1, int(std::lround(h)))};
        int minWidth = 0;
        gtk_widget_measure(bridge->widget(), GTK_ORIENTATION_HORIZONTAL, -1, &minWidth, &natural, nullptr, nullptr);
        allocation.width = std::max(allocation.width, minWidth);
        gtk_widget_size_allocate(bridge->widget(), &allocation, -1);
        bridge->editMenu().present();
    }
    natives_->allocate();
    if (window &&
        (std::lround(window->frame().size.width) != width || std::lround(window->frame().size.height) != height)) {
        // Answered from the main queue, by this mirror only while it lives (the display may drop
        // it first: Display::detach or stop while the window stays).
        Weak<ui::Window> weak = window;
        std::weak_ptr<const int> mirror = lifetime_;
        MainQueue::async([this, mirror, weak, width, height] {
            if (mirror.expired()) return;
            if (Ref<ui::Window> alive = weak.lock()) followWindowSize(*alive, {double(width), double(height)});
        });
    }
}

void WindowMirror::paint(GtkSnapshot* snapshot) {
    Ref<ui::Window> window = window_.lock();
    ++frames_;
    const int width = gtk_widget_get_width(canvas_), height = gtk_widget_get_height(canvas_);
    graphene_rect_t all = GRAPHENE_RECT_INIT(0, 0, float(width), float(height));
    const GdkRGBA white{1, 1, 1, 1};
    if (!window) {
        reuse_.forget();
        gtk_snapshot_append_color(snapshot, &white, &all);
        return;
    }
    // Drawing must never take the loop down; the next change draws again.
    guardedReading("drawing a frame", [&] {
        const uint64_t key =
            drawnSignature(*window) ^ ((uint64_t(width) << 32 | uint64_t(height)) * 0x9E3779B97F4A7C15);
        if (reuse_.replay(key, canvas_, snapshot)) return;
        reuse_.record(key, snapshot, [&](GtkSnapshot* drawing) {
            gtk_snapshot_append_color(drawing, &white, &all);
            painter_->paint(*window, {0, 0}, drawing);
            if (ui::View* layer = keyboard_->view()) painter_->paint(*layer, keyboard_->rect().origin, drawing);
            if (auto ring = focusRing()) painter_->paintFocusRing(*ring, drawing);
        });
    });
}

}  // namespace plat::display
