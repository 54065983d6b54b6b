#include "sdk/View/DropDown/src/DropDownZQ.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Once.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/View/DropDown/helpers/DPDConstant.h"
#include "sdk/View/DropDown/helpers/DPDUIViewExtension.h"
#include "sdk/View/DropDown/helpers/KeyboardListener.h"
#include "sdk/View/DropDown/src/DropDownCell.h"
#include "sdk/View/LibraryNibs.h"

#include <algorithm>

namespace vemo {

using plat::ui::Attribute;
using plat::ui::Color;
using plat::ui::IndexPath;
using plat::ui::LayoutConstraint;
using plat::ui::Point;
using plat::ui::Rect;
using plat::ui::Relation;

namespace {

plat::Weak<DropDownZQ>& visibleSlot() {
    static plat::Weak<DropDownZQ> slot;
    return slot;
}

plat::Once<unsigned>& entranceOnce() {
    static plat::Once<unsigned> options([] { return DPDConstant::Animation::EntranceOptions; });
    return options;
}

plat::Once<unsigned>& exitOnce() {
    static plat::Once<unsigned> options([] { return DPDConstant::Animation::ExitOptions; });
    return options;
}

IndexPath row(int index) { return IndexPath{0, index}; }

}  // namespace

// --- creation ------------------------------------------------------------------------------------

DropDownZQ::DropDownZQ(Rect frame)
    : View(frame),
      animationEntranceOptions(animationEntranceOptionsDefault()),
      animationExitOptions(animationExitOptionsDefault()),
      dismissableView_(plat::ui::View::make()),
      tableViewContainer_(plat::ui::View::make()),
      tableView_(plat::ui::TableView::make()),
      cellHeight_(DPDConstant::UI::RowHeight),
      tableViewBackgroundColor_(DPDConstant::UI::BackgroundColor),
      dimmedBackgroundColor_(Color::clear()),
      selectionBackgroundColor_(DPDConstant::UI::SelectionBackgroundColor),
      separatorColor_(DPDConstant::UI::SeparatorColor),
      cornerRadius_(DPDConstant::UI::CornerRadius),
      shadowOffset_(DPDConstant::UI::Shadow::Offset),
      shadowOpacity_(DPDConstant::UI::Shadow::Opacity),
      shadowRadius_(DPDConstant::UI::Shadow::Radius),
      animationduration_(DPDConstant::Animation::Duration),
      downScaleTransform_(DPDConstant::Animation::DownScaleTransform),
      textColor_(DPDConstant::UI::TextColor),
      selectedTextColor_(DPDConstant::UI::SelectedTextColor),
      textFont_(DPDConstant::UI::TextFont()),
      cellNib_(libraryNib(DPDConstant::ReusableIdentifier::DropDownCell)) {}

DropDownZQ::~DropDownZQ() { stopListeningToNotifications(); }

plat::Ref<DropDownZQ> DropDownZQ::make() { return make(Rect{}); }

plat::Ref<DropDownZQ> DropDownZQ::make(Rect frame) {
    auto list = std::make_shared<DropDownZQ>(frame);
    list->setup();
    return list;
}

plat::Ref<DropDownZQ> DropDownZQ::make(AnchorView anchorView, SelectionAction selectionAction,
                                       std::vector<std::string> dataSource, std::optional<Point> topOffset,
                                       std::optional<Point> bottomOffset, CellConfiguration cellConfiguration,
                                       Callback cancelAction) {
    auto list = make(Rect{});
    list->anchorView_ = std::move(anchorView);
    list->selectionAction = std::move(selectionAction);
    list->dataSource_ = std::move(dataSource);
    list->topOffset_ = topOffset.value_or(Point{});
    list->bottomOffset_ = bottomOffset.value_or(Point{});
    list->cellConfiguration_ = std::move(cellConfiguration);
    list->cancelAction = std::move(cancelAction);
    return list;
}

plat::Ref<DropDownZQ> DropDownZQ::self() { return std::static_pointer_cast<DropDownZQ>(shared_from_this()); }

plat::Ref<DropDownZQ> DropDownZQ::visibleDropDown() { return visibleSlot().lock(); }

unsigned& DropDownZQ::animationEntranceOptionsDefault() { return entranceOnce().get(); }
unsigned& DropDownZQ::animationExitOptionsDefault() { return exitOnce().get(); }

void DropDownZQ::startListeningToKeyboard() { KeyboardListener::sharedInstance().startListeningToKeyboard(); }

void DropDownZQ::setup() {
    if (cellNib_) tableView_->registerNib(cellNib_, DPDConstant::ReusableIdentifier::DropDownCell);
    // A new view's constraints need their first pass; the styling waits for the creator's settings.
    setNeedsUpdateConstraints();
    auto strong = self();
    plat::MainQueue::async([strong] {
        strong->updateConstraintsIfNeeded();
        strong->setupUI();
    });
    tableView_->setRowHeight(cellHeight_);
    setHiddentState();
    setHidden(true);
    setDismissMode(DismissMode::onTap);
    tableView_->delegate = strong;
    tableView_->dataSource = strong;
    listenToKeyboard();
    setAccessibilityIdentifier(AccessibilityIdentifiersConstant::dropDownId);
}

void DropDownZQ::setupUI() {
    View::setBackgroundColor(dimmedBackgroundColor());
    auto& layer = tableViewContainer_->layer();
    layer.masksToBounds = false;
    layer.cornerRadius = cornerRadius();
    layer.shadowOffset = shadowOffset();
    layer.shadowOpacity = shadowOpacity();
    layer.shadowRadius = shadowRadius();
    tableView_->setBackgroundColor(tableViewBackgroundColor());
    tableView_->setSeparatorColor(separatorColor());
    tableView_->layer().cornerRadius = cornerRadius();
    tableView_->setClipsToBounds(true);
}

void DropDownZQ::setHiddentState() { setAlpha(0); }

void DropDownZQ::setShowedState() {
    setAlpha(1);
    tableViewContainer_->setTransform(plat::ui::AffineTransform{});
}

void DropDownZQ::listenToKeyboard() {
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

void DropDownZQ::setAnchorView(AnchorView anchor) {
    anchorView_ = std::move(anchor);
    setNeedsUpdateConstraints();
}

void DropDownZQ::setTopOffset(Point offset) {
    topOffset_ = offset;
    setNeedsUpdateConstraints();
}

void DropDownZQ::setBottomOffset(Point offset) {
    bottomOffset_ = offset;
    setNeedsUpdateConstraints();
}

void DropDownZQ::setOffsetFromWindowBottom(CGFloat offset) {
    offsetFromWindowBottom_ = offset;
    setNeedsUpdateConstraints();
}

void DropDownZQ::setWidth(std::optional<CGFloat> width) {
    width_ = width;
    setNeedsUpdateConstraints();
}

void DropDownZQ::setArrowIndicationX(std::optional<CGFloat> x) {
    arrowIndicationX_ = x;
    placeArrow();
}

plat::ui::ImageView& DropDownZQ::arrow() {
    if (!arrow_) {
        // An upward triangle (20 × 10, tip at the top centre) drawn as a template image.
        auto image = plat::ui::Image::make({20, 10}, plat::ui::RenderingMode::alwaysTemplate);
        arrow_ = plat::ui::ImageView::make({0, -10, 15, 10});
        arrow_->setImage(image);
    }
    return *arrow_;
}

void DropDownZQ::placeArrow() {
    if (!arrowIndicationX_) {
        if (arrow_) arrow_->removeFromSuperview();
        return;
    }
    auto& view = arrow();
    tableViewContainer_->addSubview(view.ref());
    view.setTintColor(tableViewBackgroundColor());
    Rect frame = view.frame();
    frame.origin.x = *arrowIndicationX_;
    view.setFrame(frame);
}

void DropDownZQ::setCellHeight(CGFloat height) {
    notePropertySet("cellHeight");
    tableView_->setRowHeight(height);
    cellHeight_ = height;
    reloadAllComponents();
}

void DropDownZQ::setTableViewBackgroundColor(Color color) {
    notePropertySet("tableViewBackgroundColor");
    tableView_->setBackgroundColor(color);
    if (arrowIndicationX_) arrow().setTintColor(color);
    tableViewBackgroundColor_ = color;
}

void DropDownZQ::setBackgroundColor(std::optional<Color> color) {
    notePropertySet("backgroundColor");
    setTableViewBackgroundColor(color.value_or(DPDConstant::UI::BackgroundColor));
}

void DropDownZQ::setDimmedBackgroundColor(Color color) {
    View::setBackgroundColor(color);
    dimmedBackgroundColor_ = color;
}

void DropDownZQ::setSelectionBackgroundColor(Color color) {
    notePropertySet("selectionBackgroundColor");
    selectionBackgroundColor_ = color;
}

void DropDownZQ::setSeparatorColor(Color color) {
    notePropertySet("separatorColor");
    tableView_->setSeparatorColor(color);
    separatorColor_ = color;
    reloadAllComponents();
}

void DropDownZQ::setCornerRadius(CGFloat radius) {
    notePropertySet("cornerRadius");
    tableViewContainer_->layer().cornerRadius = radius;
    tableView_->layer().cornerRadius = radius;
    cornerRadius_ = radius;
    reloadAllComponents();
}

void DropDownZQ::setShadowOffset(plat::ui::Size offset) {
    notePropertySet("shadowOffset");
    tableViewContainer_->layer().shadowOffset = offset;
    shadowOffset_ = offset;
    reloadAllComponents();
}

void DropDownZQ::setShadowOpacity(float opacity) {
    notePropertySet("shadowOpacity");
    tableViewContainer_->layer().shadowOpacity = opacity;
    shadowOpacity_ = opacity;
    reloadAllComponents();
}

void DropDownZQ::setShadowRadius(CGFloat radius) {
    notePropertySet("shadowRadius");
    tableViewContainer_->layer().shadowRadius = radius;
    shadowRadius_ = radius;
    reloadAllComponents();
}

void DropDownZQ::setAnimationduration(double duration) {
    notePropertySet("animationduration");
    animationduration_ = duration;
}

void DropDownZQ::setTextColor(Color color) {
    notePropertySet("textColor");
    textColor_ = color;
    reloadAllComponents();
}

void DropDownZQ::setSelectedTextColor(Color color) {
    notePropertySet("selectedTextColor");
    selectedTextColor_ = color;
    reloadAllComponents();
}

void DropDownZQ::setTextFont(std::optional<plat::ui::Font> font) {
    notePropertySet("textFont");
    textFont_ = std::move(font);
    reloadAllComponents();
}

void DropDownZQ::setDownScaleTransform(plat::ui::AffineTransform transform) {
    tableViewContainer_->setTransform(transform);
    downScaleTransform_ = transform;
}

void DropDownZQ::setCellNib(plat::Ref<plat::ui::Nib> nib) {
    cellNib_ = std::move(nib);
    if (cellNib_) tableView_->registerNib(cellNib_, DPDConstant::ReusableIdentifier::DropDownCell);
    templateCell_.reset();
    reloadAllComponents();
}

void DropDownZQ::setupCornerRadius(CGFloat radius) {
    tableViewContainer_->layer().cornerRadius = radius;
    tableView_->layer().cornerRadius = radius;
    reloadAllComponents();
}

void DropDownZQ::setupMaskedCorners(unsigned corners) {
    tableViewContainer_->layer().maskedCorners = corners;
    tableView_->layer().maskedCorners = corners;
    reloadAllComponents();
}

void DropDownZQ::setDataSource(std::vector<std::string> items) {
    dataSource_ = std::move(items);
    deselectRows(selectedRowIndices_);
    reloadAllComponents();
}

void DropDownZQ::setLocalizationKeysDataSource(std::vector<std::string> keys) {
    localizationKeysDataSource_ = std::move(keys);
    auto main = BundleUtil::getApplicationBundle();
    std::vector<std::string> texts;
    texts.reserve(localizationKeysDataSource_.size());
    for (const auto& key : localizationKeysDataSource_) texts.push_back(main ? main->localizedString(key) : key);
    setDataSource(std::move(texts));
}

void DropDownZQ::setCellConfiguration(CellConfiguration configuration) {
    cellConfiguration_ = std::move(configuration);
    reloadAllComponents();
}

void DropDownZQ::setCustomCellConfiguration(CustomCellConfiguration configuration) {
    customCellConfiguration_ = std::move(configuration);
    reloadAllComponents();
}

void DropDownZQ::setDismissMode(DismissMode mode) {
    // onTap: exactly one recogniser (a second assignment replaces it, so a tap cancels once);
    // otherwise none.
    while (!dismissableView_->gestureRecognizers().empty())
        dismissableView_->removeGestureRecognizer(*dismissableView_->gestureRecognizers().front());
    if (mode == DismissMode::onTap) {
        plat::Weak<DropDownZQ> weak = self();
        dismissableView_->addGestureRecognizer(plat::ui::TapGestureRecognizer::make(weak, [weak](plat::Object*) {
            if (auto list = weak.lock()) list->dismissableViewTapped();
        }));
    }
    dismissMode_ = mode;
}

void DropDownZQ::reloadAllComponents() {
    plat::Weak<DropDownZQ> weak = std::static_pointer_cast<DropDownZQ>(weak_from_this().lock());
    plat::MainQueue::executeOnMainThread([weak] {
        if (auto list = weak.lock()) list->tableView_->reloadData();
        if (auto list = weak.lock()) list->setNeedsUpdateConstraints();
    });
}

// --- selection -----------------------------------------------------------------------------------

void DropDownZQ::selectRow(std::optional<int> index, plat::ui::ScrollPosition position) {
    if (!index) {
        deselectRows(selectedRowIndices_);
        selectedRowIndices_.clear();
        return;
    }
    if (!isValidRow(*index)) return;
    tableView_->selectRow(row(*index), true, position);
    selectedRowIndices_.insert(*index);
}

void DropDownZQ::selectRows(const std::optional<std::set<int>>& indices) {
    if (indices)
        for (int index : std::set<int>(*indices)) selectRow(index, plat::ui::ScrollPosition::none);
    if (multiSelectionAction) tableView_->reloadData();
}

void DropDownZQ::deselectRow(std::optional<int> index) {
    if (!index || *index < 0) return;
    selectedRowIndices_.erase(*index);
    tableView_->deselectRow(row(*index), true);
}

void DropDownZQ::deselectRows(const std::optional<std::set<int>>& indices) {
    if (!indices) return;
    // A copy: the set given is often the remembered set itself, which deselecting changes.
    const std::set<int> rows = *indices;
    for (int index : rows) deselectRow(index);
}

void DropDownZQ::clearSelection() { selectRow(std::nullopt); }

void DropDownZQ::deselectRowInTableOnly(int index) { tableView_->deselectRow(row(index), true); }

std::optional<int> DropDownZQ::indexForSelectedRow() const {
    auto path = tableView_->indexPathForSelectedRow();
    return path ? std::optional<int>(path->row) : std::nullopt;
}

std::optional<std::string> DropDownZQ::selectedItem() const {
    auto index = indexForSelectedRow();
    if (!index || !isValidRow(*index)) return std::nullopt;
    return dataSource_[size_t(*index)];
}

std::optional<IndexPath> DropDownZQ::indexPathForSelectedRow() const { return tableView_->indexPathForSelectedRow(); }

// --- rows ----------------------------------------------------------------------------------------

void DropDownZQ::configureCell(DropDownCell& cell, int index) {
    if (index >= 0 && index < int(localizationKeysDataSource_.size()))
        cell.setAccessibilityIdentifier(localizationKeysDataSource_[size_t(index)]);
    const std::string item = isValidRow(index) ? dataSource_[size_t(index)] : std::string();
    if (cell.optionLabel) {
        cell.optionLabel->setTextColor(textColor());
        cell.optionLabel->setFont(textFont());
    }
    cell.selectedBackgroundColor = selectionBackgroundColor();
    cell.highlightTextColor = selectedTextColor();
    cell.normalTextColor = textColor();
    if (cell.optionLabel) cell.optionLabel->setText(cellConfiguration_ ? cellConfiguration_(index, item) : item);
    if (customCellConfiguration_) customCellConfiguration_(index, item, cell);
}

int DropDownZQ::numberOfRows(plat::ui::TableView&, int) { return int(dataSource_.size()); }

plat::Ref<plat::ui::TableViewCell> DropDownZQ::cellForRow(plat::ui::TableView& table, IndexPath indexPath) {
    auto cell = table.dequeueReusableCell(DPDConstant::ReusableIdentifier::DropDownCell, indexPath);
    auto* rowCell = plat::kindOf<DropDownCell>(cell.get());
    if (!rowCell) return cell;
    configureCell(*rowCell, indexPath.row);
    if (colorForLabelText_ && rowCell->optionLabel && rowCell->optionLabel->text() &&
        *rowCell->optionLabel->text() == labelText_)
        rowCell->normalTextColor = colorForLabelText_;
    return cell;
}

void DropDownZQ::willDisplay(plat::ui::TableView&, plat::ui::TableViewCell& cell, IndexPath indexPath) {
    cell.setIsSelected(selectedRowIndices_.count(indexPath.row) != 0);
}

void DropDownZQ::didSelectRow(plat::ui::TableView&, IndexPath indexPath) {
    const int index = indexPath.row;
    if (!isValidRow(index)) return;
    auto keep = self();
    auto selection = [this] {
        std::vector<int> indices;
        std::vector<std::string> items;
        for (int i : selectedRowIndices_)
            if (isValidRow(i)) {
                indices.push_back(i);
                items.push_back(dataSource_[size_t(i)]);
            }
        return std::make_pair(indices, items);
    };
    const std::string item = dataSource_[size_t(index)];
    if (multiSelectionAction) {
        if (selectedRowIndices_.count(index)) {
            deselectRow(index);
            auto [indices, items] = selection();
            if (auto action = multiSelectionAction) action(indices, items);
            return;
        }
        selectedRowIndices_.insert(index);
        auto [indices, items] = selection();
        if (auto action = selectionAction) action(index, item);
        if (auto action = multiSelectionAction) action(indices, items);
        tableView_->reloadData();
        return;
    }
    selectedRowIndices_.clear();
    selectedRowIndices_.insert(index);
    if (auto action = selectionAction) action(index, item);
    if (anchorView_.isBarButtonItem()) deselectRow(index);
    hide();
}

// --- showing and hiding --------------------------------------------------------------------------

DropDownZQ::ShowResult DropDownZQ::show(plat::ui::Window* onTopOf,
                                        std::optional<plat::ui::AffineTransform> beforeTransform,
                                        std::optional<Point> anchorPoint) {
    auto keep = self();
    if (visibleDropDown() == keep && !isHidden()) return {true, 0};
    if (auto other = visibleDropDown()) other->cancel();
    if (auto action = willShowAction) action();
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

    const Layout layout = computeLayout();
    if (!layout.canBeDisplayed) {
        hide();
        return {false, layout.offscreenHeight};
    }
    setHidden(false);
    if (anchorPoint) tableViewContainer_->layer().anchorPoint = *anchorPoint;
    tableViewContainer_->setTransform(beforeTransform.value_or(downScaleTransform_));
    updateConstraintsIfNeeded();
    layoutIfNeeded();

    plat::Weak<DropDownZQ> weak = keep;
    plat::ui::View::animate(animationduration(), 0, animationEntranceOptions,
                            [weak] {
                                if (auto list = weak.lock()) list->setShowedState();
                            },
                            {});
    setAccessibilityViewIsModal(true);
    plat::ui::Accessibility::post(plat::ui::AccessibilityNotification::screenChanged, keep);
    selectRows(selectedRowIndices_);
    return {true, layout.offscreenHeight};
}

plat::Dict DropDownZQ::objc_show() {
    const ShowResult result = show();
    plat::Dict answer{{"canBeDisplayed", result.canBeDisplayed}};
    if (result.offscreenHeight) answer["offScreenHeight"] = *result.offscreenHeight;
    return answer;
}

void DropDownZQ::hide() {
    auto keep = self();
    if (visibleDropDown() == keep) visibleSlot().reset();
    if (isHidden()) return;
    plat::Weak<DropDownZQ> weak = keep;
    plat::ui::View::animate(
        animationduration(), 0, animationExitOptions,
        [weak] {
            if (auto list = weak.lock()) list->setHiddentState();
        },
        [weak](bool) {
            auto list = weak.lock();
            // Shown again while fading out: that opening owns the list now.
            if (!list || visibleDropDown() == list) return;
            list->setHidden(true);
            list->removeFromSuperview();
            plat::ui::Accessibility::post(plat::ui::AccessibilityNotification::screenChanged, nullptr);
        });
}

void DropDownZQ::cancel() {
    auto keep = self();
    hide();
    if (auto action = cancelAction) action();
}

void DropDownZQ::dismissableViewTapped() { cancel(); }

plat::ui::View* DropDownZQ::hitTest(Point point, const plat::ui::Event* event) {
    plat::ui::View* view = View::hitTest(point, event);
    if (dismissMode_ == DismissMode::automatic && view == dismissableView_.get()) {
        cancel();
        return nullptr;
    }
    return view;
}

bool DropDownZQ::accessibilityPerformEscape() {
    switch (dismissMode_) {
    case DismissMode::onTap:
    case DismissMode::automatic: cancel(); return true;
    case DismissMode::manual: return false;
    }
    return false;
}

// --- layout --------------------------------------------------------------------------------------

DropDownZQ::CGFloat DropDownZQ::tableHeight() const { return tableView_->rowHeight() * double(dataSource_.size()); }

DropDownZQ::CGFloat DropDownZQ::fittingWidth() {
    if (!templateCell_ && cellNib_) {
        auto objects = cellNib_->instantiate(nullptr);
        if (!objects.empty()) templateCell_ = plat::kindOf<DropDownCell>(objects.front());
    }
    if (!templateCell_) return 0;
    CGFloat widest = 0;
    for (int index = 0; index < int(dataSource_.size()); ++index) {
        configureCell(*templateCell_, index);
        Rect bounds = templateCell_->bounds();
        bounds.size.height = cellHeight();
        templateCell_->setBounds(bounds);
        const CGFloat width = templateCell_->systemLayoutSizeFitting({0, 0}).width;
        if (width > widest) widest = width;
    }
    return widest;
}

DropDownZQ::Layout DropDownZQ::computeLayout() {
    plat::ui::Window* window = visibleWindow();
    if (!window) return {};

    if (anchorView_.isBarButtonItem())
        if (auto* itemView = anchorView_.plainView())
            if (itemView->frame().minX() > window->frame().midX()) {
                const CGFloat listWidth = width_ ? *width_ : fittingWidth();
                setBottomOffset({itemView->frame().width() - listWidth, 0});
            }

    DropDownPlacement placement;
    placement.direction = direction;
    placement.anchored = anchorView_.isSet();
    if (plat::ui::View* anchor = anchorView_.plainView()) {
        placement.anchorFrame = windowFrame(*anchor);
        placement.anchorWidth = anchor->bounds().width();
    }
    placement.width = width_;
    placement.fittingWidth = width_ ? 0 : fittingWidth();
    placement.topOffset = topOffset_;
    placement.bottomOffset = bottomOffset_;
    placement.offsetFromWindowBottom = offsetFromWindowBottom_;
    placement.tableHeight = tableHeight();
    placement.rowHeight = tableView_->rowHeight();
    const KeyboardListener& keyboard = KeyboardListener::sharedInstance();
    if (keyboard.isVisible()) placement.keyboardTop = keyboard.keyboardFrame().minY();
    placement.windowBounds = window->bounds();
    placement.windowFrame = window->frame();
    placement.padding = DPDConstant::UI::HeightPadding;
    return placeDropDown(placement);
}

void DropDownZQ::setupConstraints() {
    setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(dismissableView_);
    dismissableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addUniversalConstraints(*this, "|[dismissableView]|", {{"dismissableView", dismissableView_}});
    addSubview(tableViewContainer_);
    tableViewContainer_->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto me = weak_from_this();
    xConstraint_ =
        LayoutConstraint::make(tableViewContainer_, Attribute::leading, Relation::equal, me, Attribute::leading, 1, 0);
    yConstraint_ =
        LayoutConstraint::make(tableViewContainer_, Attribute::top, Relation::equal, me, Attribute::top, 1, 0);
    addConstraints({xConstraint_, yConstraint_});
    widthConstraint_ = LayoutConstraint::make(tableViewContainer_, Attribute::width, Relation::equal, {},
                                              Attribute::notAnAttribute, 1, 0);
    heightConstraint_ = LayoutConstraint::make(tableViewContainer_, Attribute::height, Relation::equal, {},
                                               Attribute::notAnAttribute, 1, 0);
    tableViewContainer_->addConstraints({widthConstraint_, heightConstraint_});
    tableViewContainer_->addSubview(tableView_);
    tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addUniversalConstraints(*tableViewContainer_, "|[tableView]|", {{"tableView", tableView_}});
}

void DropDownZQ::updateConstraints() {
    if (!didSetupConstraints_) setupConstraints();
    didSetupConstraints_ = true;
    const Layout layout = computeLayout();
    if (!layout.canBeDisplayed) {
        View::updateConstraints();
        hide();
        return;
    }
    xConstraint_->constant = layout.x;
    yConstraint_->constant = layout.y;
    widthConstraint_->constant = layout.width;
    heightConstraint_->constant = layout.visibleHeight;
    tableView_->setScrollEnabled(layout.offscreenHeight > 0);
    // No solver: the frames follow the constants here. The container keeps its transform.
    dismissableView_->setFrame(bounds());
    const plat::ui::AffineTransform transform = tableViewContainer_->transform();
    tableViewContainer_->setTransform({});
    tableViewContainer_->setFrame({layout.x, layout.y, layout.width, layout.visibleHeight});
    tableViewContainer_->setTransform(transform);
    const Rect tableFrame{0, 0, layout.width, layout.visibleHeight};
    if (tableView_->frame() != tableFrame) {
        tableView_->setFrame(tableFrame);
        tableView_->reloadData();
    }
    plat::Weak<DropDownZQ> weak = self();
    plat::MainQueue::async([weak] {
        if (auto list = weak.lock()) list->tableView_->flashScrollIndicators();
    });
    View::updateConstraints();
}

void DropDownZQ::layoutSubviews() {
    View::layoutSubviews();
    setNeedsUpdateConstraints();
    tableViewContainer_->layer().shadowPath = plat::ui::RoundedRect{tableViewContainer_->bounds(), cornerRadius()};
}

}  // namespace vemo
