// The co-brand list and the two help dialogs, played through the driver on a presented screen.
#include "tests/cardnumber/PanFixture.h"

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "sdk/Engine/PaymentForm/Renderer/CVVRenderer.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/Notifications.h"
#include "sdk/View/CVVHelperView.h"
#include "sdk/View/DropDown/src/DropDownImageCell.h"
#include "sdk/View/DropDown/src/DropDownZQ.h"
#include "sdk/View/HelperView.h"
#include "tests/support/CVVHelperViewTestAccess.h"
#include "tests/support/DropDownZQTestAccess.h"
#include "tests/support/TextFieldRendererTestAccess.h"

namespace vemo::test {
namespace {

// Hands the application the window stored in it, which is null until the fixture's SetUp assigns
// one.
class AppDelegate : public plat::ui::ApplicationDelegate {
public:
    plat::Ref<plat::ui::Window> mainWindow;
    plat::Ref<plat::ui::Window> window() override { return mainWindow; }
};

// Adds a window with a root controller to the card-number fixture, so that views can be placed on
// a screen and dialogs found there. A test first builds its renderer, then calls place, then
// accept.
class CoBrandAndHelp : public PanFixture {
protected:
    // The base SetUp runs first, and the delegate gets its window before the root controller is
    // installed through that same pointer.
    void SetUp() override {
        PanFixture::SetUp();
        plat::ui::Application::shared().setDelegate(appDelegate_);
        appDelegate_->mainWindow = keyWindow();
        root_ = std::make_shared<plat::ui::ViewController>();
        appDelegate_->mainWindow->setRootViewController(root_);
        drain();
    }
    void place(const plat::Ref<plat::ui::View>& view) {
        root_->view()->addSubview(view);
        drain();
    }
    // Typing alone does not finish the entry here; the end of editing is reported to the renderer
    // by a direct call. It needs the renderer and text field that make creates.
    void accept(const std::string& number) {
        driver.type(text(), number);
        renderer_->textFieldDidEndEditing(text());
    }

