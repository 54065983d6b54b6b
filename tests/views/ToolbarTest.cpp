/*
 * Checks the helpers that equip text fields and views: the Close/Done bar above the keyboard, the
 * filter on the edit menu, and the shadow drawn around a view. The bar test taps real bar items
 * and watches the notification they post, including whether the field still has focus at that
 * moment. The menu test compares differently marked fields with a table of allowed actions. The
 * shadow test reads the layer's values back after a resize and after hiding the view.
 */
#include "sdk/Util/UITextFieldExtension.h"
#include "sdk/Util/ViewUtil.h"

#include "platform/testing/NotificationRecorder.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/Toolbar.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/Notifications.h"
#include "tests/views/ViewsFixture.h"

namespace vemo::viewstest {
namespace {

using plat::ui::EditAction;

class ToolbarTest : public ViewsTest {};

// Order matters: the post must reach the form while the field still has the keyboard.
TEST_F(ToolbarTest, DoneAndClosePostTheirFlagThenResign) {
    auto window = keyWindow();
    auto field = plat::ui::ErrorTextField::make({0, 0, 200, 40});
    window->addSubview(field);
    addDoneCancelToolbar(field);
    auto* bar = dynamic_cast<plat::ui::Toolbar*>(field->inputAccessoryView().get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->frame().width(), plat::ui::Screen::main().bounds().width());
    // Asserted, not just expected, because the lines below index items 0 to 2.
    ASSERT_EQ(bar->items().size(), 3u);
    EXPECT_EQ(bar->items()[0]->title(), kLangClose());
    EXPECT_TRUE(bar->items()[1]->isFlexibleSpace());
    EXPECT_EQ(bar->items()[2]->title(), kLangDone());

    struct Case {
        size_t item;
        bool expected;
    };
    // Item 2 is Done and must post true; item 0 is Close and must post false. Item 1 is only the
    // space between them.
    for (const Case& c : {Case{2, true}, Case{0, false}}) {
        // Each tap makes the field resign, so every pass has to take the focus again.
        ASSERT_TRUE(field->becomeFirstResponder());
        // The starting values are ones the checks below reject: if no notification arrives, both
        // optionals stay empty and carriesField stays true, so the pass fails.
        std::optional<bool> stillEditingWhenPosted;
        std::optional<bool> flag;
        bool carriesField = true;
        plat::NotificationCenter::defaultCenter().addObserver(
            this, {}, NotificationName::DidChangeAutoFocusCapabilityRequired, nullptr,
            [&](const plat::Notification& n) {
                // Sampled inside the callback, because the field has already resigned by the time
                // the tap returns.
                stillEditingWhenPosted = field->isFirstResponder();
                flag = readIsAutoFocusEnabled(n);
                carriesField = readActiveField(n) != nullptr;
                EXPECT_EQ(n.object, field) << "the field is the sender";
            });
        EXPECT_TRUE(driver.tapBarButton(*bar->items()[c.item]));
        // The lambda holds references to this pass's locals, so it must be removed before they go
        // out of scope; otherwise the next pass's post would write to dead variables.
        plat::NotificationCenter::defaultCenter().removeObserver(this);
        EXPECT_EQ(flag, c.expected);
        EXPECT_EQ(stillEditingWhenPosted, true);
        EXPECT_FALSE(carriesField);
        EXPECT_FALSE(field->isFirstResponder()) << "resigned after posting";
    }

    addDoneCancelToolbar(field);
    EXPECT_NE(field->inputAccessoryView().get(), bar) << "a second call replaces the bar";
}

class FakeExpiryKeyboard : public plat::ui::View {
public:
    // The class name is all that sets this view apart from a plain one, and it is enough for the
    // expiry row below to lose everything but paste.
    std::string className() const override { return kExpiryDateKeyboardClassName; }
};

TEST_F(ToolbarTest, EditMenuFilterTable) {
    auto library = plat::ui::ErrorTextField::make();
    addDoneCancelToolbar(library);
    auto secure = plat::ui::ErrorTextField::make();
    addDoneCancelToolbar(secure);
    // The secure flag, the marks and the input view are all set after the toolbar is added, so the
    // table holds only if the filter looks at the field's state when asked, not when the toolbar
    // was attached.
    secure->setSecureTextEntry(true);
    auto cardNumber = plat::ui::ErrorTextField::make();
    addDoneCancelToolbar(cardNumber);
    markAsCardNumberField(cardNumber);
    auto sensitive = plat::ui::ErrorTextField::make();  // a value the payment description calls sensitive
    addDoneCancelToolbar(sensitive);
    markAsSensitiveField(sensitive);
    auto expiry = plat::ui::ErrorTextField::make();
    addDoneCancelToolbar(expiry);
    expiry->setInputView(std::make_shared<FakeExpiryKeyboard>());
    auto host = plat::ui::TextField::make();  // the host application's own field

    // Text without a selection: the platform itself would refuse cut and copy here, so the host
    // row shows that its own answer is kept, and the library rows show the filter's.
    for (auto& f : {library, secure, cardNumber, sensitive, expiry}) f->setText("4970 1000");
    host->setText("4970 1000");

    const EditAction actions[] = {EditAction::select, EditAction::selectAll, EditAction::cut,   EditAction::copy,
                                  EditAction::paste,  EditAction::delete_,   EditAction::share, EditAction::lookUp};
    struct Row {
        const char* name;
        plat::ui::TextField* field;
        std::vector<bool> allowed;  // in the order of `actions`
    };
    // Position picks the action: index 2 is cut, so the library field allows it and the secure
    // field does not, while index 4, paste, is true in every row.
    const Row rows[] = {
        {"library field", library.get(), {true, true, true, true, true, false, false, false}},
        {"secure field", secure.get(), {true, true, false, false, true, false, false, false}},
        {"card-number field", cardNumber.get(), {true, true, false, false, true, false, false, false}},
        {"sensitive field", sensitive.get(), {true, true, false, false, true, false, false, false}},
        {"expiry picker", expiry.get(), {false, false, false, false, true, false, false, false}},
        {"host field", host.get(), {true, true, false, false, true, false, false, false}},
    };
    for (const Row& row : rows)
        for (size_t i = 0; i < std::size(actions); ++i)
            EXPECT_EQ(row.field->canPerformAction(actions[i], nullptr), row.allowed[i])
                << row.name << ", action " << int(actions[i]);

    // The host row has the same values as the secure row, so the table alone cannot show whose
    // answer it was; this asks the filter directly.
    EXPECT_FALSE(libraryCanPerformAction(*host, EditAction::copy)) << "no opinion on a host field";
    EXPECT_TRUE(isCardNumberField(*cardNumber));
    EXPECT_FALSE(isCardNumberField(*library));
    EXPECT_TRUE(isLibraryField(*sensitive));
    markAsCardNumberField(sensitive);
    EXPECT_TRUE(isCardNumberField(*sensitive)) << "the card number's mark wins";
    EXPECT_FALSE(isLibraryField(*host));
}

TEST_F(ToolbarTest, ShadowValuesAndHiddenView) {
    auto box = plat::ui::View::make({0, 0, 100, 40});
    ViewUtil::createShadowForView(box.get());
    // Held by reference, so the checks after each later call see the layer's current values.
    const auto& layer = box->layer();
    EXPECT_EQ(layer.cornerRadius, 5);
    EXPECT_EQ(layer.shadowColor, plat::ui::Color::black());
    EXPECT_FLOAT_EQ(layer.shadowOpacity, 0.5f);
    EXPECT_EQ(layer.shadowOffset.width, 0);
    EXPECT_EQ(layer.shadowOffset.height, 0);
    EXPECT_EQ(layer.shadowRadius, 5);
    // The next line dereferences the optional, so an empty path has to stop the test here.
    ASSERT_TRUE(layer.shadowPath);
    EXPECT_EQ(std::get<plat::ui::Rect>(*layer.shadowPath), plat::ui::Rect(0, 0, 100, 40));

    box->setFrame({0, 0, 300, 80});
    EXPECT_EQ(std::get<plat::ui::Rect>(*layer.shadowPath), plat::ui::Rect(0, 0, 100, 40))
        << "the path is a snapshot until the next call";

    // Hiding turns the shadow white and leaves the path alone: the frame is now 300 by 80, yet the
    // path still reads 100 by 40.
    box->setHidden(true);
    ViewUtil::createShadowForView(box.get());
    EXPECT_EQ(layer.shadowColor, plat::ui::Color::white());
    EXPECT_EQ(layer.cornerRadius, 5);
    EXPECT_EQ(std::get<plat::ui::Rect>(*layer.shadowPath), plat::ui::Rect(0, 0, 100, 40));
    // A null view must be accepted; the test passes this step simply by returning from the call.
    ViewUtil::createShadowForView(nullptr);
}

}  // namespace
}  // namespace vemo::viewstest
