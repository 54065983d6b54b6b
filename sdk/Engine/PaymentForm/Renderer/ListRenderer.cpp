/*
 * Turns a field's code-to-label pairs into drop-down rows while the object is constructed, and
 * chooses the initial row when the view is asked for. Texts are looked up in the constructor
 * alone, so `getView` merely selects among rows that already exist.
 */
#include "sdk/Engine/PaymentForm/Renderer/ListRenderer.h"

#include "platform/foundation/Strings.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/Util/LanguageUtil.h"
#include "sdk/Util/MainThreadCheck.h"

namespace vemo {

plat::Ref<ListRenderer> ListRenderer::make(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag) {
    VEMO_MAIN_THREAD();
    return std::make_shared<ListRenderer>(std::move(field), std::move(binder), tag);
}

ListRenderer::ListRenderer(plat::Ref<Field> fieldIn, plat::Ref<Binder> binderIn, int tag)
    : DropDownRenderer(std::move(fieldIn), std::move(binderIn), tag) {
    for (const auto& [code, label] : field()->values) {
        std::string text = LanguageUtil::getLocalizedStringForKey("kLangValue_" + code + "_Key");
        // A missing text is recognised by the key coming back inside the result, so the test looks
        // for the key's prefix.
        if (plat::contains(text, "kLangValue")) {
            ErrorTracker::send(description(),
                               "List " + field()->fieldName + ", " + text + " doesn't exist in string resource", 2);
            text = label;
        }
        appendRow(text, code);
    }
}

plat::Ref<plat::ui::View> ListRenderer::getView() {
    VEMO_MAIN_THREAD();
    auto view = DropDownRenderer::getView();
    if (field()->value && !field()->value->empty()) {
        selectRowsWithValue(*field()->value);
    } else if (field()->isRequired == true && field()->values.size() == 1) {
        selectRowsWithValue(field()->values.begin()->first);
    }
    // Comes after the default was selected, so the bound code has the last word on the row.
    selectRowsWithValue(binder()->value());
    return view;
}

}  // namespace vemo
