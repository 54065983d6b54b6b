/*
 * Builds a field's localized label from its name: "doRegister" is looked up as
 * "kLangField_doRegister_Key", and a null field as "kLangField__Key".
 */
#include "sdk/Engine/PaymentForm/Renderer/Core/AbstractRendererProtocol.h"

#include "sdk/Util/LanguageUtil.h"

namespace vemo {

std::string AbstractRendererProtocol::getLabel() const {
    const plat::Ref<Field> field = getField();
    const std::string name = field ? field->fieldName : std::string();
    return LanguageUtil::getLocalizedStringForKey("kLangField_" + name + "_Key");
}

}  // namespace vemo
