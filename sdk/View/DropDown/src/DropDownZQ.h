#pragma once
// The library's drop-down list: while shown, a view that covers the whole window (a dismissable,
// optionally dimmed background) with a table of text rows in a rounded, shadowed container placed
// at an anchor, below or above it. At most one list is shown at a time (`visibleDropDown()`).
//
// Life cycle. `make()` gives a hidden list (alpha 0, no window) with its cell nib registered, its
// table wired to itself, one tap recogniser on its background, the identifier "drop_down" and the
// keyboard followed; its look is applied by a main-queue block (`setupUI`) after the creator has
// set its properties. `show()` puts it into the window and animates it in; `hide()` fades it out
// and removes it; `cancel()` hides it and calls `cancelAction`.
//
// Properties. Every setter takes effect at once: layout properties ask for a new constraint pass,
// look properties update the container/table and reload where the rows' look changes, `dataSource`
// deselects every row and reloads. The look properties marked (appearance) may be recorded
// class-wide with `plat::ui::appearance<DropDownZQ>()` and are replayed when a list enters a window
// (a value the list's owner set itself is kept). `backgroundColor` is the table's colour; the
// window-wide background is `dimmedBackgroundColor`.
//
// Callbacks (held strongly; an owner that captures the list must capture it weakly):
//  willShowAction  when a list opens, after the list that was open was cancelled;
//  selectionAction (row, item) on a chosen row, before the list hides (single selection) or when a
//                  tap adds a row (multiple selection, i.e. when `multiSelectionAction` is set);
//  multiSelectionAction (rows, items) after every tap in multiple selection;
//  cancelAction    after hide() whenever the list is dismissed rather than chosen from (tap on the
//                  background in onTap mode, touch outside the table in automatic mode, the
//                  escape gesture unless manual, another list opening, cancel() on a hidden list).
//
// Sound behaviour kept here: a row index is checked against the current data source before every
// use (an index out of range is ignored); the background has exactly one tap recogniser in onTap
// mode, whatever the number of assignments, so one tap cancels once; a list shown again while its
// exit animation runs is not taken off the screen by that animation's end.
// Queries that change state, kept as the list has always behaved: `computeLayout()` with a
// bar-button anchor in the window's right half sets `bottomOffset` so the list ends at the item's
// right edge; `hitTest` in automatic mode cancels the list when the touch is outside the table.
//
// Parts: the list's views are DropDownViews, its look DropDownLook, its rows DropDownRows, its
// remembered choice DropDownSelection, its dismissal DropDownDismissal, its placement arithmetic
// DropDownPlacement. All state is private; tests reach the views through
// tests/support/DropDownZQTestAccess.h.
// Main thread only; `reloadAllComponents()` may be called from any thread (the reload then runs on
// the main queue, holding the list weakly).

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "sdk/View/DropDown/src/AnchorView.h"
#include "sdk/View/DropDown/src/DropDownDismissal.h"
#include "sdk/View/DropDown/src/DropDownLook.h"
#include "sdk/View/DropDown/src/DropDownPlacement.h"
#include "sdk/View/DropDown/src/DropDownRows.h"
#include "sdk/View/DropDown/src/DropDownSelection.h"
#include "sdk/View/DropDown/src/DropDownViews.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace plat::ui {
class Nib;
class Window;
}  // namespace plat::ui

namespace vemo {

class DropDownCell;

class DropDownZQ : public plat::ui::View, public plat::ui::TableViewDataSource, public plat::ui::TableViewDelegate {
public:
    using CGFloat = plat::ui::CGFloat;
    using Direction = DropDownPlacement::Direction;
    using DismissMode = DropDownDismissal::Mode;

    using CellConfiguration = DropDownRows::CellConfiguration;
    using CustomCellConfiguration = DropDownRows::CustomCellConfiguration;
    using SelectionAction = std::function<void(int index, const std::string& item)>;
    using MultiSelectionAction =
        std::function<void(const std::vector<int>& indices, const std::vector<std::string>& items)>;
    using Callback = std::function<void()>;

    struct ShowResult {
        bool canBeDisplayed = false;
        std::optional<CGFloat> offscreenHeight;
    };
    using Layout = DropDownLayout;

    // --- creation ---------------------------------------------------------------------------
    static plat::Ref<DropDownZQ> make();
    static plat::Ref<DropDownZQ> make(plat::ui::Rect frame);
    // Stores its arguments directly (no reload, no deselection, no constraint request); absent
    // offsets are zero.
    static plat::Ref<DropDownZQ> make(AnchorView anchorView, SelectionAction selectionAction,
                                      std::vector<std::string> dataSource, std::optional<plat::ui::Point> topOffset,
                                      std::optional<plat::ui::Point> bottomOffset, CellConfiguration cellConfiguration,
                                      Callback cancelAction);
    // Initial values only; `make` runs the set-up, which needs the list to be shared.
    explicit DropDownZQ(plat::ui::Rect frame);
    ~DropDownZQ() override;
    std::string className() const override { return "DropDownZQ"; }

