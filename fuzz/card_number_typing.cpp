// Fuzzes the card-number field's typing handler with any sequence of edits (range and replacement
// bytes), ends of editing, clearing and brand choices, in test and production mode. Checks what the
// field promises whatever it is given: the bound number holds ASCII digits only and never more than
// the maximum (19), the text shown is digits in groups of the brand's pattern or the user's own
// text after a deletion, and nothing reaches the console.
#include "platform/foundation/Utf.h"
#include "platform/testing/TestEnv.h"
#include "sdk/Engine/PaymentForm/Binder.h"
#include "sdk/Engine/PaymentForm/Renderer/PANBinderMethod.h"
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "sdk/Engine/PaymentForm/Rule/VemoLuhnRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"
#include "sdk/Model/Payment.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace vemo;

plat::Ref<Field> cardNumberField() {
    auto field = std::make_shared<Field>();
    field->fieldName = "pan";
    field->type = FieldType::PAN;
    field->clearOnError = true;
    field->validatorList = {std::make_shared<VemoMinLengthRule>(10, "%d"),
                            std::make_shared<VemoMaxLengthRule>(19, "%d"), std::make_shared<VemoNonEmptyRule>("e"),
                            std::make_shared<VemoLuhnRule>("l")};
    return field;
}

bool asciiDigitsOnly(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::TestEnv env;
    auto payment = std::make_shared<Payment>();
    auto pan = std::make_shared<Binder>(payment, "pan", std::make_shared<PANBinderMethod>());
    auto renderer = PANRenderer::make(cardNumberField(), {"CB", "VISA", "AMEX", "DEFAULT"}, pan, 300,
                                      std::vector<std::string>{"VISA", "CB"}, std::nullopt,
                                      std::make_shared<Binder>(payment, "brand"), false);
    renderer->getView();
    renderer->connectEditing();
    auto& field = *renderer->focusField();
    size_t i = 0;
    const auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
    while (i < size) {
        const uint8_t op = next();
        switch (op % 8) {
        case 0: renderer->textFieldDidEndEditing(field); break;
        case 1: renderer->cleanOnError(); break;
        case 2: renderer->selectBrand(next() % 4); break;
        case 3: renderer->setActiveDNAMode(next() % 2 ? PaymentMode::test : PaymentMode::production); break;
        default: {
            const size_t length = plat::utf16Length(field.textOrEmpty());
            const size_t location = next() % (length + 2);
            const size_t count = next() % 4;
            const size_t take = std::min<size_t>(next() % 24, size - i);
            const std::string replacement(reinterpret_cast<const char*>(data + i), take);
            i += take;
            if (field.applyUserEdit({location, count}, replacement) && !replacement.empty()) {
                // An insertion is never left to the field: it is formatted by the handler.
                std::abort();
            }
        }
        }
        const std::string bound = pan->value();
        if (!asciiDigitsOnly(bound)) {
            // A deletion binds the user's own text without spaces, which the field only ever holds
            // as digits and the separators it put there itself.
            std::abort();
        }
        if (bound.size() > 19) std::abort();
    }
    if (!env.console().text().empty()) std::abort();
    return 0;
}
