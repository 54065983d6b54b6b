/*
 * Builds the tile rows of a payment choice screen and turns taps on them into delegate calls.
 * Categories and saved cards share one path: a function describes the area in an `Area`,
 * `prepareArea` clears its rows and resets its heights, and `loadRows` refills it through
 * `loadRow` and `addTileButton`. Button tags tie a tile to its list entry, so list order and the
 * order in which tiles are made must agree. Loading the view, an orientation notification and a
 * changed screen width all lead to `loadPaymentSelectorView`, which rebuilds from the current
 * lists.
 */
#include "sdk/Engine/PaymentSelector/PaymentSelectorViewController.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/dispatch/NotificationCenter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibBinding.h"
#include "platform/ui/Screen.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/SDKLogger.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/CategoryContentView.h"
#include "sdk/View/LibraryNibs.h"
#include "sdk/View/TokenContentView.h"

namespace vemo {

using plat::Ref;
using namespace plat::ui;

// One description drives the shared row code. It is made afresh for each rebuild and dropped
// afterwards; its strong references to the container and constraints last just that long. An
// outlet that is gone arrives here as null, and the row code checks for that before using it.
struct PaymentSelectorViewController::Area {
    size_t count;
    std::function<Ref<View>(size_t index)> makeTile;
    int tileWidth;
    double tileHeight;
    int tagBase;
    // Points at the controller's own counter for this area, so the count carries on from row to
    // row although the `Area` is passed as const.
    int* tagCounter;
    void (PaymentSelectorViewController::*action)(plat::Object* sender);
    std::string actionName;
    Ref<StackView> container;
    Ref<LayoutConstraint> containerWidth;
    Ref<LayoutConstraint> containerHeight;
    Ref<LayoutConstraint> areaHeight;
    Ref<LayoutConstraint> labelPosition;
    // Height of the area with no rows in it. Each row adds its tile height on top, so a rebuild
    // has to return to this value first.
    double initialAreaHeight;
    // Categories widen the container after a short last row to a full row; saved cards to that row.
    bool widenToFullRow;
};

PaymentSelectorViewController::PaymentSelectorViewController(std::vector<Ref<Category>> categories,
                                                             std::vector<Ref<Token>> tokens)
    : ViewController(std::string(kPaymentMethodsViewXibName), BundleUtil::getBundle()),
      categoryList_(std::move(categories)),
      tokenList_(std::move(tokens)),
      lastDeviceOrientation_(Device::current().orientation()) {
    registerLibraryNibs();  // the view loads its nib through the platform
    // Sorted before any tile exists, because tile tags are positions in this list. The stable sort
    // leaves categories that compare equal in the order they were given.
    std::stable_sort(categoryList_.begin(), categoryList_.end(),
                     [](const Ref<Category>& a, const Ref<Category>& b) { return *a < *b; });
}

void PaymentSelectorViewController::setDelegate(plat::Weak<PaymentSelectorViewDelegate> delegate) {
    VEMO_MAIN_THREAD();
    delegate_ = std::move(delegate);
}

PaymentSelectorViewController::~PaymentSelectorViewController() {
    plat::NotificationCenter::defaultCenter().removeObserver(this);
    SDKLogger::log("PaymentSelectorFormViewController deinit call");
}

// Changes the face and keeps the label's current point size, so the sizes set in the nib survive
// theming. Without a preferred font name the label is left as it is.
void PaymentSelectorViewController::applyPreferredFont(Label& label) {
    auto fontName = ThemeResource::getPreferredFontName();
    if (!fontName) return;
    // An unknown face leaves the label on the default font, as the platform does.
    label.setFont(Font::named(*fontName, label.effectiveFont().pointSize));
}

// Settles texts, colours and the saved-card area before the first rows are built. Each outlet is
// locked and tested, so one that is missing is passed over. With no saved cards, the lower title
// takes the general payment-methods text, since the upper title goes away.
void PaymentSelectorViewController::viewDidLoad() {
    VEMO_MAIN_THREAD();
    ViewController::viewDidLoad();
    view()->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::paymentSelectorViewId);
    auto others = lbOthersPaymentModes_.lock();
    auto saved = lbPaymentModes_.lock();
    if (others) {
        others->setTextColor(ThemeResource::getColorForDisableComponents());
        others->setText(tokenList_.empty() ? kLangPaymentMethodsText() : kLangPaymentOtherMethodsText());
    }
    if (saved) {
        saved->setTextColor(ThemeResource::getColorForDisableComponents());
        saved->setText(kLangPaymentMethodsText());
        applyPreferredFont(*saved);
    }
    if (others) applyPreferredFont(*others);
    if (auto area = tokenView_.lock()) area->setHidden(tokenList_.empty());
    if (saved && tokenList_.empty()) saved->removeFromSuperview();
    // The zero lasts when there are no saved cards, because `loadPaymentSelectorView` then skips
    // `loadTokensView` and nothing resets this height. The category area, pinned under this one,
    // moves up into the room.
    if (auto height = nslcTokenViewHeigth_.lock()) height->constant = tokenList_.empty() ? 0 : kInitialTokenViewHeight;
    loadPaymentSelectorView();
}

