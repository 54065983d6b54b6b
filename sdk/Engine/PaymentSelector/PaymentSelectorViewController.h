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
//    the rows, and so does a layout pass that finds the screen's width changed since they were
//    built (a window resized without turning); viewWillDisappear empties both lists.
// Tiles per row: categories 3 on an upright phone, else screen width / 155; saved cards screen
// width / 100; at least one per row on any screen.
// Ownership: the view hierarchy owns views, rows and tiles; outlets are weak; the delegate (the
// selector generator) is weak. Create with std::make_shared. Main thread only; nothing throws out
// of the actions or the notification handler; every operation, action and lifecycle call checks the
// thread (VEMO_MAIN_THREAD).
// State: private. The nib (PaymentSelectorNib) assigns the outlets; the generator sets the
// delegate; tests read the lists and outlets through tests/support/PaymentSelectorTestAccess.h.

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
    void viewWillLayoutSubviews() override;

    // Rebuilds the category rows, then the saved-card rows when there are saved cards.
    void loadPaymentSelectorView();

    // Actions (bound by the nib and the tile buttons).
    void exitFromCategoryView(plat::Object* sender);
    void selectCategory(plat::Object* sender);
    void selectToken(plat::Object* sender);

    // The screen's delegate (the selector generator), held weakly.
    void setDelegate(plat::Weak<PaymentSelectorViewDelegate> delegate);
    plat::Ref<PaymentSelectorViewDelegate> delegate() const { return delegate_.lock(); }

    static constexpr const char* kPaymentMethodsViewXibName = "PaymentSelectorView";
    static constexpr double kCategoryContentViewHeight = 55;
    static constexpr int kCategoryContentViewWidth = 155;
    static constexpr double kTokenContentViewHeight = 52;
    static constexpr int kTokenContentViewWidth = 100;
    static constexpr int kMaxHorizontalItemsCount = 3;
    // Inset of the rows of tiles from the screen's left edge (and the room kept at its right).
    static constexpr double kRowsInset = 10;
    static constexpr double kInitialBottomViewHeigth = 90;
    static constexpr int kCategoryButtonTag = 500;
    static constexpr int kTokenButtonTag = 600;
    // Height of the saved-card area before its rows are added.
    static constexpr double kInitialTokenViewHeight = 50;

private:
    friend struct PaymentSelectorNib;  // assigns the outlets and binds the cancel button
    friend class PaymentSelectorTestAccess;  // tests/support: the lists and outlets, read-only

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

    plat::Weak<PaymentSelectorViewDelegate> delegate_;
    std::vector<plat::Ref<Category>> categoryList_;
    std::vector<plat::Ref<Token>> tokenList_;
    plat::ui::DeviceOrientation lastDeviceOrientation_;
    int categoryButtonTagReference_ = -1;
    int tokenButtonTagReference_ = -1;
    // The screen width the rows were last built for, and whether the screen shows (between
    // viewWillAppear and viewWillDisappear), when a new width rebuilds them.
    double rowsWidth_ = -1;
    bool showing_ = false;

    // Outlets (weak, assigned by the nib).
    plat::Weak<plat::ui::View> containerView_;
    plat::Weak<plat::ui::Button> btnCancelPaymentSelector_;
    plat::Weak<plat::ui::View> categoryView_;
    plat::Weak<plat::ui::Label> lbOthersPaymentModes_;
    plat::Weak<plat::ui::LayoutConstraint> nslcLabelPosition_;
    plat::Weak<plat::ui::LayoutConstraint> nslcCategoryViewHeigth_;
    plat::Weak<plat::ui::StackView> categoryContainerView_;
    plat::Weak<plat::ui::LayoutConstraint> nslcCategoryContainerWidth_;
    plat::Weak<plat::ui::LayoutConstraint> nslcCategoryContainerHeigth_;
    plat::Weak<plat::ui::View> tokenView_;
    plat::Weak<plat::ui::Label> lbPaymentModes_;
    plat::Weak<plat::ui::LayoutConstraint> nslcTokenLabelPosition_;
    plat::Weak<plat::ui::LayoutConstraint> nslcTokenViewHeigth_;
    plat::Weak<plat::ui::StackView> tokenContainerView_;
    plat::Weak<plat::ui::LayoutConstraint> nslcTokenContainerWidth_;
    plat::Weak<plat::ui::LayoutConstraint> nslcTokenContainerHeigth_;
};

}  // namespace vemo
