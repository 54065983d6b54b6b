/*
 * Takes the form screen's place in generator tests: it draws nothing, but keeps the arguments it
 * is given and logs its calls by name through record, so a test can check both the resulting state
 * and the order of calls. The hooks onCall, onType and onAutoValidation let a test act from inside
 * a call, as a user or the screen would. A mutex guards the call logs, which may be written from
 * different threads.
 */
#include "tests/generator/FakeFormScreen.h"

#include "platform/dispatch/NotificationCenter.h"
#include "sdk/Util/Notifications.h"

#include <algorithm>

namespace vemo::gentest {

// The hook runs after the lock is released, so it can itself use calls() or count() without
// waiting on a lock its own thread holds. An off-main call is entered in both lists.
void FakeFormScreen::record(std::string call) {
    {
        std::lock_guard lock(mutex_);
        if (!plat::MainQueue::isMainThread()) offMain_.push_back(call);
        calls_.push_back(call);
    }
    if (onCall) onCall(call);
}

std::vector<std::string> FakeFormScreen::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Compares whole entries, suffixes included: "typeInPanRender" does not count a call logged as
// "typeInPanRender autofill".
size_t FakeFormScreen::count(const std::string& call) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count(calls_.begin(), calls_.end(), call));
}

// The off-main list is kept, so a test can clear the log between steps and still check threading
// over the whole run.
void FakeFormScreen::clearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::vector<std::string> FakeFormScreen::offMainCalls() const {
    std::lock_guard lock(mutex_);
    return offMain_;
}

// The value is stored before the call is logged, so an onCall hook already sees the new state.
void FakeFormScreen::setDelegate(plat::Weak<PaymentFormScreenDelegate> d) {
    delegate = std::move(d);
    record("setDelegate");
}

void FakeFormScreen::setHeader(const Header& h) {
    header = h;
    record("setHeader");
}

void FakeFormScreen::setPanRender(const PanRendererSetup& setup) {
    pan = setup;
    record("setPanRender");
}

void FakeFormScreen::setTokenPanRender(const TokenPanRendererSetup& setup) {
    tokenPan = setup;
    record("setTokenPanRender");
}

void FakeFormScreen::setPanForceBrandList(const std::vector<std::string>& brandNames) {
    forcedBrands = brandNames;
    record("setPanForceBrandList");
}

void FakeFormScreen::typeInPanRender(const std::string& number) {
    record(std::string("typeInPanRender") + (autoFill ? " autofill" : ""));
    if (onType) onType(number);
}

void FakeFormScreen::executePanAutoValidation() {
    record(std::string("executePanAutoValidation") + (autoFill ? " autofill" : ""));
    if (onAutoValidation) onAutoValidation();
}

void FakeFormScreen::updateRenderList(const std::vector<RenderListPlan::Entry>& plan, const std::string& cardBrandName,
                                      const std::string&) {
    // Entries of kind None are dropped, so an index into renderers can differ from the index in
    // the plan. A plan of three entries with one None is logged as "updateRenderList 2".
    renderers.clear();
    for (const auto& entry : plan)
        if (entry.kind != RenderListPlan::RendererKind::None)
            renderers.push_back({entry.field, entry.tag, entry.kind, true, false});
    lastCardBrand = cardBrandName;
    // Logged before the notification goes out, so an observer finds the new list in place and the
    // call already recorded.
    record("updateRenderList " + std::to_string(renderers.size()));
    // Like the screen: a new list asks for the form's validation.
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidPaymentFormValidationRequired, nullptr,
                                                   paymentInProcessInfo(false));
}

std::vector<plat::Ref<Field>> FakeFormScreen::renderedFields() {
    std::vector<plat::Ref<Field>> fields;
    for (const auto& renderer : renderers) fields.push_back(renderer.field);
    return fields;
}

bool FakeFormScreen::isRendererValid(size_t index) {
    // Counts the questions asked, so tests can tell how often validity was checked. An index out
    // of range throws from at().
    ++validityQuestions;
    return renderers.at(index).valid;
}

void FakeFormScreen::setRendererError(size_t index) {
    // A Boolean renderer never shows an error, yet the call is still logged with its field name.
    renderers.at(index).inError = renderers.at(index).kind != RenderListPlan::RendererKind::Boolean;
    record("setRendererError " + renderers.at(index).field->fieldName);
}

void FakeFormScreen::showLoadingView() {
    loadingUp = true;
    record("showLoadingView");
}

void FakeFormScreen::hideLoadingView() {
    loadingUp = false;
    record("hideLoadingView");
}

void FakeFormScreen::showMessageView(const std::string& message) {
    messages.push_back(message);
    record("showMessageView");
}

void FakeFormScreen::loadAuthWebViewContent(const std::string& page) {
    pages.push_back(page);
    record("loadAuthWebViewContent");
}

void FakeFormScreen::setAuthWebViewVisible(bool visible, std::optional<double> width, std::optional<double> height) {
    // The size changes only when the view is shown with both dimensions; hiding it keeps the last
    // size.
    if (visible && width && height) authViewSize = {*width, *height};
    record(std::string("setAuthWebViewVisible ") + (visible ? "true" : "false"));
}

void FakeFormScreen::presentTestCardForm(const std::vector<plat::Ref<TestBrand>>& testBrands) {
    presentedTestBrands = testBrands;
    record("presentTestCardForm");
}

}  // namespace vemo::gentest
