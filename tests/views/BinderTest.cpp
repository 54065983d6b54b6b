/*
 * Checks the two small pieces under the payment form's fields: Binder, which reads and writes one
 * keyed value, and the label that a renderer derives from its field's name. A binder keeps no
 * value of its own; it passes the input through its method on bind and stores the result in the
 * payment's dictionary, so binders on one key see each other's writes. The renderer builds a
 * string table key from the field name at each call.
 */
#include "sdk/Engine/PaymentForm/Binder.h"
#include "sdk/Engine/PaymentForm/Renderer/Core/AbstractRendererProtocol.h"

#include "platform/testing/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vemo {
namespace {

// Stands in for the card number's method (it removes every space).
class StripSpaces : public BinderMethod {
public:
    // Works on a copy. std::remove shifts the kept characters forward and returns the new end, and
    // erase then cuts off the leftover tail.
    std::string transform(const std::string& value) const override {
        std::string out = value;
        out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
        return out;
    }
};

TEST(BinderTest, ReadsAndWritesThroughTheSharedPayment) {
    auto payment = std::make_shared<Payment>();
    Binder holder(payment, "cardHolderName");
    EXPECT_EQ(holder.value(), "") << "a key never bound reads as the empty string";
    EXPECT_EQ(payment->paymentInfoDict.count("cardHolderName"), 0u) << "reading does not add the key";

    holder.bind("");
    ASSERT_EQ(payment->paymentInfoDict.count("cardHolderName"), 1u) << "an empty value keeps the key";
    EXPECT_EQ(holder.value(), "");

    holder.bind("Ann");
    holder.bind("Bob");
    EXPECT_EQ(holder.value(), "Bob");

    Binder twin(payment, "cardHolderName", std::make_shared<DefaultBinderMethod>());
    EXPECT_EQ(twin.value(), "Bob") << "two binders on one key share the value";
    twin.bind("Carl");
    EXPECT_EQ(holder.value(), "Carl") << "the last bind wins for both";

    payment->paymentInfoDict["cardHolderName"] = "Direct";
    EXPECT_EQ(twin.value(), "Direct") << "a value a generator writes directly is read back";
    // The brand key reads as DEFAULT without a bind in this test, unlike cardHolderName, which
    // starts out empty.
    EXPECT_EQ(Binder(payment, "brand").value(), "DEFAULT");
}

TEST(BinderTest, CardNumberMethodStoresTheNumberWithoutSpaces) {
    auto payment = std::make_shared<Payment>();
    Binder pan(payment, "pan", std::make_shared<StripSpaces>());
    // The spaces are removed on bind, before the value is stored, so the dictionary and a binder
    // without the method both see the bare digits.
    pan.bind(" 4970 1000 0000 0003 ");
    EXPECT_EQ(payment->paymentInfoDict["pan"], "4970100000000003");
    EXPECT_EQ(pan.value(), "4970100000000003") << "read back untransformed, as stored";
    EXPECT_EQ(Binder(payment, "pan").value(), "4970100000000003");
}

TEST(BinderTest, NullArgumentsFallBackInsteadOfCrashing) {
    // With no payment given the binder must still have somewhere to keep the value, since the bind
    // below is read back.
    Binder binder(nullptr, "k", nullptr);
    binder.bind("v");
    EXPECT_EQ(binder.value(), "v");
    // The method is a public member and can be cleared after construction, so bind has to cope
    // with null each time, not only the constructor.
    binder.binderMethod = nullptr;
    binder.bind("w");
    EXPECT_EQ(binder.value(), "w");
}

// The smallest concrete renderer: it stores a field and leaves getLabel to the base class, which
// is what the test is about.
class LabelRenderer : public AbstractRendererProtocol {
public:
    std::string className() const override { return "LabelRenderer"; }
    plat::Ref<Field> getField() const override { return field_; }
    void setField(plat::Ref<Field> field) override { field_ = std::move(field); }
    plat::Ref<plat::ui::View> getView() override { return nullptr; }
    bool isValid() override { return true; }
    void cleanOnError() override {}

private:
    plat::Ref<Field> field_;
};

TEST(RendererLabelTest, LabelFollowsTheFieldNameExactly) {
    plat::TestEnv env;
    LabelRenderer renderer;
    auto field = std::make_shared<Field>();
    field->fieldName = "cardHolderName";
    renderer.setField(field);
    const std::string holder = renderer.getLabel();
    EXPECT_NE(holder, "kLangField_cardHolderName_Key") << "the string table has a text for this field";

    field = std::make_shared<Field>();
    field->fieldName = "CardHolderName";
    renderer.setField(field);
    EXPECT_EQ(renderer.getLabel(), "kLangField_CardHolderName_Key") << "case-sensitive; a missing text gives the key";

    // The name changes on the field already set, without another setField, so the label has to be
    // worked out again on each call.
    field->fieldName = "noSuchField";
    EXPECT_EQ(renderer.getLabel(), "kLangField_noSuchField_Key") << "nothing cached";

    // No field behaves like an empty name: the prefix and suffix meet, which leaves two
    // underscores in a row.
    renderer.setField(nullptr);
    EXPECT_EQ(renderer.getLabel(), "kLangField__Key");
    EXPECT_EQ(kDistanceBetweenRenderer, 20);
}

}  // namespace
}  // namespace vemo