    // The shown list, if any.
    static plat::Ref<DropDownZQ> visibleDropDown();
    // Class-wide animation options copied by lists created afterwards.
    static unsigned animationEntranceOptionsDefault();
    static void setAnimationEntranceOptionsDefault(unsigned options);
    static unsigned animationExitOptionsDefault();
    static void setAnimationExitOptionsDefault(unsigned options);
    // Starts the shared keyboard listener (lists do it themselves).
    static void startListeningToKeyboard();

    // --- layout properties ------------------------------------------------------------------
    const AnchorView& anchorView() const { return anchorView_; }
    void setAnchorView(AnchorView anchor) {
        anchorView_ = std::move(anchor);
        setNeedsUpdateConstraints();
    }
    Direction direction() const { return placement_.direction; }
    void setDirection(Direction direction) {
        placement_.direction = direction;
        setNeedsUpdateConstraints();
    }
    plat::ui::Point topOffset() const { return placement_.topOffset; }
    void setTopOffset(plat::ui::Point offset) {
        placement_.topOffset = offset;
        setNeedsUpdateConstraints();
    }
    plat::ui::Point bottomOffset() const { return placement_.bottomOffset; }
    void setBottomOffset(plat::ui::Point offset) {
        placement_.bottomOffset = offset;
        setNeedsUpdateConstraints();
    }
    CGFloat offsetFromWindowBottom() const { return placement_.offsetFromWindowBottom; }
    void setOffsetFromWindowBottom(CGFloat offset) {
        placement_.offsetFromWindowBottom = offset;
        setNeedsUpdateConstraints();
    }
    std::optional<CGFloat> width() const { return placement_.width; }
    void setWidth(std::optional<CGFloat> width) {
        placement_.width = width;
        setNeedsUpdateConstraints();
    }
    std::optional<CGFloat> arrowIndicationX() const { return arrowIndicationX_; }
    void setArrowIndicationX(std::optional<CGFloat> x) {
        arrowIndicationX_ = x;
        views_.placeArrow(arrowIndicationX_, tableViewBackgroundColor());
    }

    // --- look (appearance) --------------------------------------------------------------------
    CGFloat cellHeight() const { return look_.cellHeight; }
    void setCellHeight(CGFloat height);
    plat::ui::Color tableViewBackgroundColor() const { return look_.tableViewBackgroundColor; }
    void setTableViewBackgroundColor(plat::ui::Color color);
    // Forwards to the table colour; assigning none restores the default table colour.
    std::optional<plat::ui::Color> backgroundColor() const override { return tableViewBackgroundColor(); }
    void setBackgroundColor(std::optional<plat::ui::Color> color) override;
    plat::ui::Color selectionBackgroundColor() const { return look_.selectionBackgroundColor; }
    void setSelectionBackgroundColor(plat::ui::Color color);
    plat::ui::Color separatorColor() const { return look_.separatorColor; }
    void setSeparatorColor(plat::ui::Color color);
    CGFloat cornerRadius() const { return look_.cornerRadius; }
    void setCornerRadius(CGFloat radius);
    plat::ui::Size shadowOffset() const { return look_.shadowOffset; }
    void setShadowOffset(plat::ui::Size offset);
    float shadowOpacity() const { return look_.shadowOpacity; }
    void setShadowOpacity(float opacity);
    CGFloat shadowRadius() const { return look_.shadowRadius; }
    void setShadowRadius(CGFloat radius);
    double animationduration() const { return look_.animationduration; }
    void setAnimationduration(double duration);
    plat::ui::Color textColor() const { return look_.textColor; }
    void setTextColor(plat::ui::Color color);
    plat::ui::Color selectedTextColor() const { return look_.selectedTextColor; }
    void setSelectedTextColor(plat::ui::Color color);
    const std::optional<plat::ui::Font>& textFont() const { return look_.textFont; }
    void setTextFont(std::optional<plat::ui::Font> font);

    // --- look (per list) ------------------------------------------------------------------------
    plat::ui::Color dimmedBackgroundColor() const { return look_.dimmedBackgroundColor; }
    void setDimmedBackgroundColor(plat::ui::Color color);
    unsigned animationEntranceOptions() const { return animationEntranceOptions_; }
    void setAnimationEntranceOptions(unsigned options) { animationEntranceOptions_ = options; }
    unsigned animationExitOptions() const { return animationExitOptions_; }
    void setAnimationExitOptions(unsigned options) { animationExitOptions_ = options; }
    plat::ui::AffineTransform downScaleTransform() const { return look_.downScaleTransform; }
    void setDownScaleTransform(plat::ui::AffineTransform transform);
    const plat::Ref<plat::ui::Nib>& cellNib() const { return cellNib_; }
    void setCellNib(plat::Ref<plat::ui::Nib> nib);
    void setupCornerRadius(CGFloat radius);
    void setupMaskedCorners(unsigned corners);
    // A row showing exactly the label text takes this colour as its normal text colour.
    void setLabelText(std::string text) { rows_.setLabelText(std::move(text)); }
    void setColorForLabelText(plat::ui::Color color) { rows_.setColorForLabelText(color); }

