/*
 * Holds an alert's text and its ordered actions, each wrapping a handler that perform() runs
 * synchronously on the main thread. Performing an action does not dismiss the alert; that is left
 * to the caller.
 */
#include "platform/ui/AlertController.h"

#include "platform/ui/MainThread.h"

namespace plat::ui {

AlertAction::AlertAction(std::string title, AlertActionStyle style, Handler handler)
    : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

Ref<AlertAction> AlertAction::make(std::string title, AlertActionStyle style, Handler handler) {
    return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
}

void AlertAction::perform() {
    PLAT_UI_MAIN();
    // The handler may drop the last other reference to this action, so this one keeps the action
    // and its handler alive until the call returns.
    Ref<Object> keep = weak_from_this().lock();
    if (handler_) handler_(*this);
}

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message, AlertStyle style)
    : title_(std::move(title)), message_(std::move(message)), style_(style) {
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
}

Ref<AlertController> AlertController::make(std::optional<std::string> title, std::optional<std::string> message,
                                           AlertStyle style) {
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

void AlertController::addAction(Ref<AlertAction> action) {
    PLAT_UI_MAIN();
    // Null actions are dropped here, which lets action() dereference each entry without a check.
    if (action) actions_.push_back(std::move(action));
}

Ref<AlertAction> AlertController::action(const std::string& title) const {
    for (auto& a : actions_)
        if (a->title() == title) return a;
    return nullptr;
}

}  // namespace plat::ui
