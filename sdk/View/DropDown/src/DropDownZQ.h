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
// Main thread only; `reloadAllComponents()` may be called from any thread (the reload then runs on
// the main queue, holding the list weakly).

#include "platform/foundation/Any.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "sdk/View/DropDown/src/AnchorView.h"
#include "sdk/View/DropDown/src/DropDownPlacement.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace plat::ui {
class ImageView;
class LayoutConstraint;
class Nib;
class TapGestureRecognizer;
class Window;
}  // namespace plat::ui

namespace vemo {

class DropDownCell;

class DropDownZQ : public plat::ui::View, public plat::ui::TableViewDataSource, public plat::ui::TableViewDelegate {
public:
    using CGFloat = plat::ui::CGFloat;
    using Direction = DropDownPlacement::Direction;
    enum class DismissMode { onTap, automatic, manual };

    using CellConfiguration = std::function<std::string(int index, const std::string& item)>;
    using CustomCellConfiguration = std::function<void(int index, const std::string& item, DropDownCell& cell)>;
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
    static unsigned& animationEntranceOptionsDefault();
    static unsigned& animationExitOptionsDefault();
    // Starts the shared keyboard listener (lists do it themselves).
    static void startListeningToKeyboard();

    // --- layout properties ------------------------------------------------------------------
    const AnchorView& anchorView() const { return anchorView_; }
    void setAnchorView(AnchorView anchor);
    Direction direction = Direction::any;
    plat::ui::Point topOffset() const { return topOffset_; }
    void setTopOffset(plat::ui::Point offset);
    plat::ui::Point bottomOffset() const { return bottomOffset_; }
    void setBottomOffset(plat::ui::Point offset);
    CGFloat offsetFromWindowBottom() const { return offsetFromWindowBottom_; }
    void setOffsetFromWindowBottom(CGFloat offset);
    std::optional<CGFloat> width() const { return width_; }
    void setWidth(std::optional<CGFloat> width);
    std::optional<CGFloat> arrowIndicationX() const { return arrowIndicationX_; }
    void setArrowIndicationX(std::optional<CGFloat> x);

    // --- look (appearance) --------------------------------------------------------------------
    CGFloat cellHeight() const { return cellHeight_; }
    void setCellHeight(CGFloat height);
    plat::ui::Color tableViewBackgroundColor() const { return tableViewBackgroundColor_; }
    void setTableViewBackgroundColor(plat::ui::Color color);
    // Forwards to the table colour; assigning none restores the default table colour.
    std::optional<plat::ui::Color> backgroundColor() const override { return tableViewBackgroundColor(); }
    void setBackgroundColor(std::optional<plat::ui::Color> color) override;
    plat::ui::Color selectionBackgroundColor() const { return selectionBackgroundColor_; }
    void setSelectionBackgroundColor(plat::ui::Color color);
    plat::ui::Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(plat::ui::Color color);
    CGFloat cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(CGFloat radius);
    plat::ui::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(plat::ui::Size offset);
    float shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(float opacity);
    CGFloat shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(CGFloat radius);
    double animationduration() const { return animationduration_; }
    void setAnimationduration(double duration);
    plat::ui::Color textColor() const { return textColor_; }
    void setTextColor(plat::ui::Color color);
    plat::ui::Color selectedTextColor() const { return selectedTextColor_; }
    void setSelectedTextColor(plat::ui::Color color);
    const std::optional<plat::ui::Font>& textFont() const { return textFont_; }
    void setTextFont(std::optional<plat::ui::Font> font);

    // --- look (per list) ------------------------------------------------------------------------
    plat::ui::Color dimmedBackgroundColor() const { return dimmedBackgroundColor_; }
    void setDimmedBackgroundColor(plat::ui::Color color);
    unsigned animationEntranceOptions;
    unsigned animationExitOptions;
    plat::ui::AffineTransform downScaleTransform() const { return downScaleTransform_; }
    void setDownScaleTransform(plat::ui::AffineTransform transform);
    const plat::Ref<plat::ui::Nib>& cellNib() const { return cellNib_; }
    void setCellNib(plat::Ref<plat::ui::Nib> nib);
    void setupCornerRadius(CGFloat radius);
    void setupMaskedCorners(unsigned corners);
    void setLabelText(std::string text) { labelText_ = std::move(text); }
    void setColorForLabelText(plat::ui::Color color) { colorForLabelText_ = color; }

    // --- rows ---------------------------------------------------------------------------------
    const std::vector<std::string>& dataSource() const { return dataSource_; }
    void setDataSource(std::vector<std::string> items);
    const std::vector<std::string>& localizationKeysDataSource() const { return localizationKeysDataSource_; }
    // Also sets `dataSource` to the keys' texts in the host application's main string table.
    void setLocalizationKeysDataSource(std::vector<std::string> keys);
    void setCellConfiguration(CellConfiguration configuration);
    void setCustomCellConfiguration(CustomCellConfiguration configuration);
    SelectionAction selectionAction;
    MultiSelectionAction multiSelectionAction;
    Callback willShowAction;
    Callback cancelAction;
    DismissMode dismissMode() const { return dismissMode_; }
    void setDismissMode(DismissMode mode);

