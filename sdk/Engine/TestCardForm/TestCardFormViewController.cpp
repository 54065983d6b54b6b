/*
 * Turns a list of brands into rows of tappable logo tiles, and the tapped brand's cards into table
 * rows. viewDidLoad sets up the outlets and builds the first rows through loadBrands, which an
 * orientation notification runs again. The button tag links the steps: loadHorizontalView gives
 * tags out in list order, selectBrand turns one back into a list index, and loadBrands uses the
 * remembered tag to mark the chosen tile again on a rebuild. The table methods read only
 * selectedBrand_, never the list.
 */
#include "sdk/Engine/TestCardForm/TestCardFormViewController.h"

#include <algorithm>
#include <memory>

#include "platform/dispatch/NotificationCenter.h"
#include "platform/ui/Device.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/Image.h"
#include "platform/ui/NibBinding.h"
#include "platform/ui/Screen.h"
#include "sdk/Model/BrandEntry.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/LanguageUtil.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/SDKLogger.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/BrandView.h"
#include "sdk/View/LibraryNibs.h"

namespace vemo {

using plat::Ref;
using namespace plat::ui;

TestCardFormViewController::TestCardFormViewController()
    : ViewController(std::string("TestCardForm"), BundleUtil::getBundle()) {
    registerLibraryNibs();  // the view loads its nib through the platform
}

TestCardFormViewController::~TestCardFormViewController() {
    // Drops whatever is still registered under this object, for a screen destroyed without
    // viewWillDisappear having run.
    plat::NotificationCenter::defaultCenter().removeObserver(this);
    SDKLogger::log("TestCardFormViewController deinit call");
}

void TestCardFormViewController::setDelegate(plat::Weak<TestCardFormDelegate> delegate) {
    VEMO_MAIN_THREAD();
    delegate_ = std::move(delegate);
}

void TestCardFormViewController::setTestBrandList(std::vector<Ref<TestBrand>> brands) {
    VEMO_MAIN_THREAD();
    // Only stores the list; the tiles follow at the next loadBrands.
    testBrandList_ = std::move(brands);
}

int TestCardFormViewController::tilesPerRow(double width) {
    // A tile takes its 70 points plus 5 of spacing, and the cast drops the fraction: a width of
    // 390 gives 370 / 75 = 4.93, so 4 tiles. The lower bound of 1 also lets the loop in loadBrands
    // end, since it subtracts this number each time round.
    return std::max(1, int((width - 20) / double(kCardLogoSize + 5)));
}

void TestCardFormViewController::viewDidLoad() {
    VEMO_MAIN_THREAD();
    ViewController::viewDidLoad();
    setNeedsStatusBarAppearanceUpdate();
    view()->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::cardTestFormId);
    if (auto header = lbHeader_.lock()) header->setText(kLangTestCardFormHeaderText());
    if (auto indication = lbCardSelectionIndication_.lock()) {
        indication->setText(kLangTestCardIndicationText());
        indication->setTextColor(ThemeResource::getColorForTextInTestForm());
    }
    // The separator and the table stay hidden until selectBrand has cards to show.
    if (auto separator = separatorView_.lock()) separator->setHidden(true);
    if (auto table = tbOptions_.lock()) {
        table->setHidden(true);
        // cellForRow dequeues by this identifier, so the registration has to come before the table
        // asks for its first cell.
        table->registerClass([] { return std::make_shared<TableViewCell>(CellStyle::default_, kCellIdentifier); },
                             kCellIdentifier);
        // shared_from_this needs an owning shared pointer, which does not exist yet while the
        // constructor runs.
        auto self = std::static_pointer_cast<TestCardFormViewController>(shared_from_this());
        table->setDataSource(self);
        table->setDelegate(self);
        table->setBackgroundColor(Color::white());
    }
    if (auto area = viewLogoCards_.lock()) {
        area->setAxis(LayoutAxis::vertical);
        area->setAlignment(StackAlignment::center);
        area->setDistribution(StackDistribution::equalSpacing);
        area->setSpacing(10);
    }
    loadBrands();
}

