/*
 * Builds a card-number field ready for typing and lets tests read back what it shows, binds,
 * reports and posts. A test calls make(), optionally with PanOptions, then types into text() and
 * compares shown(), caret() and bound(). Those that look at the field go through inside(), which
 * dereferences renderer_, so make() has to come first. Both binders write into the one payment_
 * that bound() reads. make() may be called again within a test: it empties the payment data and
 * the brand reports, but keeps the recorded notifications and the recorder's onReport hook.
 */
#pragma once
// The card-number field's tests on the shared screen fixture: the payment data with the number's
// and the brand's binders, a recorder of the brand reports and of the posted notifications, and a
// factory for the field (default card-number rules: min 10, max 19, non-empty, Luhn), placed and
// made its text field's delegate as the form screen does.

#include "platform/testing/NotificationRecorder.h"
#include "sdk/Engine/PaymentForm/Binder.h"
#include "sdk/Engine/PaymentForm/Renderer/PANBinderMethod.h"
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "sdk/Engine/PaymentForm/Rule/VemoLuhnRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"
#include "sdk/Model/Payment.h"
#include "tests/support/PANRendererTestAccess.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vemo::test {

class BrandRecorder : public BrandIdentificationDelegate {
public:
    // Stores the report before calling onReport, so whatever the hook sets off already finds it at
    // the back of reports. A withdrawn brand arrives as nullopt and is kept as an entry of its
    // own, which lets a test tell "withdrawn" from "never reported".
    void didBrandIdentificationSuccess(const std::optional<BrandEntry>& brand) override {
        reports.push_back(brand ? std::optional<std::string>(brand->brandName) : std::nullopt);
        if (onReport) onReport(brand);
    }
    std::vector<std::optional<std::string>> reports;
    std::function<void(const std::optional<BrandEntry>&)> onReport;
};

// How to build the field: set what differs from the default.
struct PanOptions {
    std::vector<std::string> cardList = {"VISA", "MASTERCARD", "CB", "AMEX", "DEFAULT"};
    std::optional<std::vector<std::string>> priority;
    std::optional<std::vector<std::string>> category;
    bool scan = false;
    plat::Ref<Field> field;

    // The comma expression assigns first and then yields *this, so calls can be chained on a
    // temporary. The result is a reference to that temporary: copy it within the same statement,
    // as the tests do.
    PanOptions& withField(plat::Ref<Field> f) { return field = std::move(f), *this; }
    PanOptions& withCards(std::vector<std::string> names) { return cardList = std::move(names), *this; }
    PanOptions& withPriority(std::vector<std::string> names) { return priority = std::move(names), *this; }
    PanOptions& withCategory(std::vector<std::string> names) { return category = std::move(names), *this; }
    PanOptions& withScan() { return scan = true, *this; }
};

class PanFixture : public ScreenFixture {
protected:
    using Names = std::vector<std::string>;

    void SetUp() override {
        ScreenFixture::SetUp();
        recorder_.emplace();
    }
    void TearDown() override {
        // The field and its view go before the recorder and the base screen, in the reverse of the
        // order in which they were set up.
        renderer_.reset();
        view_.reset();
        recorder_.reset();
        ScreenFixture::TearDown();
    }
    plat::NotificationRecorder& notes() { return *recorder_; }
    // The field's inner views, constraints and counters.
    PANRendererTestAccess inside() const { return PANRendererTestAccess(*renderer_); }

    // The order matters to the tests: the maximum is at index 1, where one test fetches it and
    // another erases it.
    static plat::Ref<Field> cardNumberField(std::int64_t min = PANRenderer::kDefaultPANMinLength,
                                            std::int64_t max = PANRenderer::kDefaultPANMaxLength) {
        auto field = std::make_shared<Field>();
        field->fieldName = "pan";
        field->type = FieldType::PAN;
        field->validatorList = {std::make_shared<VemoMinLengthRule>(min, "min %d"),
                                std::make_shared<VemoMaxLengthRule>(max, "max %d"),
                                std::make_shared<VemoNonEmptyRule>("empty"), std::make_shared<VemoLuhnRule>("luhn")};
        return field;
    }

    plat::Ref<PANRenderer> make(PanOptions options = PanOptions()) {
        if (!options.field) options.field = cardNumberField();
        payment_->paymentInfoDict.clear();  // each field starts with empty payment data
        delegate_->reports.clear();
        // The 300 is the tag that the tests expect back in DidNextFocusRequired.
        renderer_ = PANRenderer::make(options.field, options.cardList, panBinder_, 300, options.priority,
                                      options.category, brandBinder_, options.scan);
        renderer_->setBrandIdentificationDelegate(delegate_);
        view_ = renderer_->getView();
        renderer_->connectEditing();
        return renderer_;
    }

    plat::ui::ErrorTextField& text() { return *inside().txtElement(); }
    std::string shown() { return inside().txtElement()->textOrEmpty(); }
    // Answers 0 both for a caret at the start and for no selection at all.
    size_t caret() {
        const auto& range = inside().txtElement()->selectedTextRange();
        return range ? range->start.offset : 0;
    }
    std::string bound(const std::string& key = "pan") {
        auto it = payment_->paymentInfoDict.find(key);
        return it == payment_->paymentInfoDict.end() ? "<none>" : it->second;
    }

    std::optional<plat::NotificationRecorder> recorder_;
    // Declared before the two binders because their initializers take it, and members are
    // initialized in the order of declaration.
    plat::Ref<Payment> payment_ = std::make_shared<Payment>();
    plat::Ref<Binder> panBinder_ = std::make_shared<Binder>(payment_, "pan", std::make_shared<PANBinderMethod>());
    plat::Ref<Binder> brandBinder_ = std::make_shared<Binder>(payment_, "brand");
    std::shared_ptr<BrandRecorder> delegate_ = std::make_shared<BrandRecorder>();
    plat::Ref<PANRenderer> renderer_;
    plat::Ref<plat::ui::View> view_;
};

}  // namespace vemo::test