    std::shared_ptr<AppDelegate> appDelegate_ = std::make_shared<AppDelegate>();
    plat::Ref<plat::ui::ViewController> root_;
};

// Follows one choice from end to end: the button opens the list, a row changes the active card,
// the bound value and the delegate's report, and a tap on the logo reopens the list.
TEST_F(CoBrandAndHelp, TheListOffersTheDetectedBrandsWithTheirLogos) {
    make(PanOptions().withCards({"CB", "VISA"}).withPriority({"VISA", "CB"}));
    place(view_);
    accept("4970100000000006");
    ASSERT_FALSE(inside().btnBrandSelection()->isHidden());

    // Drops the posts made while typing, so the count of one below belongs to the tap.
    notes().clear();
    EXPECT_TRUE(driver.tap(*inside().btnBrandSelection()));
    drain();
    auto list = DropDownZQ::visibleDropDown();
    ASSERT_TRUE(list);
    EXPECT_EQ(list, inside().dropDownBrand());
    // The cards were given as CB, VISA; the rows follow the priority list instead. Row 1 is
    // therefore CB, the row inspected and selected below.
    EXPECT_EQ(list->dataSource(), (Names{"VISA", "CB"}));
    EXPECT_EQ(list->direction(), DropDownZQ::Direction::bottom);
    EXPECT_EQ(list->cellHeight(), 45);
    EXPECT_EQ(list->width(), std::optional<double>(inside().activeCardLogo()->frame().width() + 20));
    EXPECT_EQ(notes().count(NotificationName::DidHideKeyboardRequired), 1u);
    auto cell = parts(*list).tableView().cellForRow({0, 1});
    auto* imageCell = dynamic_cast<DropDownImageCell*>(cell.get());
    ASSERT_TRUE(imageCell);
    ASSERT_TRUE(imageCell->logoImageView());
    EXPECT_EQ(imageCell->logoImageView()->image()->name(), Brand::getImageForCard("CB")->name());

    EXPECT_TRUE(driver.selectRow(parts(*list).tableView(), {0, 1}));
    drain();
    EXPECT_EQ(renderer_->activeCard().brandName, "CB");
    EXPECT_EQ(bound("brand"), "CB");
    EXPECT_EQ(delegate_->reports.back(), std::optional<std::string>("CB"));

    // A tap on the active logo opens the list again with the same rows, nothing selected.
    ASSERT_TRUE(driver.tapView(*inside().activeCardLogo()));
    drain();
    ASSERT_EQ(DropDownZQ::visibleDropDown(), list);
    EXPECT_EQ(list->dataSource(), (Names{"VISA", "CB"}));
    // The choice of CB made before must not remain marked when the list reopens.
    EXPECT_TRUE(list->selectedRowIndices().empty());
}

// The list can outlive its field, so its callbacks must cope with a renderer that has been
// destroyed.
TEST_F(CoBrandAndHelp, ListCallbacksDoNothingOnceTheFieldIsGone) {
    make(PanOptions().withCards({"CB", "VISA"}).withPriority({"VISA", "CB"}));
    place(view_);
    accept("4970100000000006");
    // This strong reference keeps the list and its callbacks alive after the renderer and the view
    // are released.
    auto list = inside().dropDownBrand();
    ASSERT_TRUE(list);
    notes().clear();  // the recorded posts hold the field
    plat::Weak<PANRenderer> weak = renderer_;
    renderer_.reset();
    view_->removeFromSuperview();
    view_.reset();
    // Shows that neither the callbacks nor anything else still owns the renderer. If something
    // did, the calls below would run against a live field and prove nothing.
    ASSERT_TRUE(weak.expired());
    // With a live field, choosing CB would bind "CB", as the first test shows. The bound brand
    // staying VISA means the call had no effect.
    list->selectionAction()(1, "CB");
    list->willShowAction()();
    EXPECT_EQ(bound("brand"), "VISA");
}

// A single detected brand offers no choice even though it is ranked, so the button, the help
// button and the logo's tap recogniser must all decline and no list may appear.
TEST_F(CoBrandAndHelp, ControlsAreDeadWhileTheChoiceIsOff) {
    make(PanOptions().withCards({"VISA"}).withPriority({"VISA"}));
    place(view_);
    accept("4111111111111111");
    EXPECT_FALSE(driver.tap(*inside().btnBrandSelection()));
    EXPECT_FALSE(driver.tap(*inside().btnHelp()));
    EXPECT_FALSE(inside().tapGestureRecognizer()->fire());
    EXPECT_FALSE(DropDownZQ::visibleDropDown());
}

// Rotation must start the closing of an open dialog. The cast results are asserted first because
// each is dereferenced afterwards.
TEST_F(CoBrandAndHelp, BrandHelpShowsItsTextAndClosesOnRotation) {
    make(PanOptions().withCards({"CB", "VISA"}).withPriority({"VISA", "CB"}));
    place(view_);
    accept("4970100000000006");
    notes().clear();
    ASSERT_TRUE(driver.tap(*inside().btnHelpExtension()));
    EXPECT_EQ(notes().count(NotificationName::DidHideKeyboardRequired), 1u);
    auto* dialog = driver.findAs<HelperView>("brandChoixHelperViewId");
    ASSERT_TRUE(dialog);
    auto* label = dynamic_cast<plat::ui::Label*>(dialog->contentView()->subviews().front().get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), kLangBrandSelectionHelperText());
    EXPECT_EQ(label->numberOfLines(), 0);
    driver.rotate(plat::ui::DeviceOrientation::landscapeLeft);
    EXPECT_TRUE(dialog->isClosing());
}

// Builds a security-code renderer by hand instead of using make, so accept has no part here. The
// card name is set before the view is created, and the dialog must show the Amex text for it.
TEST_F(CoBrandAndHelp, SecurityCodeHelpFollowsTheCardAndGivesTheFocusBack) {
    auto field = std::make_shared<Field>();
    field->fieldName = "securityCode";
    field->type = FieldType::CVV;
    auto cvv = CVVRenderer::make(field, std::make_shared<Binder>(payment_, "securityCode"), 302);
    cvv->setCurrentCardName("amex");
    auto view = cvv->getView();
    place(view);
    cvv->connectEditing();
    // Relies on the button being the second subview; a different order makes the cast yield null
    // and the assertion stop the test.
    auto* button = dynamic_cast<plat::ui::Button*>(view->subviews()[1].get());
    ASSERT_TRUE(button);
    notes().clear();
    ASSERT_TRUE(driver.tap(*button));
    EXPECT_EQ(notes().count(NotificationName::DidHideKeyboardRequired), 1u);
    auto* dialog = driver.findAs<HelperView>("cvvHelperViewId");
    ASSERT_TRUE(dialog);
    auto* content = dynamic_cast<CVVHelperView*>(dialog->contentView()->subviews().front().get());
    ASSERT_TRUE(content);
    EXPECT_EQ(parts(*content).lbHelpMessage()->text(), kLangCVVHelperAmexText());
    ASSERT_TRUE(dialog->btnClose());
    ASSERT_TRUE(driver.tap(*dialog->btnClose()));
    // Opening the help asks for the keyboard to be hidden; closing it must make the text field
    // first responder again, so typing can go on.
    EXPECT_TRUE(parts(*cvv).txtElement()->isFirstResponder());
}

}  // namespace
}  // namespace vemo::test
