/*
 * A switch renderer is checked for its starting state, for the text "true" or "false" that it
 * binds into the payment data, and for its reset after an error. The tests build a field, create a
 * renderer with a binder for it, act on the switch through the fixture's driver and read the bound
 * value back. Switch and bound text are compared together because they must not drift apart. The
 * last test covers the layout of the view it hands out.
 */
#include "platform/ui/Layout.h"
#include "sdk/Engine/PaymentForm/Renderer/BooleanRenderer.h"
#include "tests/renderers/RendererFixture.h"
#include "tests/support/BooleanRendererTestAccess.h"

namespace vemo::rendertest {
namespace {

class BooleanRendererTest : public RendererTest {
protected:
    // `clearOnError` is set before the renderer is made, so the field is complete by the time it
    // is handed over. Left empty, it means that the field does not say.
    plat::Ref<BooleanRenderer> makeRenderer(std::optional<std::string> value, std::optional<bool> clearOnError = {}) {
        auto field = makeField("doRegister", {}, {}, std::move(value));
        field->clearOnError = clearOnError;
        return BooleanRenderer::make(field, binderFor(*field));
    }
};

TEST_F(BooleanRendererTest, InitialStateTable) {
    struct Case {
        std::optional<std::string> defaultValue;
        std::optional<std::string> stored;  // in the payment data before construction
        bool on;
    };
    // Just the word "true", in any letter case, turns the switch on; "1", "yes" and " true" with
    // its leading space do not. A stored value that is not empty decides alone, so "garbage" gives
    // off.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false},
        {"true", std::nullopt, true},
        {"TRUE", std::nullopt, true},
        {"True", std::nullopt, true},
        {"yes", std::nullopt, false},
        {"1", std::nullopt, false},
        {" true", std::nullopt, false},
        {"", std::nullopt, false},
        {"true", "false", false},  // the stored value beats the default
        {"false", "TRUE", true},
        {"true", "", true},  // an empty stored value does not count
        {std::nullopt, "garbage", false},
    };
    for (const auto& c : cases) {
        // Each row needs a fresh payment. The renderer of the row before has bound its state under
        // the same key, and that would count as a stored value here and beat the default.
        payment = std::make_shared<Payment>();
        if (c.stored) payment->paymentInfoDict["doRegister"] = *c.stored;
        auto renderer = makeRenderer(c.defaultValue);
        const std::string label = c.defaultValue.value_or("<none>") + " / " + c.stored.value_or("<none>");
        EXPECT_EQ(parts(*renderer).switchElement()->isOn(), c.on) << label;
        // Construction alone already binds the state, so an untouched switch still sends "false"
        // rather than nothing.
        EXPECT_EQ(bound("doRegister"), c.on ? "true" : "false") << label;
        EXPECT_TRUE(renderer->isValid()) << label;
    }
}

TEST_F(BooleanRendererTest, FlipsBindWithoutNotifications) {
    auto field = makeField("doRegister");
    field->readOnly = true;  // ignored: the switch can still be flipped
    auto renderer = BooleanRenderer::make(field, binderFor(*field));
    EXPECT_EQ(parts(*renderer).labelElement()->text(), "Save my card");
    EXPECT_EQ(parts(*renderer).labelElement()->effectiveFont().pointSize, 14);
    EXPECT_EQ(parts(*renderer).switchElement()->transform(), plat::ui::AffineTransform::scale(0.7, 0.7));
    // The first flip goes from off to on, as the field has neither a default nor a stored value.
    ASSERT_TRUE(driver.toggle(*parts(*renderer).switchElement()));
    EXPECT_EQ(bound("doRegister"), "true");
    ASSERT_TRUE(driver.toggle(*parts(*renderer).switchElement()));
    EXPECT_EQ(bound("doRegister"), "false");
    EXPECT_TRUE(posts().empty());
}

TEST_F(BooleanRendererTest, CleanOnErrorReturnsToTheDefault) {
    struct Case {
        std::optional<std::string> defaultValue;
        std::optional<bool> clearOnError;
        bool userChoice;
        bool after;
    };
    // In the first row the default "TRUE" is on and the user's choice is off. Cleaning brings the
    // switch back to on and binds "true" again.
    const Case cases[] = {
        {"TRUE", true, false, true},       {"false", true, true, false},
        {std::nullopt, true, true, false}, {"true", std::nullopt, false, false},  // not marked: the user's choice stays
        {"true", false, false, false},
    };
    for (const auto& c : cases) {
        auto renderer = makeRenderer(c.defaultValue, c.clearOnError);
        // The rows share one payment, so a renderer may start from what the previous row bound and
        // not from its default. The switch is flipped only when it differs from the wanted choice,
        // which gives the right state either way.
        if (parts(*renderer).switchElement()->isOn() != c.userChoice) driver.toggle(*parts(*renderer).switchElement());
        renderer->cleanOnError();
        EXPECT_EQ(parts(*renderer).switchElement()->isOn(), c.after);
        EXPECT_EQ(bound("doRegister"), c.after ? "true" : "false");
    }
    EXPECT_TRUE(posts().empty());
}

TEST_F(BooleanRendererTest, EachViewTakesTheControls) {
    auto renderer = makeRenderer(std::nullopt);
    // Both views come from the same renderer and share one switch and one label. A control has a
    // single parent, so the second call moves them and leaves the first view empty.
    auto first = renderer->getView();
    auto second = renderer->getView();
    EXPECT_TRUE(first->subviews().empty());
    ASSERT_EQ(second->subviews().size(), 2u);
    EXPECT_EQ(second->subviews()[0], parts(*renderer).switchElement());
    EXPECT_EQ(second->subviews()[1], parts(*renderer).labelElement());  // drawn over the switch
    const auto label = plat::ui::Layout::constraintsFor(*parts(*renderer).labelElement());
    // The third constraint is picked by its index below, so the order in which the label's
    // constraints are added matters to this test.
    ASSERT_EQ(label.size(), 3u);
    EXPECT_EQ(label[2]->secondAttr, plat::ui::Attribute::right);  // the switch's right edge
    EXPECT_EQ(label[2]->constant, -20);
}

}  // namespace
}  // namespace vemo::rendertest
