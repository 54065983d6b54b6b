/*
 * Runs a drop-down list from creation to dismissal. Setters store a value, pass it to the views
 * and usually ask for a reload, which also marks the constraints as stale; the next constraint
 * pass computes a fresh layout and places the views. show puts the list over a window and animates
 * it in, and a tapped row, a dismissal or a lack of room leads to hide. One shared weak slot names
 * the open list, so opening one cancels another. Owner callbacks may release or change the list,
 * so methods that call them hold a strong reference and call a copy of the callback.
 */
#include "sdk/View/DropDown/src/DropDownZQ.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/Permanent.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Window.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/View/DropDown/helpers/DPDConstant.h"
#include "sdk/View/DropDown/helpers/DPDUIViewExtension.h"
#include "sdk/View/DropDown/helpers/KeyboardListener.h"
#include "sdk/View/LibraryNibs.h"

namespace vemo {

using plat::ui::Color;
using plat::ui::IndexPath;
using plat::ui::Point;
using plat::ui::Rect;

namespace {

// Names the list that counts as open. The reference is weak, so being open does not by itself keep
// a list alive, and the slot reads as null once that list is gone.
plat::Weak<DropDownZQ>& visibleSlot() {
    static plat::Permanent<plat::Weak<DropDownZQ>> slot;
    return *slot;
}

// The default can be overwritten through the returned reference. Each list copies it when
// constructed, so a later change reaches only lists made afterwards.
plat::Once<unsigned>& entranceOnce() {
    static plat::Permanent<plat::Once<unsigned>> options([] { return DPDConstant::Animation::EntranceOptions; });
    return *options;
}

plat::Once<unsigned>& exitOnce() {
    static plat::Permanent<plat::Once<unsigned>> options([] { return DPDConstant::Animation::ExitOptions; });
    return *options;
}

}  // namespace

// --- creation ------------------------------------------------------------------------------------

DropDownZQ::DropDownZQ(Rect frame)
    : View(frame),
      animationEntranceOptions_(animationEntranceOptionsDefault()),
      animationExitOptions_(animationExitOptionsDefault()),
      cellNib_(libraryNib(DPDConstant::ReusableIdentifier::DropDownCell)) {}

// The observers were registered under this object's address, so they have to go before the address
// can be reused.
DropDownZQ::~DropDownZQ() { stopListeningToNotifications(); }

plat::Ref<DropDownZQ> DropDownZQ::make() { return make(Rect{}); }

// Creation takes two steps because setup calls shared_from_this, which works only once a shared
// pointer owns the object; in the constructor it would throw.
plat::Ref<DropDownZQ> DropDownZQ::make(Rect frame) {
    auto list = std::make_shared<DropDownZQ>(frame);
    list->setup();
    return list;
}

plat::Ref<DropDownZQ> DropDownZQ::make(AnchorView anchorView, SelectionAction selectionAction,
                                       std::vector<std::string> dataSource, std::optional<Point> topOffset,
                                       std::optional<Point> bottomOffset, CellConfiguration cellConfiguration,
                                       Callback cancelAction) {
    // The values are written straight into the members, without the setters' reloads. This is
    // enough because setup has already queued a constraint pass that runs after the caller's
    // current work.
    auto list = make(Rect{});
    list->anchorView_ = std::move(anchorView);
    list->selectionAction_ = std::move(selectionAction);
    list->rows_.setItems(std::move(dataSource));
    list->placement_.topOffset = topOffset.value_or(Point{});
    list->placement_.bottomOffset = bottomOffset.value_or(Point{});
    list->rows_.setCellConfiguration(std::move(cellConfiguration));
    list->cancelAction_ = std::move(cancelAction);
    return list;
}

plat::Ref<DropDownZQ> DropDownZQ::self() { return std::static_pointer_cast<DropDownZQ>(shared_from_this()); }

plat::Ref<DropDownZQ> DropDownZQ::visibleDropDown() { return visibleSlot().lock(); }

unsigned DropDownZQ::animationEntranceOptionsDefault() { return entranceOnce().get(); }
unsigned DropDownZQ::animationExitOptionsDefault() { return exitOnce().get(); }
void DropDownZQ::setAnimationEntranceOptionsDefault(unsigned options) { entranceOnce().get() = options; }
void DropDownZQ::setAnimationExitOptionsDefault(unsigned options) { exitOnce().get() = options; }

void DropDownZQ::startListeningToKeyboard() { KeyboardListener::sharedInstance().startListeningToKeyboard(); }

void DropDownZQ::setup() {
    if (cellNib_) views_.table().registerNib(cellNib_, DPDConstant::ReusableIdentifier::DropDownCell);
    // A new view's constraints need their first pass; the styling waits for the creator's settings.
    setNeedsUpdateConstraints();
    auto strong = self();
    // The strong capture keeps a new list alive until this block has run, even if the creator lets
    // go of it at once.
    plat::MainQueue::async([strong] {
        strong->updateConstraintsIfNeeded();
        strong->setupUI();
    });
    views_.table().setRowHeight(look_.cellHeight);
    // Zero alpha is the starting point of the fade-in, while the hidden flag is what show and hide
    // test to tell whether the list is on screen.
    setHiddentState();
    setHidden(true);
    setDismissMode(DismissMode::onTap);
    views_.table().setDelegate(strong);
    views_.table().setDataSource(strong);
    listenToKeyboard();
    setAccessibilityIdentifier(AccessibilityIdentifiersConstant::dropDownId);
}

void DropDownZQ::setupUI() {
    // The qualified call is needed: this class's own setBackgroundColor colours the table, whereas
    // the view behind it carries the dimming colour.
    View::setBackgroundColor(dimmedBackgroundColor());
    views_.style(look_);
}

void DropDownZQ::setHiddentState() { setAlpha(0); }

void DropDownZQ::setShowedState() {
    setAlpha(1);
    // The identity transform undoes the one show applied, so inside the animation block the
    // container grows to its full size.
    views_.container().setTransform(plat::ui::AffineTransform{});
}

void DropDownZQ::listenToKeyboard() {
    // computeLayout reads the keyboard's frame from this shared listener, so it has to be
    // listening before the list is placed. The observers below only mark the constraints as stale.
    KeyboardListener::sharedInstance().startListeningToKeyboard();
    auto& center = plat::NotificationCenter::defaultCenter();
    plat::Weak<DropDownZQ> weak = self();
    auto update = [weak](const plat::Notification&) {
        if (auto list = weak.lock()) list->setNeedsUpdateConstraints();
    };
    center.addObserver(this, weak_from_this(), plat::ui::kKeyboardWillShowNotification, nullptr, update);
    center.addObserver(this, weak_from_this(), plat::ui::kKeyboardWillHideNotification, nullptr, update);
}

void DropDownZQ::stopListeningToNotifications() { plat::NotificationCenter::defaultCenter().removeObserver(this); }

// --- properties ----------------------------------------------------------------------------------

template <class T> void DropDownZQ::setLook(const char* property, T DropDownLook::*field, T value, bool redrawRows) {
    notePropertySet(property);
    // Stored before the reload, because cellForRow hands look_ to each cell it configures.
    look_.*field = std::move(value);
    if (redrawRows) reloadAllComponents();
}

void DropDownZQ::setCellHeight(CGFloat height) {
    // The height is kept twice: tableHeight reads the table's row height, while width measuring
    // uses look_.cellHeight. Changing just one would make the two disagree.
    views_.table().setRowHeight(height);
    setLook("cellHeight", &DropDownLook::cellHeight, height);
}

void DropDownZQ::setTableViewBackgroundColor(Color color) {
    views_.table().setBackgroundColor(color);
    // The arrow, made when its place was set, takes the table's colour.
    if (arrowIndicationX_ && views_.arrow()) views_.arrow()->setTintColor(color);
    setLook("tableViewBackgroundColor", &DropDownLook::tableViewBackgroundColor, color, false);
}

void DropDownZQ::setBackgroundColor(std::optional<Color> color) {
    notePropertySet("backgroundColor");
    setTableViewBackgroundColor(color.value_or(DPDConstant::UI::BackgroundColor));
}

void DropDownZQ::setDimmedBackgroundColor(Color color) {
    View::setBackgroundColor(color);
    look_.dimmedBackgroundColor = color;
}

void DropDownZQ::setSelectionBackgroundColor(Color color) {
    // No reload is asked for, so a row picks up the colour the next time it is configured.
    setLook("selectionBackgroundColor", &DropDownLook::selectionBackgroundColor, color, false);
}

void DropDownZQ::setSeparatorColor(Color color) {
    views_.table().setSeparatorColor(color);
    setLook("separatorColor", &DropDownLook::separatorColor, color);
}

void DropDownZQ::setCornerRadius(CGFloat radius) {
    views_.setCornerRadius(radius);
    setLook("cornerRadius", &DropDownLook::cornerRadius, radius);
}

void DropDownZQ::setShadowOffset(plat::ui::Size offset) {
    views_.container().layer().shadowOffset = offset;
    setLook("shadowOffset", &DropDownLook::shadowOffset, offset);
}

void DropDownZQ::setShadowOpacity(float opacity) {
    views_.container().layer().shadowOpacity = opacity;
    setLook("shadowOpacity", &DropDownLook::shadowOpacity, opacity);
}

void DropDownZQ::setShadowRadius(CGFloat radius) {
    views_.container().layer().shadowRadius = radius;
    setLook("shadowRadius", &DropDownLook::shadowRadius, radius);
}

void DropDownZQ::setAnimationduration(double duration) {
    setLook("animationduration", &DropDownLook::animationduration, duration, false);
}

void DropDownZQ::setTextColor(Color color) { setLook("textColor", &DropDownLook::textColor, color); }

void DropDownZQ::setSelectedTextColor(Color color) {
    setLook("selectedTextColor", &DropDownLook::selectedTextColor, color);
}

void DropDownZQ::setTextFont(std::optional<plat::ui::Font> font) {
    setLook("textFont", &DropDownLook::textFont, std::move(font));
}

void DropDownZQ::setDownScaleTransform(plat::ui::AffineTransform transform) {
    // Applied at once and also stored, since show starts from the stored transform when its caller
    // gives none.
    views_.container().setTransform(transform);
    look_.downScaleTransform = transform;
}

void DropDownZQ::setCellNib(plat::Ref<plat::ui::Nib> nib) {
    cellNib_ = std::move(nib);
    // Registering under the same identifier makes later dequeues use the new nib. A null nib
    // leaves the earlier registration in place, but width measuring then gives 0.
    if (cellNib_) views_.table().registerNib(cellNib_, DPDConstant::ReusableIdentifier::DropDownCell);
    rows_.forgetMeasuringCell();
    reloadAllComponents();
}

void DropDownZQ::setupCornerRadius(CGFloat radius) {
    views_.setCornerRadius(radius);
    reloadAllComponents();
}

void DropDownZQ::setupMaskedCorners(unsigned corners) {
    views_.setMaskedCorners(corners);
    reloadAllComponents();
}

void DropDownZQ::setDataSource(std::vector<std::string> items) {
    rows_.setItems(std::move(items));
    // Remembered rows are positions in the old items. If row 2 stayed remembered, whatever item is
    // now at position 2 would appear chosen.
    selection_.deselect(selection_.rows());
    reloadAllComponents();
}

void DropDownZQ::setLocalizationKeysDataSource(std::vector<std::string> keys) {
    rows_.setLocalizationKeys(std::move(keys));
    // The items are passed by value, so setItems moves from a copy and not from the vector it is
    // replacing. Going through setDataSource also drops the old selection and reloads.
    setDataSource(rows_.items());
}

void DropDownZQ::setCellConfiguration(CellConfiguration configuration) {
    rows_.setCellConfiguration(std::move(configuration));
    reloadAllComponents();
}

void DropDownZQ::setCustomCellConfiguration(CustomCellConfiguration configuration) {
    rows_.setCustomCellConfiguration(std::move(configuration));
    reloadAllComponents();
}

void DropDownZQ::setDismissMode(DismissMode mode) {
    // The callback refers to the list weakly, since a strong reference stored in the list's own
    // members would form a cycle and keep it from being freed.
    plat::Weak<DropDownZQ> weak = self();
    dismissal_.setMode(mode, views_.background(), weak, [weak] {
        if (auto list = weak.lock()) list->cancel();
    });
}

void DropDownZQ::reloadAllComponents() {
    // Locking the weak pointer gives null when no shared pointer owns the list, and the block then
    // does nothing. self() would throw in that case.
    plat::Weak<DropDownZQ> weak = std::static_pointer_cast<DropDownZQ>(weak_from_this().lock());
    plat::MainQueue::executeOnMainThread([weak] {
        if (auto list = weak.lock()) list->views_.table().reloadData();
        // Looked up again because the reload can run the owner's cell configurations, which may
        // have released the list.
        if (auto list = weak.lock()) list->setNeedsUpdateConstraints();
    });
}

// --- selection -----------------------------------------------------------------------------------

void DropDownZQ::selectRow(std::optional<int> index, plat::ui::ScrollPosition position) {
    if (!index) {
        // No index clears the whole selection. The rows are first deselected one by one so that
        // the table follows, and then the set is emptied.
        selection_.deselect(selection_.rows());
        selection_.forgetAll();
        return;
    }
    // An index outside the items is ignored and leaves the present selection as it was.
    if (rows_.isValid(*index)) selection_.select(*index, position);
}

void DropDownZQ::selectRows(const std::optional<std::set<int>>& indices) {
    // These rows are added to the remembered ones and do not replace them; nullopt adds nothing.
    // Indices outside the items are skipped by selectRow.
    if (indices)
        for (int index : std::set<int>(*indices)) selectRow(index, plat::ui::ScrollPosition::none);
    // With a multi-selection action set, the reload sends the rows through willDisplay again,
    // which marks each one from the remembered set.
    if (multiSelectionAction_) views_.table().reloadData();
}

std::optional<int> DropDownZQ::indexForSelectedRow() const {
    // Asks the table and not the remembered set, so with several rows remembered the answer is
    // still a single row.
    auto path = selection_.tablePath();
    return path ? std::optional<int>(path->row) : std::nullopt;
}

std::optional<std::string> DropDownZQ::selectedItem() const {
    auto index = indexForSelectedRow();
    if (!index || !rows_.isValid(*index)) return std::nullopt;
    return rows_.items()[size_t(*index)];
}

// --- rows ----------------------------------------------------------------------------------------

int DropDownZQ::numberOfRows(plat::ui::TableView&, int) { return int(rows_.items().size()); }

plat::Ref<plat::ui::TableViewCell> DropDownZQ::cellForRow(plat::ui::TableView& table, IndexPath indexPath) {
    return rows_.cell(table, indexPath, look_);
}

void DropDownZQ::willDisplay(plat::ui::TableView&, plat::ui::TableViewCell& cell, IndexPath indexPath) {
    // Reused cells carry the state of the row they showed before, so it is set both ways here,
    // from the remembered rows.
    cell.setIsSelected(selection_.contains(indexPath.row));
}

void DropDownZQ::didSelectRow(plat::ui::TableView&, IndexPath indexPath) {
    const int index = indexPath.row;
    if (!rows_.isValid(index)) return;
    // An action may drop the owner's last reference to the list, so this one keeps it alive until
    // the method returns.
    auto keep = self();
    // Copied because an action may replace the data source, which would leave a reference
    // dangling.
    const std::string item = rows_.items()[size_t(index)];
    if (multiSelectionAction_) {
        if (selection_.contains(index)) {
            // Tapping a remembered row takes it out again, and only the multi-selection action
            // hears of it. With rows {1, 3} remembered, tapping 3 reports [1] and that row's item.
            selection_.deselect(index);
            auto [indices, items] = rows_.chosen(selection_.rows());
            if (auto action = multiSelectionAction_) action(indices, items);
            return;
        }
        selection_.remember(index);
        // Collected before the first action runs, so both actions report the state at the tap even
        // if the first changes the selection. With {1} remembered, tapping 5 gives the second one
        // [1, 5].
        auto [indices, items] = rows_.chosen(selection_.rows());
        if (auto action = selectionAction_) action(index, item);
        if (auto action = multiSelectionAction_) action(indices, items);
        views_.table().reloadData();
        return;
    }
    // Single choice: the new row replaces whatever was remembered.
    selection_.forgetAll();
    selection_.remember(index);
    if (auto action = selectionAction_) action(index, item);
    // A list opened from a bar button item does not keep its choice, so the next opening shows no
    // row selected.
    if (anchorView_.isBarButtonItem()) selection_.deselect(index);
    // Calls hide and not cancel, because a choice was made and the cancel action must not run.
    hide();
}

// --- showing and hiding --------------------------------------------------------------------------

DropDownZQ::ShowResult DropDownZQ::show(plat::ui::Window* onTopOf,
                                        std::optional<plat::ui::AffineTransform> beforeTransform,
                                        std::optional<Point> anchorPoint) {
    auto keep = self();
    // Showing an open list again changes nothing. The hidden check matters because the slot may
    // name a list that is not on screen yet.
    if (visibleDropDown() == keep && !isHidden()) return {true, 0};
    // Dismissed through cancel, so the other list's cancel action runs before this one opens.
    if (auto other = visibleDropDown()) other->cancel();
    // Runs before the layout is computed, so data or offsets the owner sets here count for this
    // opening.
    if (auto action = willShowAction_) action();
    // Claimed before any animation starts: if this list is still fading out, the completion block
    // in hide sees the claim and leaves it in the window.
    visibleSlot() = keep;
    setNeedsUpdateConstraints();

    plat::ui::Window* window = onTopOf ? onTopOf : visibleWindow();
    if (window) {
        window->addSubview(keep);
        window->bringSubviewToFront(*this);
        setFrame(window->bounds());
    }
    setTranslatesAutoresizingMaskIntoConstraints(false);
    if (window) addUniversalConstraints(*window, "|[dropDown]|", {{"dropDown", keep}});

    // updateConstraints computes the layout again for placing. It is needed here to decide whether
    // to open at all and to report the height that is off screen.
    const Layout layout = computeLayout();
    if (!layout.canBeDisplayed) {
        hide();
        return {false, layout.offscreenHeight};
    }
    setHidden(false);
    if (anchorPoint) views_.container().layer().anchorPoint = *anchorPoint;
    // Set before the layout below, which keeps the container's transform, so the animation starts
    // from this one.
    views_.container().setTransform(beforeTransform.value_or(look_.downScaleTransform));
    // Placing everything now keeps the move to the final position out of the animation, which then
    // changes only alpha and transform.
    updateConstraintsIfNeeded();
    layoutIfNeeded();

    plat::Weak<DropDownZQ> weak = keep;
    plat::ui::View::animate(animationduration(), 0, animationEntranceOptions_,
                            [weak] {
                                if (auto list = weak.lock()) list->setShowedState();
                            },
                            {});
    setAccessibilityViewIsModal(true);
    plat::ui::Accessibility::post(plat::ui::AccessibilityNotification::screenChanged, keep);
    // Puts the remembered rows back into the table's selection, so an earlier choice shows again.
    selectRows(selection_.rows());
    return {true, layout.offscreenHeight};
}

void DropDownZQ::hide() {
    auto keep = self();
    // Released before the fade ends, so that a new opening during the fade can claim the slot. The
    // completion block tells from the slot whether the list was reopened.
    if (visibleDropDown() == keep) visibleSlot().reset();
    if (isHidden()) return;
    plat::Weak<DropDownZQ> weak = keep;
    plat::ui::View::animate(
        animationduration(), 0, animationExitOptions_,
        [weak] {
            if (auto list = weak.lock()) list->setHiddentState();
        },
        [weak](bool) {
            auto list = weak.lock();
            // Shown again while fading out: that opening owns the list now.
            if (!list || visibleDropDown() == list) return;
            // Done only after the fade, because hiding or removing the view earlier would cut the
            // animation short.
            list->setHidden(true);
            list->removeFromSuperview();
            plat::ui::Accessibility::post(plat::ui::AccessibilityNotification::screenChanged, nullptr);
        });
}

void DropDownZQ::cancel() {
    auto keep = self();
    // Hiding first frees the slot, so a cancel action that opens another list does not cancel this
    // one a second time. The action runs even if the list was already hidden.
    hide();
    if (auto action = cancelAction_) action();
}

plat::ui::View* DropDownZQ::hitTest(Point point, const plat::ui::Event* event) {
    plat::ui::View* view = View::hitTest(point, event);
    if (!dismissal_.dismissesTouchOn(view, views_.background())) return view;
    // A dismissing touch is handled during hit-testing itself. Returning null takes the list out
    // of the search, so the touch can go to what lies beneath.
    cancel();
    return nullptr;
}

bool DropDownZQ::accessibilityPerformEscape() {
    // Returning false tells the system that the escape gesture was not handled here, so it can be
    // offered elsewhere.
    if (!dismissal_.dismissesOnEscape()) return false;
    cancel();
    return true;
}

// --- layout --------------------------------------------------------------------------------------

DropDownZQ::CGFloat DropDownZQ::tableHeight() const {
    // The full height of all rows, before any limit from the window: 5 rows of 44 give 220. An
    // empty list gives 0.
    return views_.table().rowHeight() * double(rows_.items().size());
}

DropDownZQ::CGFloat DropDownZQ::fittingWidth() { return rows_.fittingWidth(cellNib_, look_); }

DropDownZQ::Layout DropDownZQ::computeLayout() {
    plat::ui::Window* window = visibleWindow();
    if (!window) return {};

    if (anchorView_.isBarButtonItem())
        if (auto* itemView = anchorView_.plainView())
            if (itemView->frame().minX() > window->frame().midX()) {
                // For an item starting in the right half of the window, the offset is the
                // difference in widths: 40 for the item and 200 for the list give -160, which
                // lines up the right edges when the left edges start level. This has to happen
                // before placement_ is copied below.
                const CGFloat listWidth = placement_.width ? *placement_.width : fittingWidth();
                setBottomOffset({itemView->frame().width() - listWidth, 0});
            }

    DropDownPlacement placement = placement_;  // the owner's direction, offsets and width
    placement.anchored = anchorView_.isSet();
    if (plat::ui::View* anchor = anchorView_.plainView()) {
        placement.anchorFrame = windowFrame(*anchor);
        placement.anchorWidth = anchor->bounds().width();
    }
    // Measuring configures every item in a cell, so it is skipped when the owner has fixed the
    // width.
    placement.fittingWidth = placement_.width ? 0 : fittingWidth();
    placement.tableHeight = tableHeight();
    placement.rowHeight = views_.table().rowHeight();
    const KeyboardListener& keyboard = KeyboardListener::sharedInstance();
    // The keyboard's top edge counts as a limit only while the keyboard is visible; a frame left
    // from an earlier appearance must not affect the placement.
    if (keyboard.isVisible()) placement.keyboardTop = keyboard.keyboardFrame().minY();
    placement.windowBounds = window->bounds();
    placement.windowFrame = window->frame();
    placement.padding = DPDConstant::UI::HeightPadding;
    return placeDropDown(placement);
}

void DropDownZQ::updateConstraints() {
    // The hierarchy is built once, on the first pass, and has to exist before place writes to its
    // constraints.
    if (!views_.isInstalled()) views_.install(*this);
    const Layout layout = computeLayout();
    if (!layout.canBeDisplayed) {
        View::updateConstraints();
        // A list that is already open can lose its room, for example when the keyboard appears, so
        // a failed layout closes it here too.
        hide();
        return;
    }
    views_.place(layout, bounds());
    plat::Weak<DropDownZQ> weak = self();
    // Deferred until the current pass is over, when the table has its new frame.
    plat::MainQueue::async([weak] {
        if (auto list = weak.lock()) list->views_.table().flashScrollIndicators();
    });
    View::updateConstraints();
}

void DropDownZQ::layoutSubviews() {
    View::layoutSubviews();
    // A layout can mean that the window has changed size, so the placement is computed again in a
    // later constraint pass.
    setNeedsUpdateConstraints();
    // Comes after the superclass layout, because the shadow path is built from the container's
    // bounds at this moment.
    views_.updateShadowPath(cornerRadius());
}

}  // namespace vemo
