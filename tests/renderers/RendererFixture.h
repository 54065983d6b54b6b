/*
 * Turns what a renderer does into short strings that a test can compare. A field and its binder
 * are built over the current payment, the renderer acts, and then bound() reads the payment while
 * posts() translates the recorded notifications in the order they came. A test usually clears the
 * recorder just before the step it checks, so that posts from the preparation don't count.
 */
#pragma once
// The renderer tests' fixture: the shared screen fixture (fresh fake environment, UI state and
// notification centre reset, library nibs, driver) plus error reporting started on the recording
// client, a notification recorder, and builders for fields and binders over one shared payment.

#include "platform/dispatch/NotificationCenter.h"
#include "platform/testing/Driver.h"
#include "platform/testing/NotificationRecorder.h"
#include "platform/ui/Window.h"
#include "sdk/Engine/PaymentForm/Binder.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"
#include "sdk/Model/DNA/Field.h"
#include "sdk/Model/Payment.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/Util/Notifications.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vemo::rendertest {

class RendererTest : public vemo::test::ScreenFixture {
protected:
    // The base goes first: it supplies the environment that error reporting starts in and resets
    // the notification centre before the recorder begins to listen.
    void SetUp() override {
        ScreenFixture::SetUp();
        ErrorTracker::initErrorTracker("69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5");
        recorder.emplace();
        payment = std::make_shared<Payment>();
    }
    // The reverse of SetUp. The recorder goes first because its posts hold their senders, which
    // should be released while the environment still exists.
    void TearDown() override {
        recorder.reset();
        ScreenFixture::TearDown();
    }

    // The error events whose logger starts with `loggerPrefix` (renderers log as "<Class: 0x…>").
    std::vector<plat::ErrorEvent> eventsOf(const std::string& loggerPrefix) {
        std::vector<plat::ErrorEvent> out;
        auto client = env->errorReporting().lastClient();
        if (!client) return out;
        for (auto& event : client->events()) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            if (event.logger.rfind(loggerPrefix, 0) == 0) out.push_back(event);
        }
        return out;
    }

    // Flags such as isRequired, readOnly and clearOnError are left as Field sets them; a test
    // changes them before it makes the renderer.
    static plat::Ref<Field> makeField(const std::string& name, std::vector<plat::Ref<BaseRule>> rules = {},
                                      std::map<std::string, std::string> values = {},
                                      std::optional<std::string> value = std::nullopt) {
        auto field = std::make_shared<Field>();
        field->fieldName = name;
        field->validatorList = std::move(rules);
        field->values = std::move(values);
        field->value = std::move(value);
        return field;
    }
    static plat::Ref<BaseRule> minLength(std::int64_t n) { return std::make_shared<VemoMinLengthRule>(n, "min %d"); }
    static plat::Ref<BaseRule> maxLength(std::int64_t n) { return std::make_shared<VemoMaxLengthRule>(n, "max %d"); }

    plat::Ref<Binder> binderFor(const Field& field) { return std::make_shared<Binder>(payment, field.fieldName); }
    std::string bound(const std::string& key) const {
        auto it = payment->paymentInfoDict.find(key);
        return it == payment->paymentInfoDict.end() ? "<none>" : it->second;
    }

    // The names of the recorded posts, shortened ("validation(false)", "focus(true)", "next(7)", ...).
    std::vector<std::string> posts() const {
        std::vector<std::string> out;
        for (const auto& n : recorder->posts()) {
            if (n.name == NotificationName::DidPaymentFormValidationRequired) {
                out.push_back(std::string("validation(") + (readIsPaymentInProcess(n) ? "true" : "false") + ")");
            } else if (n.name == NotificationName::DidChangeAutoFocusCapabilityRequired) {
                auto enabled = readIsAutoFocusEnabled(n);
                // A dash stands for a missing flag, and ",active" is added when the post names the
                // active field. A text field that gains focus gives "focus(false,active)", a
                // drop-down gives "focus(false)".
                out.push_back(std::string("focus(") + (enabled ? (*enabled ? "true" : "false") : "-") +
                              (readActiveField(n) ? ",active" : "") + ")");
            } else if (n.name == NotificationName::DidNextFocusRequired) {
                auto tag = readRenderTag(n);
                out.push_back("next(" + (tag ? std::to_string(*tag) : std::string("-")) + ")");
            } else if (n.name == NotificationName::DidHideKeyboardRequired) {
                out.push_back("hideKeyboard");
            } else if (n.name == NotificationName::DidInstallmentSelected) {
                auto brand = readAssociatedBrand(n);
                out.push_back("installment(" + brand.value_or("-") + ")");
            } else {
                // Other notifications keep their full name, so an unexpected post still shows up
                // in a comparison.
                out.push_back(n.name);
            }
        }
        return out;
    }
    // How many recorded posts read `shortName` ("next(3)").
    size_t countPosts(const std::string& shortName) const {
        const auto all = posts();
        return static_cast<size_t>(std::count(all.begin(), all.end(), shortName));
    }
    // The posts without the auto-focus ones.
    std::vector<std::string> postsWithoutFocus() const {
        // Restarting the idle timer posts "focus(true)" on each edit, which would clutter tests
        // that are about validation and focus moves.
        std::vector<std::string> out;
        for (auto& p : posts()) {
            if (p.rfind("focus(", 0) != 0) out.push_back(p);
        }
        return out;
    }

    // Optional so that it lives just from SetUp to TearDown and not as long as the fixture object.
    std::optional<plat::NotificationRecorder> recorder;
    plat::Ref<Payment> payment;
};

}  // namespace vemo::rendertest