void PaymentSelectorViewController::viewWillAppear(bool animated) {
    VEMO_MAIN_THREAD();
    std::weak_ptr<PaymentSelectorViewController> weakSelf =
        std::static_pointer_cast<PaymentSelectorViewController>(shared_from_this());
    // The handler captures a weak reference, so the notification centre does not keep the screen
    // alive; a notification that comes after its end does nothing.
    plat::NotificationCenter::defaultCenter().addObserver(this, weakSelf, kDeviceOrientationDidChangeNotification,
                                                          nullptr, [weakSelf](const plat::Notification&) {
                                                              if (auto self = weakSelf.lock())
                                                                  self->loadPaymentSelectorView();
                                                          });
    showing_ = true;
    ViewController::viewWillAppear(animated);
}

void PaymentSelectorViewController::viewWillDisappear(bool animated) {
    VEMO_MAIN_THREAD();
    plat::NotificationCenter::defaultCenter().removeObserver(this, kDeviceOrientationDidChangeNotification);
    showing_ = false;
    // Emptied after the observer is removed and `showing_` is cleared. Otherwise a turn or a
    // resize during the disappearance could rebuild from empty lists and strip the category tiles
    // off the screen while it is still visible.
    categoryList_ = {};
    tokenList_ = {};
    ViewController::viewWillDisappear(animated);
}

void PaymentSelectorViewController::viewWillLayoutSubviews() {
    VEMO_MAIN_THREAD();
    ViewController::viewWillLayoutSubviews();
    // The tiles a row holds follow the screen's width, which a resized window changes.
    if (showing_ && Screen::main().bounds().size.width != rowsWidth_) loadPaymentSelectorView();
}

void PaymentSelectorViewController::loadPaymentSelectorView() {
    VEMO_MAIN_THREAD();
    // Recorded before the rows are built, so a layout pass brought on by the new rows finds the
    // same width and does not start another rebuild.
    rowsWidth_ = Screen::main().bounds().size.width;
    loadCategoriesView();
    if (!tokenList_.empty()) loadTokensView();
}

// --- tile rows --------------------------------------------------------------------------------

PaymentSelectorViewController::Area PaymentSelectorViewController::categoryArea() {
    // The values follow the field order of `Area`, so a field added or moved there must be matched
    // here and in `tokenArea`. The tile maker captures `this` and reads the list by index, which
    // is fine because it is called during the rebuild that created it.
    return Area{categoryList_.size(),
                [this](size_t index) -> Ref<View> {
                    const auto& category = categoryList_[index];
                    auto tile = CategoryContentView::make(
                        {0, 0, double(kCategoryContentViewWidth), kCategoryContentViewHeight});
                    tile->configure(category->name);
                    tile->setAccessibilityIdentifier(category->name);
                    return tile;
                },
                kCategoryContentViewWidth,
                kCategoryContentViewHeight,
                kCategoryButtonTag,
                &categoryButtonTagReference_,
                &PaymentSelectorViewController::selectCategory,
                "selectCategory:",
                categoryContainerView_.lock(),
                nslcCategoryContainerWidth_.lock(),
                nslcCategoryContainerHeigth_.lock(),
                nslcCategoryViewHeigth_.lock(),
                nslcLabelPosition_.lock(),
                kInitialBottomViewHeigth,
                true};
}

PaymentSelectorViewController::Area PaymentSelectorViewController::tokenArea() {
    return Area{tokenList_.size(),
                [this](size_t index) -> Ref<View> {
                    const auto& token = tokenList_[index];
                    auto tile = TokenContentView::make({0, 0, double(kTokenContentViewWidth), kTokenContentViewHeight});
                    std::string number;
                    std::string brandName;
                    // A token without a card, or a card without the number field, still yields a
                    // tile, with empty text. Skipping it would shift the tags of all later tiles
                    // and make them report the wrong entry.
                    if (token->card) {
                        brandName = token->card->brandName;
                        if (auto pan = token->card->getField(DNAParserConstant::kFieldPanKey))
                            number = pan->value.value_or("");
                    }
                    tile->configure(number, brandName);
                    return tile;
                },
                kTokenContentViewWidth,
                kTokenContentViewHeight,
                kTokenButtonTag,
                &tokenButtonTagReference_,
                &PaymentSelectorViewController::selectToken,
                "selectToken:",
                tokenContainerView_.lock(),
                nslcTokenContainerWidth_.lock(),
                nslcTokenContainerHeigth_.lock(),
                nslcTokenViewHeigth_.lock(),
                nslcTokenLabelPosition_.lock(),
                kInitialTokenViewHeight,
                false};
}