    // --- rows ---------------------------------------------------------------------------------
    const std::vector<std::string>& dataSource() const { return rows_.items(); }
    void setDataSource(std::vector<std::string> items);
    const std::vector<std::string>& localizationKeysDataSource() const { return rows_.localizationKeys(); }
    // Also sets `dataSource` to the keys' texts in the host application's main string table.
    void setLocalizationKeysDataSource(std::vector<std::string> keys);
    void setCellConfiguration(CellConfiguration configuration);
    void setCustomCellConfiguration(CustomCellConfiguration configuration);
    const SelectionAction& selectionAction() const { return selectionAction_; }
    void setSelectionAction(SelectionAction action) { selectionAction_ = std::move(action); }
    // Setting one switches the list to multiple selection.
    const MultiSelectionAction& multiSelectionAction() const { return multiSelectionAction_; }
    void setMultiSelectionAction(MultiSelectionAction action) { multiSelectionAction_ = std::move(action); }
    const Callback& willShowAction() const { return willShowAction_; }
    void setWillShowAction(Callback action) { willShowAction_ = std::move(action); }
    const Callback& cancelAction() const { return cancelAction_; }
    void setCancelAction(Callback action) { cancelAction_ = std::move(action); }
    DismissMode dismissMode() const { return dismissal_.mode(); }
    void setDismissMode(DismissMode mode);

    // --- selection ----------------------------------------------------------------------------
    // The remembered rows, selected again at each opening.
    const std::set<int>& selectedRowIndices() const { return selection_.rows(); }
    // No index forgets every row; an index outside the rows is ignored.
    void selectRow(std::optional<int> index, plat::ui::ScrollPosition position = plat::ui::ScrollPosition::none);
    void selectRows(const std::optional<std::set<int>>& indices);
    void deselectRow(std::optional<int> index) { selection_.deselect(index); }
    void deselectRows(const std::optional<std::set<int>>& indices) {
        if (indices) selection_.deselect(*indices);
    }
    void clearSelection() { selectRow(std::nullopt); }
    // Deselects in the table only: the row stays remembered and is selected at the next opening.
    void deselectRowInTableOnly(int index) { selection_.deselectInTableOnly(index); }
    // The table's own selection (not the remembered rows).
    std::optional<int> indexForSelectedRow() const;
    std::optional<std::string> selectedItem() const;
    std::optional<plat::ui::IndexPath> indexPathForSelectedRow() const { return selection_.tablePath(); }

    // --- showing ------------------------------------------------------------------------------
    ShowResult show(plat::ui::Window* onTopOf = nullptr, std::optional<plat::ui::AffineTransform> beforeTransform = {},
                    std::optional<plat::ui::Point> anchorPoint = {});
    void hide();
    void cancel();
    void reloadAllComponents();

    // --- layout -------------------------------------------------------------------------------
    // Where the list goes in the visible window now (nothing without one); see the side effect above.
    Layout computeLayout();
    CGFloat tableHeight() const;
    // The widest row's width.
    CGFloat fittingWidth();

    // --- platform overrides -------------------------------------------------------------------
    void updateConstraints() override;
    void layoutSubviews() override;
    plat::ui::View* hitTest(plat::ui::Point point, const plat::ui::Event* event) override;
    bool accessibilityPerformEscape() override;

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(plat::ui::TableView& table, int section) override;
    plat::Ref<plat::ui::TableViewCell> cellForRow(plat::ui::TableView& table, plat::ui::IndexPath indexPath) override;
    void willDisplay(plat::ui::TableView& table, plat::ui::TableViewCell& cell, plat::ui::IndexPath indexPath) override;
    void didSelectRow(plat::ui::TableView& table, plat::ui::IndexPath indexPath) override;

private:
    friend class DropDownZQTestAccess;  // tests/support: the views, read-only

    void setup();
    void setupUI();
    void setHiddentState();
    void setShowedState();
    void listenToKeyboard();
    void stopListeningToNotifications();
    // Records a look property the owner set (a class-wide appearance then leaves it), stores it and
    // redraws the rows when they show it.
    template <class T> void setLook(const char* property, T DropDownLook::*field, T value, bool redrawRows = true);
    plat::Ref<DropDownZQ> self();

    DropDownViews views_;
    DropDownLook look_;
    DropDownRows rows_;
    DropDownSelection selection_{views_.sharedTable()};
    AnchorView anchorView_;
    // The owner's direction, offsets and width; the rest is gathered at each layout.
    DropDownPlacement placement_;
    std::optional<CGFloat> arrowIndicationX_;
    unsigned animationEntranceOptions_;
    unsigned animationExitOptions_;
    plat::Ref<plat::ui::Nib> cellNib_;
    SelectionAction selectionAction_;
    MultiSelectionAction multiSelectionAction_;
    Callback willShowAction_;
    Callback cancelAction_;
    DropDownDismissal dismissal_;
};

}  // namespace vemo
