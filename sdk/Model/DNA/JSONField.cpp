#include "sdk/Model/DNA/JSONField.h"

#include "platform/foundation/JsonDecoder.h"

namespace vemo {

JSONField JSONField::decode(const plat::Any& object) {
    const plat::JsonDecoder decoder(object, plat::JsonDecoderOptions{.wholeFractionsAsIntegers = true});
    JSONField field;
    field.minLength = decoder.decodeIfPresent<std::int64_t>("minLength");
    field.maxLength = decoder.decodeIfPresent<std::int64_t>("maxLength");
    field.hidden = decoder.decodeIfPresent<bool>("hidden");
    field.clearOnError = decoder.decodeIfPresent<bool>("clearOnError");
    field.validators = decoder.decodeIfPresent<std::vector<std::string>>("validators");
    field.required = decoder.decodeIfPresent<bool>("required");
    field.sensitive = decoder.decodeIfPresent<bool>("sensitive");
    field.value = decoder.decodeIfPresent<std::string>("value");
    field.values = decoder.decodeIfPresent<std::map<std::string, std::string>>("values");
    return field;
}

}  // namespace vemo
