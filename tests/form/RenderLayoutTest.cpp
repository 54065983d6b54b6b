/*
 * Gives the form screen short lists of renderers and checks where their views land: the card
 * column, the two-part row inside it, or the separate save-card box. The fixture loads the screen
 * and places a card-number view, which must stay first in the column with the row second. The
 * layout table runs all its cases on one screen, so a case also proves that nothing from the case
 * before it is left behind. A second test checks that text inputs report back to their own
 * renderer.
 */
#include "FormFixture.h"

#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"
#include "sdk/Engine/PaymentForm/Binder.h"
#include "sdk/Engine/PaymentForm/Renderer/BooleanRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/CVVRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/ExpiryDateRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"
#include "sdk/Model/DNA/Field.h"
#include "sdk/Model/Payment.h"
#include "sdk/Util/Notifications.h"
#include "tests/support/TextFieldRendererTestAccess.h"

namespace vemo::test {
namespace {

using plat::Ref;
namespace ui = plat::ui;

class RenderLayoutTest : public FormTest {
protected:
    // The screen is loaded before the card-number view is handed over; the layout test then
    // expects this same view at index 0 of the card container.
    void SetUp() override {
        FormTest::SetUp();
        loadScreen();
        panView = ui::View::make({0, 0, 100, 40});
        panView->setTag(900);
        screen->locateRenderInView(panView);
    }
    // 'E' expiry date, 'C' security code, 'T' text, 'R' the save-card switch, 'B' another switch.
    std::vector<Ref<AbstractRendererProtocol>> renderers(const std::string& kinds) {
        std::vector<Ref<AbstractRendererProtocol>> list;
        // The tag goes up for switches too, though they take none, and it is part of the field
        // name. So "ECCE" gives fieldE301, fieldC302, fieldC303 and fieldE304, and two renderers
        // of one kind still bind to different fields.
        int tag = 301;
        for (char kind : kinds) {
            auto field = std::make_shared<Field>();
            field->fieldName = kind == 'R' ? "doRegister" : std::string("field") + kind + std::to_string(tag);
            auto binder = std::make_shared<Binder>(screen->paymentData(), field->fieldName);
            if (kind == 'E') list.push_back(ExpiryDateRenderer::make(field, binder, tag));
            if (kind == 'C') list.push_back(CVVRenderer::make(field, binder, tag));
            if (kind == 'T') list.push_back(TextFieldRenderer::make(field, binder, tag));
            if (kind == 'R' || kind == 'B') list.push_back(BooleanRenderer::make(field, binder));
            ++tag;
        }
        return list;
    }
    // Climbs the superview chain from the view up to the root. Depth does not matter, and a view
    // counts as holding itself.
    static bool holds(const ui::View& half, const ui::View& view) {
        for (const ui::View* v = &view; v; v = v->superview())
            if (v == &half) return true;
        return false;
    }
    // Gives null when the column has fewer than two views or the second is not a stack view, so
    // callers assert on the result before using it.
    ui::StackView* row() {
        auto& views = screen->cardContainerView()->subviews();
        return views.size() > 1 ? dynamic_cast<ui::StackView*>(views[1].get()) : nullptr;
    }
    Ref<ui::View> panView;
};

TEST_F(RenderLayoutTest, TableOfRenderLists) {
    struct Case {
        std::string kinds;
        size_t columnViews;  // card-number view, the row, the others
        int leftIs, rightIs;  // index in the list of the row's halves, -1 for an empty half
        bool boxShown;
    };
    // The expiry date goes left whatever the list order: "CE" expects index 1 on the left and 0 on
    // the right. A security code alone takes the left half. In "ECCE" the first of each kind fills
    // the row, and the repeats add no column view, so the count stays 2. "ECB" counts 3 because an
    // ordinary switch joins the column, while "ECR" stays at 2 because the save-card switch goes
    // to its box.
    const std::vector<Case> cases{
        {"", 2, -1, -1, false},  {"E", 2, 0, -1, false},  {"C", 2, 0, -1, false},
        {"T", 3, -1, -1, false}, {"CE", 2, 1, 0, false},  {"ECT", 3, 0, 1, false},
        {"ECR", 2, 0, 1, true},  {"ECB", 3, 0, 1, false}, {"ECCE", 2, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        // Recording covers just the two updates below, so the posts compared at the end of the
        // case come from them.
        recordValidations();
        auto list = renderers(c.kinds);
        screen->updateRenderList(list);
        screen->updateRenderList(list);  // twice: still one set of views
        stopRecordingValidations();
        auto container = screen->cardContainerView();
        ASSERT_EQ(container->subviews().size(), c.columnViews);
        EXPECT_EQ(container->subviews()[0], panView);
        ASSERT_NE(row(), nullptr);
        const auto& halves = row()->arrangedSubviews();
        // Must hold before the loop, which indexes both halves directly.
        ASSERT_EQ(halves.size(), 2u);
        for (int side = 0; side < 2; ++side) {
            const int index = side == 0 ? c.leftIs : c.rightIs;
            if (index < 0) {
                EXPECT_TRUE(halves[side]->subviews().empty()) << side;
                continue;
            }
            // The half holds that renderer's own field, and only it.
            auto text = std::dynamic_pointer_cast<TextFieldRenderer>(list[index]);
            // The expected indexes point at expiry and security-code entries, so this relies on
            // both being kinds of TextFieldRenderer.
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(holds(*halves[side], *parts(*text).txtElement())) << side;
            EXPECT_FALSE(holds(*halves[1 - side], *parts(*text).txtElement())) << side;
        }
        auto box = screen->doRegisterContainerView();
        EXPECT_EQ(!box->isHidden(), c.boxShown);
        EXPECT_EQ(box->subviews().size(), c.boxShown ? 1u : 0u);
        // The box's bottom follows the switch it holds, and nothing it held before.
        size_t bottomPins = 0;
        // Counting the pins catches a constraint kept from an earlier case: "ECB" runs right after
        // "ECR" and must find none. The second item is held weakly, so a pin to a view that is
        // gone locks to null and fails the check.
        for (const auto& pin : ui::Layout::constraintsFor(*box)) {
            if (pin->firstAttr != ui::Attribute::bottom) continue;
            ++bottomPins;
            auto held = std::dynamic_pointer_cast<ui::View>(pin->secondItem.lock());
            EXPECT_TRUE(held && held->superview() == box.get());
        }
        EXPECT_EQ(bottomPins, c.boxShown ? 1u : 0u);
        EXPECT_EQ(screen->renderList(), list);
        EXPECT_EQ(screen->lastRenderedView(), container->subviews().back());
        // One post for each of the two updates, both carrying false.
        EXPECT_EQ(validationPosts, (std::vector<bool>{false, false}));
    }
}

// The cast to TextFieldRenderer must succeed for the expiry, security-code and plain text entries
// alike, so one loop covers the three kinds. The delegate is compared by identity, which rules out
// another renderer of the same list.
TEST_F(RenderLayoutTest, TextFieldsGetTheirRendererAsDelegate) {
    auto list = renderers("ECT");
    screen->updateRenderList(list);
    for (const auto& renderer : list) {
        auto text = std::dynamic_pointer_cast<TextFieldRenderer>(renderer);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(parts(*text).txtElement()->delegate(), std::static_pointer_cast<ui::TextFieldDelegate>(text));
    }
}

}  // namespace
}  // namespace vemo::test