    // --- selection ----------------------------------------------------------------------------
    const std::set<int>& selectedRowIndices() const { return selectedRowIndices_; }
    void selectRow(std::optional<int> index, plat::ui::ScrollPosition position = plat::ui::ScrollPosition::none);
    void selectRows(const std::optional<std::set<int>>& indices);
    void deselectRow(std::optional<int> index);
    void deselectRows(const std::optional<std::set<int>>& indices);
    void clearSelection();
    // Deselects in the table only: the row stays remembered and is selected at the next opening.
    void deselectRowInTableOnly(int index);
    // The table's own selection (not the remembered rows).
    std::optional<int> indexForSelectedRow() const;
    std::optional<std::string> selectedItem() const;
    std::optional<plat::ui::IndexPath> indexPathForSelectedRow() const;

    // --- showing ------------------------------------------------------------------------------
    ShowResult show(plat::ui::Window* onTopOf = nullptr, std::optional<plat::ui::AffineTransform> beforeTransform = {},
                    std::optional<plat::ui::Point> anchorPoint = {});
    // The answer to the "show" selector: {"canBeDisplayed": Bool, "offScreenHeight": number}.
    plat::Dict objc_show();
    void hide();
    void cancel();
    void reloadAllComponents();

    // --- layout -------------------------------------------------------------------------------
    Layout computeLayout();
    CGFloat tableHeight() const;
    CGFloat fittingWidth();

    // --- parts (for the owner's tests) --------------------------------------------------------
    plat::ui::TableView& tableView() const { return *tableView_; }
    plat::ui::View& tableViewContainer() const { return *tableViewContainer_; }
    plat::ui::View& dismissableView() const { return *dismissableView_; }
    // The arrow indicator, null until first needed.
    plat::ui::ImageView* arrowIndication() const { return arrow_.get(); }
    plat::ui::LayoutConstraint* xConstraint() const { return xConstraint_.get(); }
    plat::ui::LayoutConstraint* yConstraint() const { return yConstraint_.get(); }
    plat::ui::LayoutConstraint* widthConstraint() const { return widthConstraint_.get(); }
    plat::ui::LayoutConstraint* heightConstraint() const { return heightConstraint_.get(); }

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
    void setup();
    void setupUI();
    void setupConstraints();
    void setHiddentState();
    void setShowedState();
    void listenToKeyboard();
    void stopListeningToNotifications();
    void dismissableViewTapped();
    void configureCell(DropDownCell& cell, int index);
    bool isValidRow(int index) const { return index >= 0 && index < int(dataSource_.size()); }
    plat::ui::ImageView& arrow();
    void placeArrow();
    plat::Ref<DropDownZQ> self();

    std::string labelText_;
    std::optional<plat::ui::Color> colorForLabelText_;
    plat::Ref<plat::ui::View> dismissableView_;
    plat::Ref<plat::ui::View> tableViewContainer_;
    plat::Ref<plat::ui::TableView> tableView_;
    plat::Ref<DropDownCell> templateCell_;
    plat::Ref<plat::ui::ImageView> arrow_;
    AnchorView anchorView_;
    plat::ui::Point topOffset_;
    plat::ui::Point bottomOffset_;
    CGFloat offsetFromWindowBottom_ = 0;
    std::optional<CGFloat> width_;
    std::optional<CGFloat> arrowIndicationX_;
    plat::Ref<plat::ui::LayoutConstraint> heightConstraint_, widthConstraint_, xConstraint_, yConstraint_;
    CGFloat cellHeight_;
    plat::ui::Color tableViewBackgroundColor_;
    plat::ui::Color dimmedBackgroundColor_;
    plat::ui::Color selectionBackgroundColor_;
    plat::ui::Color separatorColor_;
    CGFloat cornerRadius_;
    plat::ui::Size shadowOffset_;
    float shadowOpacity_;
    CGFloat shadowRadius_;
    double animationduration_;
    plat::ui::AffineTransform downScaleTransform_;
    plat::ui::Color textColor_;
    plat::ui::Color selectedTextColor_;
    std::optional<plat::ui::Font> textFont_;
    plat::Ref<plat::ui::Nib> cellNib_;
    std::vector<std::string> dataSource_;
    std::vector<std::string> localizationKeysDataSource_;
    std::set<int> selectedRowIndices_;
    CellConfiguration cellConfiguration_;
    CustomCellConfiguration customCellConfiguration_;
    DismissMode dismissMode_ = DismissMode::onTap;
    bool didSetupConstraints_ = false;
};

}  // namespace vemo