void TestCardFormViewController::viewWillAppear(bool animated) {
    VEMO_MAIN_THREAD();
    // The handler holds the screen weakly, so a registered observer does not keep it alive.
    std::weak_ptr<TestCardFormViewController> weakSelf =
        std::static_pointer_cast<TestCardFormViewController>(shared_from_this());
    plat::NotificationCenter::defaultCenter().addObserver(this, weakSelf, kDeviceOrientationDidChangeNotification,
                                                          nullptr, [weakSelf](const plat::Notification&) {
                                                              if (auto self = weakSelf.lock()) self->loadBrands();
                                                          });
    ViewController::viewWillAppear(animated);
}

void TestCardFormViewController::viewWillDisappear(bool animated) {
    VEMO_MAIN_THREAD();
    plat::NotificationCenter::defaultCenter().removeObserver(this, kDeviceOrientationDidChangeNotification);
    // From here selectBrand rejects every tag. The chosen brand has its own reference in
    // selectedBrand_, so the table can still answer for its cards.
    testBrandList_ = {};
    ViewController::viewWillDisappear(animated);
}

// --- brand area -------------------------------------------------------------------------------

void TestCardFormViewController::loadBrands() {
    auto area = viewLogoCards_.lock();
    if (!area) return;
    size_t remaining = testBrandList_.size();
    size_t start = 0;
    // loadHorizontalView increments before use, so -1 gives the first brand position 0 on every
    // rebuild.
    brandButtonTagReference_ = -1;
    for (const auto& row : area->arrangedSubviews()) {
        area->removeArrangedSubview(*row);
        Layout::removeAll(*row);
        row->removeFromSuperview();
    }
    const size_t perRow = size_t(tilesPerRow(Screen::main().bounds().size.width));
    // Full rows first, then the rest: 10 brands at 4 per row give positions 0 to 3, 4 to 7, and a
    // last row from 8 with the remaining 2.
    while (remaining >= perRow) {
        appendRow(*area, loadHorizontalView(slice(testBrandList_, start, start + perRow - 1)));
        start += perRow;
        remaining -= perRow;
    }
    if (remaining > 0) appendRow(*area, loadHorizontalView(slice(testBrandList_, start)));
    // The rebuilt tiles are new buttons without a border, so the choice is applied again through
    // selectBrand. If no button carries the tag, the brand stays chosen without a mark.
    if (lastSelectedButtonTag_) {
        if (auto* button = buttonWithTag(*lastSelectedButtonTag_)) selectBrand(button);
    }
}

void TestCardFormViewController::appendRow(StackView& area, const Ref<StackView>& row) {
    area.addArrangedSubview(row);
    // The area's bottom margin follows its last row. The constraint to the row before must go
    // first, or the bottom would be tied to two rows at once.
    if (cardLogoViewBottomConstraint_) cardLogoViewBottomConstraint_->deactivate();
    auto handles = Layout::make(area, [&](Maker& m) { m.bottomMargin().equalTo(*row, Attribute::bottomMargin); });
    cardLogoViewBottomConstraint_ = handles.empty() ? nullptr : handles.front();
}

Ref<StackView> TestCardFormViewController::loadHorizontalView(const std::vector<Ref<TestBrand>>& brands) {
    auto row = StackView::make({20, 120, 200, 15});
    row->setAxis(LayoutAxis::horizontal);
    row->setAlignment(StackAlignment::center);
    row->setDistribution(StackDistribution::equalSpacing);
    row->setSpacing(5);
    row->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::brandsLogoViewId);
    for (const auto& brand : brands) {
        // Counted before the skip below, so that tags keep matching list positions: if the second
        // of three brands has the default image, the tiles carry 500 and 502.
        ++brandButtonTagReference_;
        if (brand->brand.imageName == defaultBrandImgName) continue;
        auto tile = BrandView::make({0, 0, double(kCardLogoSize), 55});
        tile->configure(*brand);
        if (auto* button = tile->btnBrand()) {
            bindAction(*button, kTouchUpInside, *this, &TestCardFormViewController::selectBrand, "selectBrand:");
            button->setTag(kBrandButtonTag + brandButtonTagReference_);
        }
        row->addArrangedSubview(tile);
        Layout::make(*tile, [](Maker& m) {
            m.height().equalTo(55);
            m.width().equalTo(double(kCardLogoSize));
        });
    }
    return row;
}

