#include "platform/display/WindowMirror.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/MainQueue.h"
#include "platform/display/InputRouter.h"
#include "platform/display/StackArrangement.h"
#include "platform/display/TextStyle.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"

namespace plat::display {

namespace {

constexpr int kMaxLayoutRounds = 4;
// The platform's default content hugging.
constexpr double kHuggingPriority = 250;

GtkConstraintAttribute toGtk(SolverAttribute attribute) {
    switch (attribute) {
    case SolverAttribute::none: return GTK_CONSTRAINT_ATTRIBUTE_NONE;
    case SolverAttribute::left: return GTK_CONSTRAINT_ATTRIBUTE_LEFT;
    case SolverAttribute::right: return GTK_CONSTRAINT_ATTRIBUTE_RIGHT;
    case SolverAttribute::top: return GTK_CONSTRAINT_ATTRIBUTE_TOP;
    case SolverAttribute::bottom: return GTK_CONSTRAINT_ATTRIBUTE_BOTTOM;
    case SolverAttribute::width: return GTK_CONSTRAINT_ATTRIBUTE_WIDTH;
    case SolverAttribute::height: return GTK_CONSTRAINT_ATTRIBUTE_HEIGHT;
    case SolverAttribute::centerX: return GTK_CONSTRAINT_ATTRIBUTE_CENTER_X;
    case SolverAttribute::centerY: return GTK_CONSTRAINT_ATTRIBUTE_CENTER_Y;
    }
    return GTK_CONSTRAINT_ATTRIBUTE_NONE;
}

GtkConstraintRelation toGtk(ui::Relation relation) {
    switch (relation) {
    case ui::Relation::lessThanOrEqual: return GTK_CONSTRAINT_RELATION_LE;
    case ui::Relation::equal: return GTK_CONSTRAINT_RELATION_EQ;
    case ui::Relation::greaterThanOrEqual: return GTK_CONSTRAINT_RELATION_GE;
    }
    return GTK_CONSTRAINT_RELATION_EQ;
}

bool isArranged(const ui::View& view) {
    auto* stack = dynamic_cast<const ui::StackView*>(view.superview());
    if (!stack) return false;
    for (const auto& arranged : stack->arrangedSubviews())
        if (arranged.get() == &view) return true;
    return false;
}

// A cell's content view follows the cell's bounds (the platform resizes it with the cell).
const ui::TableViewCell* cellOfContent(const ui::View& view) {
    auto* cell = dynamic_cast<const ui::TableViewCell*>(view.superview());
    if (!cell || &const_cast<ui::TableViewCell*>(cell)->contentView() != &view) return nullptr;
    return cell;
}

// A cell's own text label left without a frame: the platform places it in the content view.
const ui::TableViewCell* cellOfLabel(const ui::View& view) {
    const ui::View* content = view.superview();
    auto* cell = content ? dynamic_cast<const ui::TableViewCell*>(content->superview()) : nullptr;
    if (!cell || &const_cast<ui::TableViewCell*>(cell)->textLabel() != &view) return nullptr;
    return view.frame().size == ui::Size{0, 0} || view.frame().size == content->frame().size ? cell : nullptr;
}

bool placedByFrame(const ui::View& view) {
    return view.translatesAutoresizingMaskIntoConstraints() && !isArranged(view) && !cellOfContent(view) &&
           !cellOfLabel(view);
}

bool near(double a, double b) { return std::fabs(a - b) < 0.01; }
bool sameRect(const ui::Rect& a, const ui::Rect& b) {
    return near(a.origin.x, b.origin.x) && near(a.origin.y, b.origin.y) && near(a.size.width, b.size.width) &&
           near(a.size.height, b.size.height);
}

}  // namespace

WindowMirror::WindowMirror(ui::Window& window, MirrorOptions options)
    : window_(std::static_pointer_cast<ui::Window>(window.ref())), options_(std::move(options)) {
    ownsWindow_ = options_.host == nullptr;
    gtkWindow_ = ownsWindow_ ? GTK_WINDOW(gtk_window_new()) : options_.host;
    g_object_ref(gtkWindow_);
    if (ownsWindow_) {
        const ui::Size size = window.frame().size;
        gtk_window_set_default_size(gtkWindow_, std::clamp(int(std::lround(size.width)), 1, 32767),
                                    std::clamp(int(std::lround(size.height)), 1, 32767));
        if (options_.parent) {
            gtk_window_set_transient_for(gtkWindow_, options_.parent);
            gtk_window_set_modal(gtkWindow_, TRUE);
            gtk_window_set_destroy_with_parent(gtkWindow_, TRUE);
        }
        g_signal_connect(gtkWindow_, "close-request", G_CALLBACK(+[](GtkWindow*, gpointer data) -> gboolean {
                             auto* self = static_cast<WindowMirror*>(data);
                             // Reported from the main queue, outside the toolkit's signal.
                             if (self->options_.closeRequested) MainQueue::async(self->options_.closeRequested);
                             return TRUE;  // the window stays until the platform window goes
                         }),
                         this);
    }
    hooks_.paint = [this](GtkSnapshot* snapshot) { paint(snapshot); };
    hooks_.allocate = [this](int width, int height) { allocate(width, height); };
    canvas_ = newCanvas(&hooks_);
    gtk_window_set_child(gtkWindow_, canvas_);
    solver_ = newProxy(nullptr);
    layout_ = gtk_constraint_layout_new();
    gtk_widget_set_layout_manager(solver_, layout_);
    gtk_widget_set_parent(solver_, canvas_);
    painter_ = std::make_unique<Painter>(canvas_, [this](ui::TextField& field, GtkSnapshot* snapshot) {
        if (TextInputBridge* bridge = bridgeFor(field)) gtk_widget_snapshot_child(canvas_, bridge->widget(), snapshot);
    });
    input_ = std::make_unique<InputRouter>(*this, options_.closeRequested);
}

WindowMirror::~WindowMirror() {
    input_.reset();
    bridges_.clear();
    setCanvasHooks(canvas_, nullptr);
    g_signal_handlers_disconnect_by_data(gtkWindow_, this);
    // The solver goes with the canvas (its layout drops the constraints it holds); then our refs.
    if (ownsWindow_)
        gtk_window_destroy(gtkWindow_);
    else if (gtk_window_get_child(gtkWindow_) == canvas_)
        gtk_window_set_child(gtkWindow_, nullptr);
    g_object_unref(gtkWindow_);
    for (auto& [key, installed] : installed_) g_object_unref(installed.constraint);
    installed_.clear();
    entries_.clear();
}

void WindowMirror::present() {
    sync();
    gtk_window_present(gtkWindow_);
}

ui::Rect WindowMirror::windowRect(const ui::View& view) { return view.convert(view.bounds(), nullptr); }

TextInputBridge* WindowMirror::bridgeFor(const ui::TextField& field) const {
    auto found = bridges_.find(&field);
    return found == bridges_.end() ? nullptr : found->second.get();
}

void WindowMirror::collect(ui::View& view, std::vector<Ref<ui::View>>& out) {
    for (const auto& sub : view.subviews()) {
        out.push_back(sub);
        collect(*sub, out);
    }
}

ui::Size WindowMirror::measure(ui::View& view) {
    if (auto* label = dynamic_cast<ui::Label*>(&view)) {
        if (!label->text() || label->text()->empty()) return {0, 0};
        // A wrapping label measures within its current width (the solver's last answer).
        const double width = label->numberOfLines() != 1 && view.frame().size.width > 0 ? view.frame().size.width : -1;
        PangoLayout* layout = makeLayout(canvas_, *label->text(), labelStyle(*label, width));
        const ui::Size size = layoutSize(layout);
        g_object_unref(layout);
        return {std::ceil(size.width), std::ceil(size.height)};
    }
    if (auto* button = dynamic_cast<ui::Button*>(&view)) {
        ui::Size size{0, 0};
        if (auto title = button->currentTitle(); title && !title->empty()) {
            PangoLayout* layout = makeLayout(canvas_, *title, labelStyle(button->titleLabel(), -1));
            size = layoutSize(layout);
            g_object_unref(layout);
        }
        if (auto image = button->currentImage()) {
            size.width += image->size().width + (size.width > 0 ? 12 : 0);
            size.height = std::max(size.height, image->size().height);
        }
        return {std::ceil(size.width), std::ceil(size.height)};
    }
    if (auto* field = dynamic_cast<ui::TextField*>(&view)) {
        const std::string text =
            field->textOrEmpty().empty() ? field->placeholder().value_or("") : field->textOrEmpty();
        TextLayoutStyle style;
        style.font = field->font().value_or(ui::Font::system(17));
        PangoLayout* layout = makeLayout(canvas_, text.empty() ? std::string(" ") : text, style);
        const ui::Size size = layoutSize(layout);
        g_object_unref(layout);
        const double pad = field->borderStyle() == ui::TextBorderStyle::roundedRect ? 7 : 0;
        return {std::ceil(size.width + 2 * pad), std::ceil(size.height + (pad > 0 ? 13 : 0))};
    }
    if (dynamic_cast<ui::Switch*>(&view)) return {51, 31};
    if (dynamic_cast<ui::ActivityIndicator*>(&view)) return {20, 20};
    return view.intrinsicContentSize();
}

GtkWidget* WindowMirror::proxyOf(const ui::View* view) const {
    if (!view) return nullptr;
    auto found = entries_.find(view);
    return found == entries_.end() ? nullptr : found->second.proxy;
}

bool WindowMirror::syncProxies(const std::vector<Ref<ui::View>>& views) {
    bool changed = false;
    for (auto& [view, entry] : entries_) entry.seen = false;
    auto drop = [this](std::map<const ui::View*, Entry>::iterator it) {
        for (auto c = installed_.begin(); c != installed_.end();) {
            if (c->second.value.target == it->first || c->second.value.source == it->first)
                uninstall(c++);
            else
                ++c;
        }
        gtk_widget_unparent(it->second.proxy);
        entries_.erase(it);
    };
    for (const auto& view : views) {
        auto found = entries_.find(view.get());
        if (found != entries_.end() && found->second.view.lock() != view) {
            drop(found);  // a new view at the address of one that went
            found = entries_.end();
        }
        const ui::Size intrinsic = measure(*view);
        if (found == entries_.end()) {
            Entry& entry = entries_[view.get()];
            entry.view = view;
            entry.intrinsic = intrinsic;
            Entry* stable = &entry;  // map nodes do not move
            entry.measure = std::make_unique<IntrinsicSize>([stable] { return stable->intrinsic; });
            entry.proxy = newProxy(entry.measure.get());
            gtk_widget_set_parent(entry.proxy, solver_);
            entry.seen = true;
            changed = true;
            continue;
        }
        Entry& entry = found->second;
        entry.seen = true;
        if (!(entry.intrinsic == intrinsic)) {
            entry.intrinsic = intrinsic;
            gtk_widget_queue_resize(entry.proxy);
            changed = true;
        }
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        auto gone = it++;
        drop(gone);
        changed = true;
    }
    return changed;
}

void WindowMirror::install(const Key& key, const SolverConstraint& value) {
    GtkWidget* target = proxyOf(value.target);
    if (!target) return;
    GtkWidget* source = proxyOf(value.source);
    if (value.source && !source) return;
    const int strength = int(strengthFor(value.priority));
    GtkConstraint* constraint =
        value.sourceAttribute == SolverAttribute::none
            ? gtk_constraint_new_constant(GTK_CONSTRAINT_TARGET(target), toGtk(value.targetAttribute),
                                          toGtk(value.relation), value.constant, strength)
            : gtk_constraint_new(GTK_CONSTRAINT_TARGET(target), toGtk(value.targetAttribute), toGtk(value.relation),
                                 source ? GTK_CONSTRAINT_TARGET(source) : nullptr, toGtk(value.sourceAttribute),
                                 value.multiplier, value.constant, strength);
    g_object_ref(constraint);
    gtk_constraint_layout_add_constraint(GTK_CONSTRAINT_LAYOUT(layout_), constraint);
    installed_[key] = Installed{value, constraint};
}

void WindowMirror::uninstall(std::map<Key, Installed>::iterator it) {
    gtk_constraint_layout_remove_constraint(GTK_CONSTRAINT_LAYOUT(layout_), it->second.constraint);
    g_object_unref(it->second.constraint);
    installed_.erase(it);
}

bool WindowMirror::syncConstraints(const std::vector<Ref<ui::View>>& views) {
    Ref<ui::Window> window = window_.lock();
    std::map<Key, SolverConstraint> desired;
    auto addRecorded = [&](const ui::View& owner) {
        for (const auto& constraint : owner.constraints())
            if (auto mapped = mapConstraint(*constraint, *window, options_.rightToLeft))
                desired.emplace(Key{constraint.get(), 0}, *mapped);
    };
    addRecorded(*window);
    for (const auto& view : views) {
        if (const ui::TableViewCell* cell = cellOfLabel(*view)) {
            // A plain cell's text label, inset in its content view as the platform lays it out.
            using A = SolverAttribute;
            const ui::View* content = &const_cast<ui::TableViewCell*>(cell)->contentView();
            int i = 200;
            for (auto [a, inset] : {std::pair{A::left, 15.0}, std::pair{A::top, 0.0}, std::pair{A::right, -15.0},
                                    std::pair{A::bottom, 0.0}})
                desired.emplace(Key{view.get(), i++},
                                SolverConstraint{view.get(), a, ui::Relation::equal, content, a, 1, inset, 1000});
        } else if (const ui::TableViewCell* owner = cellOfContent(*view)) {
            using A = SolverAttribute;
            int i = 200;
            for (A a : {A::left, A::top, A::right, A::bottom})
                desired.emplace(Key{view.get(), i++},
                                SolverConstraint{view.get(), a, ui::Relation::equal, owner, a, 1, 0, 1000});
        } else if (placedByFrame(*view)) {
            int i = 100;
            for (const auto& pin : framePins(*view, *window)) desired.emplace(Key{view.get(), i++}, pin);
        }
        addRecorded(*view);
        // The intrinsic size, held as the platform's content hugging holds it (the toolkit's solver
        // mishandles removing a non-required inequality, so compression resistance is not added).
        if (auto found = entries_.find(view.get()); found != entries_.end() && !placedByFrame(*view)) {
            using A = SolverAttribute;
            const ui::Size intrinsic = found->second.intrinsic;
            int i = 400;
            for (auto [attribute, length] :
                 {std::pair{A::width, intrinsic.width}, std::pair{A::height, intrinsic.height}}) {
                if (!(length >= 0) || !std::isfinite(length)) continue;
                desired.emplace(Key{view.get(), i++}, SolverConstraint{view.get(), attribute, ui::Relation::equal,
                                                                       nullptr, A::none, 1, length, kHuggingPriority});
            }
        }
        if (auto* stack = dynamic_cast<const ui::StackView*>(view.get())) {
            int i = 300;
            for (const auto& c : stackArrangement(*stack, *window)) desired.emplace(Key{view.get(), i++}, c);
        }
    }
    bool changed = false;
    for (auto it = installed_.begin(); it != installed_.end();) {
        auto want = desired.find(it->first);
        if (want != desired.end() && want->second == it->second.value) {
            desired.erase(want);
            ++it;
            continue;
        }
        uninstall(it++);
        changed = true;
    }
    for (const auto& [key, value] : desired) {
        install(key, value);
        changed = true;
    }
    return changed;
}

bool WindowMirror::solve() {
    Ref<ui::Window> window = window_.lock();
    if (!window) return false;
    const ui::Size size = window->frame().size;
    const int width = std::clamp(int(std::lround(size.width)), 0, 32767);
    const int height = std::clamp(int(std::lround(size.height)), 0, 32767);
    int minimum = 0, natural = 0;
    gtk_widget_measure(solver_, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, &natural, nullptr, nullptr);
    gtk_widget_measure(solver_, GTK_ORIENTATION_VERTICAL, width, &minimum, &natural, nullptr, nullptr);
    gtk_widget_allocate(solver_, width, height, -1, nullptr);
    solvedSize_ = {double(width), double(height)};
    solveNeeded_ = false;
    ++solves_;
    return true;
}

bool WindowMirror::writeBack(const std::vector<Ref<ui::View>>& views) {
    Ref<ui::Window> window = window_.lock();
    bool changed = false;
    auto solvedOrigin = [this](const ui::View* view, graphene_rect_t& out) {
        if (!view) {
            graphene_rect_init(&out, 0, 0, 0, 0);
            return true;
        }
        GtkWidget* proxy = proxyOf(view);
        return proxy && gtk_widget_compute_bounds(proxy, solver_, &out);
    };
    for (const auto& view : views) {
        if (placedByFrame(*view)) continue;
        graphene_rect_t mine, super;
        const ui::View* parent = view->superview() == window.get() ? nullptr : view->superview();
        if (!solvedOrigin(view.get(), mine) || !solvedOrigin(parent, super)) continue;
        const ui::Rect frame(mine.origin.x - super.origin.x, mine.origin.y - super.origin.y, mine.size.width,
                             mine.size.height);
        if (sameRect(frame, view->frame())) continue;
        view->setFrame(frame);
        changed = true;
    }
    return changed;
}

void WindowMirror::syncTextFields(const std::vector<Ref<ui::View>>& views) {
    std::map<const ui::TextField*, bool> present;
    for (const auto& view : views) {
        auto* field = dynamic_cast<ui::TextField*>(view.get());
        if (!field) continue;
        present[field] = true;
        auto found = bridges_.find(field);
        if (found != bridges_.end() && found->second->field().get() != field) {
            bridges_.erase(found);
            found = bridges_.end();
        }
        if (found == bridges_.end())
            bridges_.emplace(field, std::make_unique<TextInputBridge>(*field, canvas_, [this] { syncFocus(); }));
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
    ui::TextField* current = ui::Responder::current();
    TextInputBridge* bridge = current ? bridgeFor(*current) : nullptr;
    if (bridge) {
        if (!gtk_widget_has_focus(bridge->widget())) gtk_widget_grab_focus(bridge->widget());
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
    std::vector<Ref<ui::View>> views;
    bool moved = false;
    for (int round = 0; round < kMaxLayoutRounds; ++round) {
        views.clear();
        collect(*window, views);
        const bool proxies = syncProxies(views);
        const bool constraints = syncConstraints(views);
        if (proxies || constraints || !(solvedSize_ == window->frame().size)) solveNeeded_ = true;
        if (solveNeeded_) {
            solve();
            moved = writeBack(views) || moved;
        }
        // Frames that changed size ask their views to lay out again (which may move frames).
        bool pending = false;
        for (const auto& view : views) pending = pending || view->needsLayout();
        if (!pending) break;
        window->layoutIfNeeded();
        views.clear();
        collect(*window, views);
    }
    syncTextFields(views);
    syncFocus();
    syncKeyboard();
    uint64_t signature = Painter::signature(*window);
    if (keyboard_) signature ^= Painter::signature(*keyboard_) * 31;
    if (signature != signature_ || moved) {
        signature_ = signature;
        gtk_widget_queue_allocate(canvas_);
        gtk_widget_queue_draw(canvas_);
    }
    syncing_ = false;
}

void WindowMirror::syncKeyboard() {
    Ref<ui::Window> window = window_.lock();
    ui::TextField* field = ui::Responder::current();
    if (field && field->window() != window.get()) field = nullptr;
    Ref<ui::View> accessory = field ? field->inputAccessoryView() : nullptr;
    Ref<ui::View> input = field ? field->inputView() : nullptr;
    const bool wanted = field && (accessory || input);
    if (!wanted) {
        if (keyboard_) {
            for (auto& sub : std::vector<Ref<ui::View>>(keyboard_->subviews())) sub->removeFromSuperview();
            keyboard_.reset();
            keyboardField_.reset();
            keyboardRect_ = {};
            ui::Keyboard::hide();
        }
        return;
    }
    const ui::Size size = window->frame().size;
    const double barHeight = accessory ? std::max(accessory->frame().size.height, 44.0) : 0;
    const double inputHeight = input ? (input->frame().size.height > 0 ? input->frame().size.height : 260) : 0;
    const ui::Rect rect(0, std::max(0.0, size.height - barHeight - inputHeight), size.width, barHeight + inputHeight);
    const bool sameField = keyboardField_.lock().get() == field;
    if (keyboard_ && sameField && rect == keyboardRect_ && (!accessory || accessory->superview() == keyboard_.get()) &&
        (!input || input->superview() == keyboard_.get()))
        return;
    if (!keyboard_) {
        keyboard_ = ui::View::make();
        keyboard_->setBackgroundColor(ui::Color::white(0.82));  // the system keyboard's grey
    }
    for (auto& sub : std::vector<Ref<ui::View>>(keyboard_->subviews())) sub->removeFromSuperview();
    keyboard_->setFrame({0, 0, rect.width(), rect.height()});
    if (accessory) {
        accessory->setFrame({0, 0, rect.width(), barHeight});
        if (auto* bar = dynamic_cast<ui::Toolbar*>(accessory.get()))
            bar->setItems(bar->items());  // slots follow the width
        keyboard_->addSubview(accessory);
    }
    if (input) {
        input->setFrame({0, barHeight, rect.width(), inputHeight});
        keyboard_->addSubview(input);
    }
    const bool shown = !keyboardRect_.size.width;
    keyboardRect_ = rect;
    keyboardField_ = std::static_pointer_cast<ui::TextField>(field->ref());
    // The keyboard's frame in screen coordinates (the window is the screen).
    const ui::Rect screen = window->convert(rect, nullptr);
    if (shown || !sameField) ui::Keyboard::show(screen);
}

void WindowMirror::allocate(int width, int height) {
    gtk_widget_allocate(solver_, std::max(0, width), std::max(0, height), -1, nullptr);
    for (auto& [field, bridge] : bridges_) {
        Ref<ui::TextField> alive = bridge->field();
        bool visible = alive != nullptr;
        for (ui::View* v = alive.get(); v && visible; v = v->superview())
            visible = !v->isHidden() && v->alpha() >= 0.01;
        gtk_widget_set_child_visible(bridge->widget(), visible);
        if (!visible) continue;
        const ui::Rect rect = windowRect(*alive);
        // Under the keyboard layer a field takes no pointer input (the layer does).
        const bool covered = keyboard_ && rect.maxY() > keyboardRect_.minY() && rect.minY() < keyboardRect_.maxY();
        gtk_widget_set_can_target(bridge->widget(), !covered);
        const double pad = alive->borderStyle() == ui::TextBorderStyle::roundedRect ? 7 : 0;
        int minimum = 0, natural = 0;
        gtk_widget_measure(bridge->widget(), GTK_ORIENTATION_VERTICAL, -1, &minimum, &natural, nullptr, nullptr);
        const double h = std::min<double>(natural, rect.height());
        GtkAllocation allocation{
            int(std::lround(rect.minX() + pad)), int(std::lround(rect.minY() + (rect.height() - h) / 2)),
            std::max(1, int(std::lround(rect.width() - 2 * pad))), std::max(1, int(std::lround(h)))};
        int minWidth = 0;
        gtk_widget_measure(bridge->widget(), GTK_ORIENTATION_HORIZONTAL, -1, &minWidth, &natural, nullptr, nullptr);
        allocation.width = std::max(allocation.width, minWidth);
        gtk_widget_size_allocate(bridge->widget(), &allocation, -1);
    }
    Ref<ui::Window> window = window_.lock();
    if (window &&
        (std::lround(window->frame().size.width) != width || std::lround(window->frame().size.height) != height)) {
        Weak<ui::Window> weak = window;
        MainQueue::async([this, weak, width, height] {
            if (weak.lock()) resized(width, height);
        });
    }
}

void WindowMirror::resized(int width, int height) {
    Ref<ui::Window> window = window_.lock();
    if (!window || width <= 0 || height <= 0) return;
    const ui::Size size{double(width), double(height)};
    if (window->frame().size == size) return;
    window->setFrame(ui::Rect(window->frame().origin, size));
    ui::Screen::main().setBounds({0, 0, size.width, size.height});
    if (auto root = window->rootViewController(); root && root->isViewLoaded()) {
        auto view = root->view();
        if (view->translatesAutoresizingMaskIntoConstraints()) view->setFrame(window->bounds());
    }
    for (const auto& sub : window->subviews())
        if (sub->translatesAutoresizingMaskIntoConstraints() && sub->frame().origin == ui::Point{0, 0})
            sub->setFrame(window->bounds());
    window->setNeedsLayout();
    const auto orientation = width > height ? ui::DeviceOrientation::landscapeLeft : ui::DeviceOrientation::portrait;
    ui::Device::current().setOrientation(orientation);
}

void WindowMirror::paint(GtkSnapshot* snapshot) {
    Ref<ui::Window> window = window_.lock();
    ++frames_;
    const int width = gtk_widget_get_width(canvas_), height = gtk_widget_get_height(canvas_);
    graphene_rect_t all = GRAPHENE_RECT_INIT(0, 0, float(width), float(height));
    const GdkRGBA white{1, 1, 1, 1};
    gtk_snapshot_append_color(snapshot, &white, &all);
    if (!window) return;
    try {
        painter_->paint(*window, {0, 0}, snapshot);
        if (keyboard_) painter_->paint(*keyboard_, keyboardRect_.origin, snapshot);
    } catch (...) {
        // Drawing must never take the loop down; the next change draws again.
    }
}

}  // namespace plat::display