// Face up and face down say nothing about how the screen is turned, so a device laid flat keeps
// its previous orientation, and with it the number of categories per row.
void PaymentSelectorViewController::updateLastDeviceOrientation() {
    auto orientation = Device::current().orientation();
    if (orientation == DeviceOrientation::faceUp || orientation == DeviceOrientation::faceDown) return;
    lastDeviceOrientation_ = Device::current().orientation();
}

void PaymentSelectorViewController::loadCategoriesView() {
    Area area = categoryArea();
    // Must come before the test below: `prepareArea` refreshes `lastDeviceOrientation_`, and
    // without it a turn would be laid out with the row size of the former orientation.
    prepareArea(area);
    int perRow = kMaxHorizontalItemsCount;
    if (Device::current().userInterfaceIdiom() == UserInterfaceIdiom::pad ||
        Device::isLandscape(lastDeviceOrientation_))
        perRow = int(Screen::main().bounds().size.width / double(kCategoryContentViewWidth));
    loadRows(area, perRow);
}

void PaymentSelectorViewController::loadTokensView() {
    Area area = tokenArea();
    prepareArea(area);
    // Saved cards use the width in every orientation: 375 / 100 gives 3 per row, 812 / 100 gives
    // 8.
    loadRows(area, int(Screen::main().bounds().size.width / double(kTokenContentViewWidth)));
}

// Brings an area back to its empty state. `loadRows` adds to the heights and `addTileButton`
// advances the counter, so without this reset each rebuild would make the area taller and push the
// tags past the end of the list.
void PaymentSelectorViewController::prepareArea(const Area& area) {
    *area.tagCounter = -1;
    if (area.containerHeight) area.containerHeight->constant = 0;
    if (area.areaHeight) area.areaHeight->constant = area.initialAreaHeight;
    if (area.container) {
        for (const auto& row : area.container->arrangedSubviews()) {
            // Both calls are needed: the first takes the row out of the stack's arrangement, the
            // second out of the view hierarchy, where it would otherwise stay visible.
            area.container->removeArrangedSubview(*row);
            row->removeFromSuperview();
        }
    }
    updateLastDeviceOrientation();
    if (area.labelPosition)
        area.labelPosition->constant = lastDeviceOrientation_ == DeviceOrientation::landscapeLeft ? 40 : 10;
}

// Fills the area with full rows of `n` tiles, then one shorter row for the rest. Seven categories
// at three per row give rows of 3, 3 and 1: the container becomes 3 * 155 = 465 wide and 3 * 55 =
// 165 high, and the area 90 + 165 = 255 high. An empty list adds no row and leaves the heights as
// `prepareArea` set them.
void PaymentSelectorViewController::loadRows(const Area& area, int perRow) {
    if (!area.container) return;
    // A screen narrower than one tile still gets one tile per row.
    const size_t n = size_t(std::max(perRow, 1));
    // The container and the area around it grow by the same amount, which keeps the room for the
    // title constant.
    auto addHeight = [&](double height) {
        if (area.containerHeight) area.containerHeight->constant += height;
        if (area.areaHeight) area.areaHeight->constant += height;
    };
    size_t remaining = area.count;
    size_t start = 0;
    // Ends because `n` is at least 1; with zero tiles per row `remaining` would never shrink.
    while (remaining >= n) {
        auto row = loadRow(area, start, n);
        area.container->addArrangedSubview(row);
        Layout::make(*row, [&](Maker& m) {
            m.height().equalTo(area.tileHeight);
            m.width().equalTo(double(n) * area.tileWidth);
        });
        start += n;
        remaining -= n;
        if (area.containerWidth) area.containerWidth->constant = double(n) * area.tileWidth;
        addHeight(area.tileHeight);
    }
    if (remaining > 0) {
        auto row = loadRow(area, start, remaining);
        area.container->addArrangedSubview(row);
        Layout::make(*row, [&](Maker& m) {
            m.height().equalTo(area.tileHeight);
            m.width().equalTo(double(remaining) * area.tileWidth);
        });
        addHeight(area.tileHeight);
        const double rowWidth = double(remaining) * area.tileWidth;
        if (area.containerWidth) {
            if (area.widenToFullRow && start == 0) {
                // A lone short row of categories: the container spans the screen between its insets,
                // so the row centred in it is centred on the screen and stays whole whenever it fits
                // (two categories on a phone); a row wider than that starts at the inset and scrolls.
                const double available = Screen::main().bounds().size.width - 2 * kRowsInset;
                // Two categories on a screen 375 wide make a row of 310, while 375 - 20 = 355 is
                // available, so the container is 355 wide. After a full row neither branch applies
                // to categories, and the full row's width stands.
                area.containerWidth->constant = std::max(rowWidth, available);
            } else if (!area.widenToFullRow) {
                // A short last row must not narrow the container below the full rows above it:
                // five saved cards at three per row keep 300, although the last row needs 200.
                area.containerWidth->constant = std::max(area.containerWidth->constant, rowWidth);
            }
        }
    }
}

