/*
 * Filters what is typed into a security-code field and runs its help dialog. An edit goes through
 * `isRefusedReplacement` first and reaches the base text-field handler if it passes. The help
 * button and its touch area share one action, which leads to `showCVVHelp`; when the dialog
 * closes, it calls back `didHelperClosed`. The picture and text come from the card name last given
 * to `setCurrentCardName`, read at the moment the dialog opens.
 */
#include "sdk/Engine/PaymentForm/Renderer/CVVRenderer.h"

#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/CharClass.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/Notifications.h"
#include "sdk/View/CVVHelperView.h"
#include "sdk/View/HelpButton.h"
#include "sdk/View/HelperView.h"

#include <algorithm>

namespace vemo {

using namespace plat::ui;
using plat::Ref;

CVVRenderer::CVVRenderer(Ref<Field> fieldModel, Ref<Binder> fieldBinder, int tag)
    : TextFieldRenderer(std::move(fieldModel), std::move(fieldBinder), tag) {
    txtElement()->setKeyboardType(KeyboardType::numberPad);
    txtElement()->setSecureTextEntry(true);
    txtElement()->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::cvvField);
}

Ref<CVVRenderer> CVVRenderer::make(Ref<Field> field, Ref<Binder> binder, int tag) {
    VEMO_MAIN_THREAD();
    return std::make_shared<CVVRenderer>(std::move(field), std::move(binder), tag);
}

// Judges the replacement as a whole: "12a" is refused outright, not cut down to "12". An empty
// replacement, which is a deletion, passes because no character in it can match.
bool CVVRenderer::isRefusedReplacement(std::string_view replacement) {
    // The cast matters where `char` is signed: bytes of 0x80 and above would be negative there and
    // pass for ASCII. One non-ASCII byte sends the whole text to the Unicode class checks below.
    const bool ascii = std::all_of(replacement.begin(), replacement.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        // Digits, spaces and control characters pass; every other ASCII character is a letter, a
        // punctuation character or a symbol.
        return std::any_of(replacement.begin(), replacement.end(), [](char c) {
            return !(plat::isAsciiDigit(c) || c == ' ' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f);
        });
    }
    return plat::hasLetterOrMark(replacement) || plat::hasPunctuation(replacement) || plat::hasSymbol(replacement);
}

bool CVVRenderer::shouldChangeCharacters(TextField& textField, Utf16Range range, const std::string& replacement) {
    VEMO_MAIN_THREAD();
    resetIdleTimer();
    if (isRefusedReplacement(replacement)) return false;
    return TextFieldRenderer::shouldChangeCharacters(textField, range, replacement);
}

Ref<View> CVVRenderer::getView() {
    VEMO_MAIN_THREAD();
    auto container = View::make({20, 120, 200, 40});
    container->addSubview(txtElement());
    Layout::make(*txtElement(), [&](Maker& m) {
        m.top().equalTo(*container, Attribute::top).offset(15);
        m.left().equalTo(*container, Attribute::left).offset(20);
        // The 40 points left free on the right hold the help button. `setErrorReach` below uses
        // the same width, so change the two together.
        m.right().equalTo(*container, Attribute::right).offset(-40);
    });

    // The renderer must already be owned by a `Ref`, as after `make`; otherwise this weak
    // reference is empty and a tap does nothing.
    plat::Weak<plat::Object> weak = weak_from_this();
    const Action help = [weak](plat::Object*) {
        if (auto self = std::static_pointer_cast<CVVRenderer>(weak.lock())) self->showCVVHelp();
    };
    const auto helpButton = HelpButton::make();
    helpButton.button->addTarget(weak, help, "showCVVHelp", kTouchUpInside);
    helpButton.touchArea->addTarget(weak, help, "showCVVHelp", kTouchUpInside);
    helpButton.place(*container, *txtElement());

    // Half a row wide: the error's lines may pass under the help button, to the container's margin.
    txtElement()->setErrorReach(40);
    keepRoomBelowField(*container);
    Layout::make(*container, [&](Maker& m) { m.height().greaterThanOrEqualTo(*txtElement(), Attribute::height); });
    return container;
}

void CVVRenderer::setCurrentCardName(std::string cardName) { cardName_ = std::move(cardName); }

void CVVRenderer::showCVVHelp() {
    auto& center = plat::NotificationCenter::defaultCenter();
    // Auto-focus is asked to switch off before the keyboard is asked to hide, since hiding it can
    // end the editing of a field.
    center.post(NotificationName::DidChangeAutoFocusCapabilityRequired, shared_from_this(), autoFocusInfo(false));
    center.post(NotificationName::DidHideKeyboardRequired, shared_from_this());
    // Without a card name (the generator always sets one) the generic help shows.
    auto content = CVVHelperView::make(cardName_.value_or(""), Screen::main().bounds().width());
    auto dialog = HelperView::make(content);
    dialog->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::cvvHelperViewId);
    dialog->setHelperDelegate(std::static_pointer_cast<CVVRenderer>(shared_from_this()));
    dialog->show(true);
}

void CVVRenderer::didHelperClosed() {
    VEMO_MAIN_THREAD();
    txtElement()->becomeFirstResponder();
}

}  // namespace vemo
