/*
 * Reads one JSON field object into a record of optional members, which Field::from later turns
 * into a field with rules. Unknown members are passed over, while a known member of the wrong type
 * ends the whole read.
 */
#include "sdk/Model/DNA/JSONField.h"

#include "platform/foundation/JsonDecoder.h"

namespace vemo {

JSONField JSONField::decode(const plat::Any& object) {
    const plat::JsonDecoder decoder(object, plat::JsonDecoderOptions{.wholeFractionsAsIntegers = true});
    const plat::Dict* members = object.asDict();
    // Must come before the loop, which dereferences the pointer. An empty object passes and yields
    // a record with nothing set.
    if (!members) throw plat::DecodeError("", "not an object");
    // One walk over the members (a field object holds a handful of them): each known name is read
    // with the decoder's rules, every other member is ignored.
    JSONField field;
    for (const auto& [key, value] : *members) {
        if (key == "minLength") {
            field.minLength = decoder.decodeValue<std::int64_t>(value, key);
        } else if (key == "maxLength") {
            field.maxLength = decoder.decodeValue<std::int64_t>(value, key);
        } else if (key == "hidden") {
            field.hidden = decoder.decodeValue<bool>(value, key);
        } else if (key == "clearOnError") {
            field.clearOnError = decoder.decodeValue<bool>(value, key);
        } else if (key == "validators") {
            // Names are kept in JSON order and not checked here; Field::from picks out the ones it
            // knows.
            field.validators = decoder.decodeValue<std::vector<std::string>>(value, key);
        } else if (key == "required") {
            field.required = decoder.decodeValue<bool>(value, key);
        } else if (key == "sensitive") {
            field.sensitive = decoder.decodeValue<bool>(value, key);
        } else if (key == "value") {
            field.value = decoder.decodeValue<std::string>(value, key);
        } else if (key == "values") {
            field.values = decoder.decodeValue<std::map<std::string, std::string>>(value, key);
        }
    }
    // The record's name is still empty here; Field::from takes the name as a separate argument.
    return field;
}

}  // namespace vemo