// Makes tiles for the entries from `start` up to `start + count`, in list order. Callers must ask
// for consecutive ranges beginning at 0, since the tags come from a running counter and not from
// `index`.
Ref<StackView> PaymentSelectorViewController::loadRow(const Area& area, size_t start, size_t count) {
    auto row = StackView::make({});
    row->setAxis(LayoutAxis::horizontal);
    row->setAlignment(StackAlignment::top);
    row->setDistribution(StackDistribution::equalSpacing);
    row->setSpacing(0);
    for (size_t index = start; index < start + count; ++index) {
        auto tile = area.makeTile(index);
        addTileButton(*tile, area);
        row->addArrangedSubview(tile);
        Layout::make(*tile, [&](Maker& m) {
            m.height().equalTo(area.tileHeight);
            m.width().equalTo(double(area.tileWidth));
        });
    }
    return row;
}

void PaymentSelectorViewController::addTileButton(View& tile, const Area& area) {
    auto button = Button::make(ButtonType::custom);
    bindAction(*button, kTouchUpInside, *this, area.action, area.actionName);
    // Starting from -1, the first tile gets the bare base tag and the third gets base + 2. The
    // ranges of the two areas may meet in long lists without harm, as each area has its own
    // action, which subtracts its own base.
    ++*area.tagCounter;
    button->setTag(area.tagBase + *area.tagCounter);
    tile.addSubview(button);
    // The button covers the whole tile and is added after the tile's content, so a tap anywhere on
    // the tile reaches it.
    Layout::make(*button, [&](Maker& m) {
        m.height().equalTo(tile);
        m.width().equalTo(tile);
        m.centerX().equalTo(tile);
        m.centerY().equalTo(tile);
    });
}

// --- choices --------------------------------------------------------------------------------

namespace {

// The list entry a tile button stands for, or null for a sender that is no button or a tag outside
// the list (a tap that arrives after the lists were emptied).
template <class T> Ref<T> entryFor(plat::Object* sender, int base, const std::vector<Ref<T>>& list) {
    auto* button = plat::kindOf<Button>(sender);
    if (!button) return nullptr;
    // Tag 502 with base 500 gives index 2. The subtraction is signed so that a tag below the base
    // turns negative and is rejected before the conversion to `size_t`.
    const long index = long(button->tag()) - base;
    if (index < 0 || size_t(index) >= list.size()) return nullptr;
    return list[size_t(index)];
}

}  // namespace

void PaymentSelectorViewController::selectCategory(plat::Object* sender) {
    VEMO_MAIN_THREAD();
    auto category = entryFor(sender, kCategoryButtonTag, categoryList_);
    if (!category) return;
    // The local reference keeps the category alive through the call, even if the delegate's
    // reaction makes the screen disappear and empties the list.
    if (auto receiver = delegate_.lock()) receiver->didCategorySelectedInView(category);
}

void PaymentSelectorViewController::selectToken(plat::Object* sender) {
    VEMO_MAIN_THREAD();
    auto token = entryFor(sender, kTokenButtonTag, tokenList_);
    if (!token) return;
    if (auto receiver = delegate_.lock()) receiver->didTokenSelectedInView(token);
}

// Nothing is cancelled by the tap itself; the work sits in the handler of the accepting action.
// That handler holds the screen strongly, so it still exists when the user answers.
// `shared_from_this` needs the controller to be owned by a shared pointer.
void PaymentSelectorViewController::exitFromCategoryView(plat::Object*) {
    VEMO_MAIN_THREAD();
    auto alert = AlertController::make(std::string(), kLangCancelPaymentSelectorText(), AlertStyle::alert);
    auto self = std::static_pointer_cast<PaymentSelectorViewController>(shared_from_this());
    alert->addAction(AlertAction::make(kLangAcceptActionText(), AlertActionStyle::default_, [self](AlertAction&) {
        if (auto receiver = self->delegate_.lock()) receiver->didPaymentCanceledInView();
        self->dismiss(true);
    }));
    alert->addAction(AlertAction::make(kLangCancelActionText(), AlertActionStyle::cancel));
    present(alert, true);
}

}  // namespace vemo
