#pragma once
// The payment-method selector screen (nib "PaymentSelectorView" of the SDK bundle): the saved
// cards of the payment description as tiles (hidden area when there is none) and its categories as
// tiles, sorted by name, in rows that follow the device and its orientation; and a cancel button.
//  - A tile tap reports the entry to the delegate; the tile's button tag minus 500 (categories) or
//    600 (saved cards) is the entry's index in the list. A tag outside the current lists (a late
//    tap after the lists were emptied) is ignored.
//  - Cancel asks for confirmation; confirming tells the delegate first, then the screen dismisses
//    itself; declining changes nothing.
//  - Between viewWillAppear and viewWillDisappear every device-orientation notification rebuilds
//    the rows; viewWillDisappear empties both lists.
// Tiles per row: categories 3 on an upright phone, else screen width / 155; saved cards screen
// width / 100; at least one per row on any screen.
// Ownership: the view hierarchy owns views, rows and tiles; outlets are weak; the delegate (the
// selector generator) is weak. Create with std::make_shared. Main thread only; nothing throws out
// of the actions or the notification handler.

#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"
#include "platform/ui/ViewController.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorViewDelegate.h"
#include "sdk/Model/DNA/Category.h"
#include "sdk/Model/DNA/Token.h"

namespace vemo {

class PaymentSelectorViewController : public plat::ui::ViewController {
public:
    // Categories sorted ascending by name; saved cards kept in the given order.
    PaymentSelectorViewController(std::vector<plat::Ref<Category>> categoryList,
                                  std::vector<plat::Ref<Token>> tokenList);
    ~PaymentSelectorViewController() override;
    std::string className() const override { return "PaymentSelectorViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Rebuilds the category rows, then the saved-card rows when there are saved cards.
    void loadPaymentSelectorView();

    // Actions (bound by the nib and the tile buttons).
    void exitFromCategoryView(plat::Object* sender);
    void selectCategory(plat::Object* sender);
    void selectToken(plat::Object* sender);

    static constexpr const char* kPaymentMethodsViewXibName = "PaymentSelectorView";
    const double kCategoryContentViewHeight = 55;
    const int kCategoryContentViewWidth = 155;
    const double kTokenContentViewHeight = 52;
    const int kTokenContentViewWidth = 100;
    const int kMaxHorizontalItemsCount = 3;
    const double kInitialBottomViewHeigth = 90;
    const int kCategoryButtonTag = 500;
    const int kTokenButtonTag = 600;
    // Height of the saved-card area before its rows are added.
    static constexpr double kInitialTokenViewHeight = 50;

    plat::Weak<PaymentSelectorViewDelegate> delegate;
    std::vector<plat::Ref<Category>> categoryList;
    std::vector<plat::Ref<Token>> tokenList;
    plat::ui::DeviceOrientation lastDeviceOrientation;
    int categoryButtonTagReference = -1;
    int tokenButtonTagReference = -1;

    // Outlets (weak, assigned by the nib: PaymentSelectorNib).
    plat::Weak<plat::ui::View> containerView;
    plat::Weak<plat::ui::Button> btnCancelPaymentSelector;
    plat::Weak<plat::ui::View> categoryView;
    plat::Weak<plat::ui::Label> lbOthersPaymentModes;
    plat::Weak<plat::ui::LayoutConstraint> nslcLabelPosition;
    plat::Weak<plat::ui::LayoutConstraint> nslcCategoryViewHeigth;
    plat::Weak<plat::ui::StackView> categoryContainerView;
    plat::Weak<plat::ui::LayoutConstraint> nslcCategoryContainerWidth;
    plat::Weak<plat::ui::LayoutConstraint> nslcCategoryContainerHeigth;
    plat::Weak<plat::ui::View> tokenView;
    plat::Weak<plat::ui::Label> lbPaymentModes;
    plat::Weak<plat::ui::LayoutConstraint> nslcTokenLabelPosition;
    plat::Weak<plat::ui::LayoutConstraint> nslcTokenViewHeigth;
    plat::Weak<plat::ui::StackView> tokenContainerView;
    plat::Weak<plat::ui::LayoutConstraint> nslcTokenContainerWidth;
    plat::Weak<plat::ui::LayoutConstraint> nslcTokenContainerHeigth;

private:
    // What differs between the category area and the saved-card area.
    struct Area;
    Area categoryArea();
    Area tokenArea();

    void loadCategoriesView();
    void loadTokensView();
    void prepareArea(const Area& area);
    void loadRows(const Area& area, int perRow);
    plat::Ref<plat::ui::StackView> loadRow(const Area& area, size_t start, size_t count);
    void addTileButton(plat::ui::View& tile, const Area& area);
    void updateLastDeviceOrientation();
    void applyPreferredFont(plat::ui::Label& label);
};

}  // namespace vemo
