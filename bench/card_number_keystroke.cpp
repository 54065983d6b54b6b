// One keystroke through the card-number field's typing handler: letter test, edit count, length
// rule, brand detection on the BIN-range tree, logo lighting, masking, caret, binding, idle timer
// and its notification. Headless stand-in, fake environment (virtual clock, in-memory files).
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DVEMO_BUILD_BENCH=ON && build-rel/bench/bench_card_number_keystroke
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

#include <benchmark/benchmark.h>

namespace {

using namespace vemo;

plat::Ref<PANRenderer> makeField() {
    auto field = std::make_shared<Field>();
    field->fieldName = "pan";
    field->type = FieldType::PAN;
    field->validatorList = {std::make_shared<VemoMinLengthRule>(10, "%d"),
                            std::make_shared<VemoMaxLengthRule>(19, "%d"), std::make_shared<VemoNonEmptyRule>("e"),
                            std::make_shared<VemoLuhnRule>("l")};
    auto payment = std::make_shared<Payment>();
    auto renderer = PANRenderer::make(field, {"CB", "VISA", "MASTERCARD", "AMEX", "DEFAULT"},
                                      std::make_shared<Binder>(payment, "pan", std::make_shared<PANBinderMethod>()),
                                      300, std::vector<std::string>{"VISA", "CB"}, std::nullopt,
                                      std::make_shared<Binder>(payment, "brand"), false);
    renderer->getView();
    return renderer;
}

// The digit typed at the end of a number of `state.range(0)` digits (the text reset each time).
void keystroke(benchmark::State& state) {
    plat::TestEnv env;
    auto renderer = makeField();
    auto& field = *renderer->focusField();
    const std::string digits = std::string("4970120000000012000").substr(0, static_cast<size_t>(state.range(0)));
    field.setText(digits);
    renderer->shouldChangeCharacters(field, {0, plat::utf16Length(digits)}, digits);  // formatted start text
    const std::string start = field.textOrEmpty();
    const plat::ui::Utf16Range atEnd{plat::utf16Length(start), 0};
    for (auto _ : state) {
        field.setText(start);
        renderer->shouldChangeCharacters(field, atEnd, "7");
        benchmark::DoNotOptimize(field.text());
    }
    env.drain();
}

// A deletion at the end (brand withdrawn, typing display, default rules restored).
void deletion(benchmark::State& state) {
    plat::TestEnv env;
    auto renderer = makeField();
    auto& field = *renderer->focusField();
    renderer->shouldChangeCharacters(field, {0, 0}, "4970120000000");
    const std::string start = field.textOrEmpty();
    const plat::ui::Utf16Range last{plat::utf16Length(start) - 1, 1};
    for (auto _ : state) {
        field.setText(start);
        renderer->shouldChangeCharacters(field, last, "");
        benchmark::DoNotOptimize(field.text());
    }
    env.drain();
}

BENCHMARK(keystroke)->Arg(1)->Arg(6)->Arg(12);
BENCHMARK(deletion);

}  // namespace
