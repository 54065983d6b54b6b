#pragma once
// The test-mode screen on which the user picks a test card (nib "TestCardForm"): a header, an
// indication and a close button; the test brands as logo tiles in centred rows of
// (screen width - 20) / 75 tiles (at least one); once a brand is chosen, a table of its test cards
// with their localized description and outcome image. Choosing a row hands the card to the
// delegate once, then the screen dismisses itself; the close button dismisses it with no report.
//  - A tile's button tag is 500 plus its brand's position in the brand list; a brand whose logo
//    is the default card image gets no tile but keeps its position.
//  - Every device-orientation notification between viewWillAppear and viewWillDisappear rebuilds
//    the rows; the chosen brand stays chosen. viewWillDisappear empties the brand list.
//  - A tap whose tag names no brand of the current list, or a row outside the chosen brand's
//    cards, changes nothing (the row still dismisses the screen).
// The presenter calls `setDelegate` and `setTestBrandList` before presenting it full screen and
// does not change the list while tiles built from it are shown. The outlets are assigned by the
// nib (TestCardFormNib); the state is private (tests read it through their own access).
// Ownership: views, rows and tiles belong to the view hierarchy; outlets and the delegate are weak;
// the brands are shared with the test-card file manager and never changed here.
// Create with std::make_shared. Main thread only; nothing throws out of the actions.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "sdk/Engine/TestCardForm/TestCardFormDelegate.h"
#include "sdk/Model/TestCard/TestBrand.h"

namespace vemo {

class TestCardFormViewController : public plat::ui::ViewController,
                                   public plat::ui::TableViewDataSource,
                                   public plat::ui::TableViewDelegate {
public:
    TestCardFormViewController();
    ~TestCardFormViewController() override;
    std::string className() const override { return "TestCardFormViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // Actions (bound by the nib and the brand tiles).
    void selectBrand(plat::Object* sender);
    void exitFromTestCardForm(plat::Object* sender);

    // The table of the chosen brand's cards.
    int numberOfRows(plat::ui::TableView& table, int section) override;
    plat::Ref<plat::ui::TableViewCell> cellForRow(plat::ui::TableView& table, plat::ui::IndexPath indexPath) override;
    void didSelectRow(plat::ui::TableView& table, plat::ui::IndexPath indexPath) override;

    // Tiles per row for a screen `width` points wide: (width - 20) / 75, at least 1.
    static int tilesPerRow(double width);

    // Who is handed the chosen card (weak).
    void setDelegate(plat::Weak<TestCardFormDelegate> delegate);
    // The brands offered, in the test-card file's order.
    void setTestBrandList(std::vector<plat::Ref<TestBrand>> brands);

    static constexpr int kCardLogoSize = 70;
    static constexpr int kBrandButtonTag = 500;
    static constexpr const char* kCellIdentifier = "TestCardIdentifier";

private:
    friend struct TestCardFormNib;  // assigns the outlets and binds the close button
    friend class TestCardFormTestAccess;  // tests/support: the list, choice and outlets, read-only

    void loadBrands();
    plat::Ref<plat::ui::StackView> loadHorizontalView(const std::vector<plat::Ref<TestBrand>>& brands);
    void appendRow(plat::ui::StackView& area, const plat::Ref<plat::ui::StackView>& row);
    plat::ui::Button* buttonWithTag(int tag) const;
    static void drawBorder(plat::ui::Button& button);
    static void deleteBorder(plat::ui::Button& button);

    std::vector<plat::Ref<TestBrand>> testBrandList_;
    plat::Weak<TestCardFormDelegate> delegate_;

    // Outlets (weak).
    plat::Weak<plat::ui::Label> lbHeader_;
    plat::Weak<plat::ui::Button> btnClose_;
    plat::Weak<plat::ui::Label> lbCardSelectionIndication_;
    plat::Weak<plat::ui::StackView> viewLogoCards_;
    plat::Weak<plat::ui::TableView> tbOptions_;
    plat::Weak<plat::ui::View> separatorView_;

    plat::Ref<plat::ui::ConstraintHandle> cardLogoViewBottomConstraint_;
    int brandButtonTagReference_ = -1;
    std::optional<int> lastSelectedButtonTag_;
    plat::Ref<TestBrand> selectedBrand_;
};

}  // namespace vemo
