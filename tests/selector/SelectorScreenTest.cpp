// The payment-method selector: its generator, the screen's texts and choices, and the tile rows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SelectorFixture.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorGenerator.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Model/DNA/DNA.h"
#include "sdk/Model/DNA/Field.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/View/CategoryContentView.h"
#include "sdk/View/TokenContentView.h"
#include "tests/support/MainThreadViolations.h"
#include "tests/support/PaymentSelectorTestAccess.h"

namespace vemo::test {
namespace {

using plat::Ref;
using namespace plat::ui;

// The app id is the same for all, so the tests tell categories apart by name or by object.
Ref<Category> category(const std::string& name) { return std::make_shared<Category>(name, CategoryAppId::card); }

// The card number travels as one of the card's fields, found by kFieldPanKey, so a token without
// that field would have no number to show.
Ref<Token> token(const std::string& id, const std::string& pan, const std::string& brand = "VISA") {
    auto field = std::make_shared<Field>();
    field->fieldName = DNAParserConstant::kFieldPanKey;
    field->value = pan;
    return std::make_shared<Token>(id, std::make_shared<Card>(brand, std::vector<Ref<Field>>{field}));
}

// Names repeat after five: with a count of 6, items 0 and 5 are both creditCards. Tests that use
// longer lists therefore have to look tiles up by tag, not by name.
std::vector<Ref<Category>> categories(size_t count) {
    std::vector<Ref<Category>> list;
    const std::vector<std::string> names = {"creditCards", "debitCards", "debitCreditCards", "giftCards", "mealCards"};
    for (size_t i = 0; i < count; ++i) list.push_back(category(names[i % names.size()]));
    return list;
}

// The index is appended to a 15-digit stem, so numbers have the usual 16 digits for up to ten
// tokens; an eleventh would get 17.
std::vector<Ref<Token>> tokens(size_t count) {
    std::vector<Ref<Token>> list;
    for (size_t i = 0; i < count; ++i)
        list.push_back(token("tok" + std::to_string(i), "497010000000000" + std::to_string(i)));
    return list;
}

// Records what reaches the engine handler's side.
class RecordingSelectorDelegate : public PaymentSelectorDelegate {
public:
    // Keeps the reference it was handed, so a test can compare object identity and not just names.
    void didCategorySelected(const Ref<Category>& c) override { chosenCategories.push_back(c); }
    void didPaymentCanceled() override {
        ++cancellations;
        // Runs inside the callback, which lets a test look at the screen at the very moment of the
        // cancellation. Calling an empty std::function throws, hence the check.
        if (onCancel) onCancel();
    }
    void didTokenSelected(const Ref<Token>& t) override { chosenTokens.push_back(t); }
    std::vector<Ref<Category>> chosenCategories;
    std::vector<Ref<Token>> chosenTokens;
    int cancellations = 0;
    std::function<void()> onCancel;
};

// Wires the whole path for a choice: a tap on the screen goes to its delegate, the generator,
// which passes it on to the recording receiver.
class SelectorScreenTest : public SelectorFixture {
protected:
    // Builds the DNA, the generator and the screen, then presents it, so the rows exist on return.
    // Screen width, idiom and orientation must be set beforehand. A second call replaces the
    // generator held here, and the root has to be free again, so dismiss the first screen and
    // drain before calling it twice.
    Ref<PaymentSelectorViewController> show(std::vector<Ref<Category>> cats, std::vector<Ref<Token>> toks) {
        auto dna = std::make_shared<DNA>();
        dna->setCategoryList(std::move(cats));
        dna->setTokenList(std::move(toks));
        generator = std::make_shared<PaymentSelectorGenerator>(dna);
        generator->setDelegate(receiver);
        // The cast is unchecked: it relies on generate() building a PaymentSelectorViewController.
        auto screen = std::static_pointer_cast<PaymentSelectorViewController>(generator->generate());
        present(screen, ModalPresentationStyle::overCurrentContext);
        return screen;
    }
    // Category buttons are tagged from 500 and saved cards from 600, so 502 is the third category
    // and 601 the second card. The result is null when there is no such tag, which tests also use
    // to show that a tile is absent.
    Button* button(PaymentSelectorViewController& screen, int tag) {
        return kindOf<Button>(screen.view()->viewWithTag(tag));
    }

