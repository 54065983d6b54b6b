// The form screen and its renderers check that they are called on the main thread, as the
// platform's own UI calls do: a call from another thread reaches the violation handler with the
// entry point's name before anything else is touched.
#include "FormFixture.h"

#include "platform/dispatch/MainQueue.h"
#include "sdk/Engine/PaymentForm/Binder.h"
#include "sdk/Engine/PaymentForm/Renderer/BooleanRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"
#include "sdk/Model/DNA/Field.h"
#include "sdk/Model/Payment.h"
#include "tests/support/TextFieldRendererTestAccess.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vemo::test {
namespace {

class MainThreadTest : public FormTest {};

TEST_F(MainThreadTest, EntryPointsCalledOffTheMainThreadAreReported) {
    loadScreen();
    auto field = std::make_shared<Field>();
    field->fieldName = "holder";
    auto binder = std::make_shared<Binder>(screen->paymentData(), field->fieldName);
    auto text = TextFieldRenderer::make(field, binder, 301);
    auto box = BooleanRenderer::make(field, binder);

    struct Case {
        const char* entry;  // in the name handed to the handler
        std::function<void()> call;
    };
    const std::vector<Case> cases{
        {"PaymentFormViewController::setFocusInRender", [&] { screen->setFocusInRender(301); }},
        {"PaymentFormViewController::cleanUIElements", [&] { screen->cleanUIElements(); }},
        {"TextFieldRenderer::make", [&] { TextFieldRenderer::make(field, binder, 302); }},
        {"TextFieldRenderer::textFieldShouldReturn", [&] { text->textFieldShouldReturn(*parts(*text).txtElement()); }},
        {"BooleanRenderer::onBooleanValueChanged", [&] { box->onBooleanValueChanged(); }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> violations;
        auto previous = plat::setMainThreadViolationHandler([&](const char* what) { violations.push_back(what); });
        c.call();  // on the main thread: nothing to report
        EXPECT_TRUE(violations.empty()) << c.entry;
        std::thread(c.call).join();
        plat::setMainThreadViolationHandler(previous);
#ifdef NDEBUG
        EXPECT_TRUE(violations.empty()) << c.entry;
#else
        ASSERT_FALSE(violations.empty()) << c.entry;
        EXPECT_NE(violations.front().find(c.entry), std::string::npos) << violations.front();
#endif
    }
}

}  // namespace
}  // namespace vemo::test