Button* TestCardFormViewController::buttonWithTag(int tag) const {
    auto area = viewLogoCards_.lock();
    // Null when the area is gone or the view found is not a Button, so callers check before use.
    return area ? plat::kindOf<Button>(area->viewWithTag(tag)) : nullptr;
}

void TestCardFormViewController::drawBorder(Button& button) {
    button.layer().borderWidth = 1.0;
    button.layer().borderColor = Color::black();
    button.layer().cornerRadius = 3.0;
}

// Zero width is enough to hide the border; colour and radius stay, and drawBorder sets all three
// again.
void TestCardFormViewController::deleteBorder(Button& button) { button.layer().borderWidth = 0; }

// Runs for a tap on a tile and also from loadBrands after a rebuild, so it must work when the
// chosen button is the remembered one.
void TestCardFormViewController::selectBrand(plat::Object* sender) {
    VEMO_MAIN_THREAD();
    auto* button = plat::kindOf<Button>(sender);
    if (!button) return;
    // A tag that names no brand of the current list (a late tap) changes nothing.
    const long index = long(button->tag()) - kBrandButtonTag;
    // Tag 502 gives index 2, and tag 499 gives -1, which is refused before the cast to an unsigned
    // type.
    if (index < 0 || size_t(index) >= testBrandList_.size()) return;
    if (lastSelectedButtonTag_) {
        // The old border is removed before the new one is drawn: when both tags are the same, the
        // reverse order would leave the chosen tile without a border.
        if (auto* previous = buttonWithTag(*lastSelectedButtonTag_)) deleteBorder(*previous);
    }
    lastSelectedButtonTag_ = button->tag();
    selectedBrand_ = testBrandList_[size_t(index)];
    drawBorder(*button);
    if (auto separator = separatorView_.lock()) separator->setHidden(false);
    if (auto table = tbOptions_.lock()) {
        table->setHidden(false);
        // Comes after selectedBrand_ is set, because the reload takes its row count and cells from
        // that brand.
        table->reloadData();
    }
}

void TestCardFormViewController::exitFromTestCardForm(plat::Object*) {
    VEMO_MAIN_THREAD();
    dismiss(true);
}

// --- table ------------------------------------------------------------------------------------

int TestCardFormViewController::numberOfRows(TableView&, int) {
    VEMO_MAIN_THREAD();
    // No rows until a brand is chosen.
    return selectedBrand_ ? int(selectedBrand_->cardList.size()) : 0;
}

Ref<TableViewCell> TestCardFormViewController::cellForRow(TableView& table, IndexPath indexPath) {
    VEMO_MAIN_THREAD();
    auto cell = table.dequeueReusableCell(kCellIdentifier, indexPath);
    // A row without a card gets its cell back unfilled, and a null cell is passed on as it is.
    if (!cell || !selectedBrand_ || indexPath.row < 0 || size_t(indexPath.row) >= selectedBrand_->cardList.size())
        return cell;
    const auto& card = selectedBrand_->cardList[size_t(indexPath.row)];
    auto& label = cell->textLabel();
    label.setText(LanguageUtil::getLocalizedStringForKey(card->detail));
    label.setTextColor(ThemeResource::getColorForTextInTestForm());
    label.setNumberOfLines(0);
    label.setLineBreakMode(LineBreakMode::byWordWrapping);
    auto bundle = BundleUtil::getBundle();
    const std::string imageName = card->status ? card->status->statusImageName : std::string();
    // The image is set even when there is none: a reused cell would otherwise keep the picture of
    // the card it showed before. A card without a status counts as having no image.
    cell->imageView().setImage(bundle && !imageName.empty() ? Image::named(imageName, *bundle) : nullptr);
    cell->setBackgroundColor(Color::white());
    return cell;
}

void TestCardFormViewController::didSelectRow(TableView&, IndexPath indexPath) {
    VEMO_MAIN_THREAD();
    if (selectedBrand_ && indexPath.row >= 0 && size_t(indexPath.row) < selectedBrand_->cardList.size()) {
        // The card is reported before the dismissal starts. If the delegate is already gone,
        // nobody hears of the choice, but the screen still closes.
        if (auto receiver = delegate_.lock())
            receiver->didTestCardSelected(selectedBrand_->cardList[size_t(indexPath.row)]);
    }
    dismiss(true);
}

}  // namespace vemo