    // GoogleTest builds a new fixture object for each test, so the recorded lists start empty.
    std::shared_ptr<RecordingSelectorDelegate> receiver = std::make_shared<RecordingSelectorDelegate>();
    Ref<PaymentSelectorGenerator> generator;
};

TEST_F(SelectorScreenTest, CategoriesAreOfferedByNameAndATapReportsTheSameObject) {
    // Given second but expected on the first tile: by name creditCards comes before debitCards,
    // and that before debitCreditCards. Tag 500 therefore belongs to this object, which shows that
    // tags follow the sorted order and not the order given.
    auto credit = category("creditCards");
    auto screen = show({category("debitCreditCards"), credit, category("debitCards")}, {});
    EXPECT_EQ(screen->view()->accessibilityIdentifier(), "paymentSelectorViewId");
    ASSERT_NE(button(*screen, 500), nullptr);
    EXPECT_TRUE(driver.tap(*button(*screen, 500)));
    ASSERT_EQ(receiver->chosenCategories.size(), 1u);
    EXPECT_EQ(receiver->chosenCategories[0], credit);  // the very object, not a copy
    // The screen stays until the engine handler dismisses it.
    EXPECT_EQ(root->presentedViewController(), screen.get());
    // The tile carries its category name as identifier.
    EXPECT_NE(driver.find("debitCreditCards"), nullptr);
}

TEST_F(SelectorScreenTest, TextsAndTheSavedCardAreaFollowTheSavedCards) {
    auto without = show(categories(3), {});
    EXPECT_TRUE(parts(*without).tokenView()->isHidden());
    EXPECT_EQ(parts(*without).lbPaymentModes(), nullptr);  // taken out of the hierarchy
    EXPECT_EQ(parts(*without).nslcTokenViewHeigth()->constant, 0);
    EXPECT_EQ(*parts(*without).lbOthersPaymentModes()->text(), kLangPaymentMethodsText());
    // The root can present the second screen only once the first is gone, and the drain lets the
    // dismissal finish.
    root->dismiss(false);
    env->drain();

    auto first = token("first", "4970100000000003");
    auto with = show(categories(3), {first, token("second", "5100000000000008", "MASTERCARD")});
    EXPECT_FALSE(parts(*with).tokenView()->isHidden());
    EXPECT_EQ(*parts(*with).lbOthersPaymentModes()->text(), kLangPaymentOtherMethodsText());
    EXPECT_EQ(*parts(*with).lbPaymentModes()->text(), kLangPaymentMethodsText());
    // Tag 600 is the first saved card, so the object reported must be the first token of the list.
    EXPECT_TRUE(driver.tap(*button(*with, 600)));
    ASSERT_EQ(receiver->chosenTokens.size(), 1u);
    EXPECT_EQ(receiver->chosenTokens[0], first);
}

TEST_F(SelectorScreenTest, CancelAsksFirstAndTellsTheDelegateBeforeDismissing) {
    auto screen = show(categories(2), {});
    auto cancel = parts(*screen).btnCancelPaymentSelector();
    ASSERT_NE(cancel, nullptr);

    EXPECT_TRUE(driver.tap(*cancel));
    auto* alert = dynamic_cast<AlertController*>(driver.topViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(*alert->message(), kLangCancelPaymentSelectorText());
    // The alert's own cancel action means staying: nothing is reported and the selector is still
    // presented, so the same button can be tapped again below.
    EXPECT_TRUE(driver.tapAlertAction(kLangCancelActionText()));
    env->drain();
    EXPECT_EQ(receiver->cancellations, 0);
    EXPECT_EQ(root->presentedViewController(), screen.get());

    bool presentedWhenTold = false;
    // The order can only be seen from inside the callback, since after the drain the screen is
    // gone either way. The lambda holds references to locals, so it must not run after this test
    // returns.
    receiver->onCancel = [&] { presentedWhenTold = root->presentedViewController() == screen.get(); };
    EXPECT_TRUE(driver.tap(*cancel));
    EXPECT_TRUE(driver.tapAlertAction(kLangAcceptActionText()));
    env->drain();
    EXPECT_EQ(receiver->cancellations, 1);
    EXPECT_TRUE(presentedWhenTold);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(SelectorScreenTest, LateTapsAndGoneReceiversAreDropped) {
    auto screen = show(categories(3), tokens(2));
    // References are taken while the tiles are in place, so both buttons stay alive whatever the
    // screen does to its rows. Their tags point to items 2 and 1 of lists that are about to be
    // emptied, so an unchecked lookup would run past the end.
    Ref<Button> categoryButton = std::static_pointer_cast<Button>(button(*screen, 502)->ref());
    Ref<Button> tokenButton = std::static_pointer_cast<Button>(button(*screen, 601)->ref());
    screen->viewWillDisappear(false);  // the lists are emptied as the screen starts to go
    EXPECT_TRUE(parts(*screen).categoryList().empty());
    categoryButton->sendActions(kTouchUpInside);
    tokenButton->sendActions(kTouchUpInside);
    // The sender is a view controller, which has no tile tag to read, so the call must be ignored.
    screen->selectCategory(screen.get());  // not a button
    EXPECT_TRUE(receiver->chosenCategories.empty());
    EXPECT_TRUE(receiver->chosenTokens.empty());

    // Once the engine handler is gone, a choice reaches nobody.
    root->dismiss(false);
    env->drain();
    auto again = show(categories(1), {});
    // Drops the fixture's reference to the receiver. Nothing is left to record the choice, so the
    // test can only check that the tap is delivered and does no harm.
    receiver.reset();
    EXPECT_TRUE(driver.tap(*button(*again, 500)));
}

TEST_F(SelectorScreenTest, EachGenerateBuildsANewScreenReportingToTheSameGenerator) {
    auto dna = std::make_shared<DNA>();
    dna->setCategoryList(categories(2));
    auto gen = std::make_shared<PaymentSelectorGenerator>(dna);
    gen->setDelegate(receiver);
    // Nothing is presented here, so the screens are seen just as generate() leaves them.
    auto first = gen->generate();
    auto second = gen->generate();
    EXPECT_NE(first, second);
    EXPECT_EQ(gen->paymentSelectorView(), second);
    // The older screen still reports to the generator, although paymentSelectorView() has moved on
    // to the newer one.
    EXPECT_EQ(std::static_pointer_cast<PaymentSelectorViewController>(first)->delegate(), gen);
    // generate() must not touch the view, since asking a view controller for its view loads it.
    EXPECT_FALSE(second->isViewLoaded());
}

// --- rows -------------------------------------------------------------------------------------

struct RowCase {
    // Also becomes the suffix of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    double width;
    UserInterfaceIdiom idiom;
    DeviceOrientation orientation;
    size_t categoryCount;
    size_t tokenCount;
    // Expected: category container width/height, category area height, label position, tags of
    // the first and last category button; saved-card container width/height and area height.
    double categoryWidth, categoryHeight, categoryArea, labelPosition;
    int rowsOfCategories;
    // Compared only when the case has saved cards; the other cases fill these with zeros.
    double tokenWidth, tokenHeight, tokenArea;
    int rowsOfTokens;
};

// A case prints as its name, so the listed tests keep their names from one run to the next (the
// struct's bytes hold the name's address).
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

// SelectorScreenTest already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class SelectorRowsTest : public SelectorScreenTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(SelectorRowsTest, AreasAreSizedFromTheirRows) {
    const auto& c = GetParam();
    // Width, idiom and orientation come before show(), because the constraints are read straight
    // after it with no further layout pass.
    setScreenWidth(c.width);
    Device::current().setUserInterfaceIdiom(c.idiom);
    Device::current().setOrientation(c.orientation);
    auto screen = show(categories(c.categoryCount), tokens(c.tokenCount));
    EXPECT_EQ(parts(*screen).nslcCategoryContainerWidth()->constant, c.categoryWidth);
    EXPECT_EQ(parts(*screen).nslcCategoryContainerHeigth()->constant, c.categoryHeight);
    EXPECT_EQ(parts(*screen).nslcCategoryViewHeigth()->constant, c.categoryArea);
    EXPECT_EQ(parts(*screen).nslcLabelPosition()->constant, c.labelPosition);
    EXPECT_EQ(parts(*screen).categoryContainerView()->arrangedSubviews().size(), size_t(c.rowsOfCategories));
    if (c.tokenCount > 0) {
        EXPECT_EQ(parts(*screen).nslcTokenContainerWidth()->constant, c.tokenWidth);
        EXPECT_EQ(parts(*screen).nslcTokenContainerHeigth()->constant, c.tokenHeight);
        EXPECT_EQ(parts(*screen).nslcTokenViewHeigth()->constant, c.tokenArea);
        EXPECT_EQ(parts(*screen).tokenContainerView()->arrangedSubviews().size(), size_t(c.rowsOfTokens));
    }
    // Tags run over all rows in list order.
    for (size_t i = 0; i < c.categoryCount; ++i) EXPECT_NE(button(*screen, 500 + int(i)), nullptr) << i;
    for (size_t i = 0; i < c.tokenCount; ++i) EXPECT_NE(button(*screen, 600 + int(i)), nullptr) << i;
}

constexpr auto phone = UserInterfaceIdiom::phone;
constexpr auto pad = UserInterfaceIdiom::pad;
constexpr auto upright = DeviceOrientation::portrait;

// A category tile counts 155 by 55 and a saved card 100 by 52. Three categories give 3 * 155 =
// 465, and six in landscape give 5 * 155 = 775 in two rows, 110 high. The areas add a fixed part:
// 90 for categories (110 + 90 = 200) and 50 for cards (104 + 50 = 154). Two categories on a phone
// take the screen's width less 20 instead: 355 of 375, 792 of 812. With no width at all, the
// tablet still gets one tile per row.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SelectorRowsTest,
    ::testing::Values(
        // name, width, idiom, orientation, categories, tokens, cat w/h/area/label, cat rows, tok w/h/area, tok rows
        RowCase{"phone3", 375, phone, upright, 3, 0, 465, 55, 145, 10, 1, 0, 0, 0, 0},
        RowCase{"fourSavedCards", 375, phone, upright, 3, 4, 465, 55, 145, 10, 1, 300, 104, 154, 2},
        RowCase{"twoCategoriesWidenAsFarAsThePhoneHolds", 375, phone, upright, 2, 2, 355, 55, 145, 10, 1, 200, 52, 102,
                1},
        RowCase{"noCategory", 375, phone, upright, 0, 1, 155, 0, 90, 10, 0, 100, 52, 102, 1},
        RowCase{"landscapeLeft", 812, phone, DeviceOrientation::landscapeLeft, 2, 0, 792, 55, 145, 40, 1, 0, 0, 0, 0},
        RowCase{"landscapeRight", 812, phone, DeviceOrientation::landscapeRight, 6, 0, 775, 110, 200, 10, 2, 0, 0, 0,
                0},
        RowCase{"tablet", 768, pad, upright, 5, 8, 620, 110, 200, 10, 2, 700, 104, 154, 2},
        RowCase{"zeroWidthPad", 0, pad, upright, 2, 2, 155, 110, 200, 10, 2, 100, 104, 154, 2}),
    [](const ::testing::TestParamInfo<RowCase>& row) { return std::string(row.param.name); });

TEST_F(SelectorScreenTest, RotationRebuildsTheRowsAndFaceUpKeepsTheLastOrientation) {
    setScreenWidth(812);
    Device::current().setOrientation(DeviceOrientation::landscapeLeft);
    auto screen = show(categories(2), {});
    EXPECT_EQ(parts(*screen).nslcCategoryContainerWidth()->constant, 792);

    // Face up: rebuilt as in landscape-left.
    driver.rotate(DeviceOrientation::faceUp);
    // Face up does not tell which way the screen is turned, so it must not replace the stored
    // orientation.
    EXPECT_EQ(parts(*screen).lastDeviceOrientation(), DeviceOrientation::landscapeLeft);
    EXPECT_EQ(parts(*screen).nslcLabelPosition()->constant, 40);

    // Upright again: three per row, and the container narrows to what the screen holds (its
    // two tiles centred in it stay on the screen).
    setScreenWidth(375);
    // The new width is set first, because the rotation rebuilds the rows from the width it finds.
    driver.rotate(DeviceOrientation::portrait);
    EXPECT_EQ(parts(*screen).nslcLabelPosition()->constant, 10);
    EXPECT_EQ(parts(*screen).nslcCategoryContainerWidth()->constant, 355);
    EXPECT_EQ(parts(*screen).categoryContainerView()->arrangedSubviews().size(), 1u);
    EXPECT_NE(button(*screen, 501), nullptr);
    // Two categories use tags 500 and 501 only, so a button at 502 would be a stray tile after the
    // rebuild.
    EXPECT_EQ(button(*screen, 502), nullptr);

    // After the screen starts to disappear, rotations no longer rebuild.
    screen->viewWillDisappear(false);
    driver.rotate(DeviceOrientation::landscapeLeft);
    // A rebuild in landscape-left would have put 40 here, as at the start of the test.
    EXPECT_EQ(parts(*screen).nslcLabelPosition()->constant, 10);
}

// The screen, its generator and its tiles check that they are called on the main thread: an entry
// point called from another thread reaches the violation handler with its own name first.
TEST_F(SelectorScreenTest, EntryPointsCalledOffTheMainThreadAreReported) {
    auto screen = show(categories(1), tokens(1));
    // Both tiles stand outside the screen, so configure can be called on them directly.
    auto categoryTile = CategoryContentView::make({0, 0, 155, 55});
    auto tokenTile = TokenContentView::make({0, 0, 100, 52});
    struct Case {
        const char* entry;  // in the name handed to the handler
        std::function<void()> call;
    };
    // The lambdas capture by reference and run while this test's locals are alive. The null
    // senders are enough, since what counts is the thread the call comes from and not a choice
    // being made.
    const std::vector<Case> cases{
        {"PaymentSelectorViewController::loadPaymentSelectorView", [&] { screen->loadPaymentSelectorView(); }},
        {"PaymentSelectorViewController::selectCategory", [&] { screen->selectCategory(nullptr); }},
        {"PaymentSelectorViewController::selectToken", [&] { screen->selectToken(nullptr); }},
        {"PaymentSelectorViewController::setDelegate", [&] { screen->setDelegate(generator); }},
        {"PaymentSelectorGenerator::setDelegate", [&] { generator->setDelegate(receiver); }},
        {"PaymentSelectorGenerator::didTokenSelectedInView",
         [&] { generator->didTokenSelectedInView(token("tok9", "4970100000000009")); }},
        {"CategoryContentView::configure", [&] { categoryTile->configure("creditCards"); }},
        {"TokenContentView::configure", [&] { tokenTile->configure("4970100000000003", "VISA"); }},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so that the first name read below belongs to this entry
        // point.
        MainThreadViolations violations;
        c.call();  // on the main thread: nothing to report
        EXPECT_TRUE(violations.names.empty()) << c.entry;
        MainThreadViolations::offTheMainThread(c.call);
#ifdef NDEBUG
        // With NDEBUG defined the thread checks are expected to stay silent, so the same call must
        // report nothing.
        EXPECT_TRUE(violations.names.empty()) << c.entry;
#else
        // Has to be an ASSERT: front() on an empty list is undefined, so the test must stop here
        // if nothing was reported.
        ASSERT_FALSE(violations.names.empty()) << c.entry;
        EXPECT_NE(violations.names.front().find(c.entry), std::string::npos) << violations.names.front();
#endif
    }
}

// A window resized without turning: the next layout pass builds the rows again for the new width
// (four saved cards a row at 414 points, three at 320), and none once the screen starts to leave.
TEST_F(SelectorScreenTest, ALayoutAtANewScreenWidthRebuildsTheRows) {
    // Four cards of 100 need 400, which fits in 414, so they share one row.
    setScreenWidth(414);
    auto screen = show(categories(2), tokens(4));
    ASSERT_EQ(parts(*screen).tokenContainerView()->arrangedSubviews().size(), 1u);
    EXPECT_EQ(parts(*screen).nslcTokenContainerWidth()->constant, 400);

    setScreenWidth(320);
    // The new bounds alone are not relied on: the view is marked for layout and the queue is run,
    // and that pass is where the rows are rebuilt.
    screen->view()->setNeedsLayout();
    drain();
    EXPECT_EQ(parts(*screen).tokenContainerView()->arrangedSubviews().size(), 2u);
    EXPECT_EQ(parts(*screen).nslcTokenContainerWidth()->constant, 300);
    // Two rows of 52 plus the fixed 50.
    EXPECT_EQ(parts(*screen).nslcTokenViewHeigth()->constant, 154);
    EXPECT_EQ(parts(*screen).categoryContainerView()->arrangedSubviews().size(), 1u);
    EXPECT_NE(button(*screen, 603), nullptr) << "every saved card keeps its tile";

    screen->viewWillDisappear(false);
    setScreenWidth(414);
    screen->view()->setNeedsLayout();
    drain();
    // At 414 a rebuild would bring the cards back to a single row, so two rows show that the
    // layout pass left them alone.
    EXPECT_EQ(parts(*screen).tokenContainerView()->arrangedSubviews().size(), 2u);
    EXPECT_NE(button(*screen, 603), nullptr);
}

}  // namespace
}  // namespace vemo::test
