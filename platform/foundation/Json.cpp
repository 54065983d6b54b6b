#include "platform/foundation/Json.h"

#include "platform/foundation/JsonReference.h"
#include "platform/foundation/JsonValueBuilder.h"
#include "platform/foundation/Utf.h"

#include <rapidjson/reader.h>
#include <nlohmann/json.hpp>

#include <locale.h>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {

namespace {

using nlohmann::json;

// A number's text, already held to the JSON grammar by the reader, read as the reference reader
// reads it: an integer literal as Int (UInt above INT64_MAX), anything else, and integers beyond
// 64 bits, as the correctly rounded double (the C library's, in the C locale); a value beyond the
// double range fails. (RapidJSON's own conversion is not used: at the edges of the double range it
// returns wrong values instead of failing.)
std::optional<Any> numberValue(std::string_view text) {
    const char* const end = text.data() + text.size();
    if (text.find_first_of(".eE") == std::string_view::npos) {
        if (text.front() == '-') {
            std::int64_t value = 0;
            if (std::from_chars(text.data(), end, value).ec == std::errc()) return Any(static_cast<long long>(value));
        } else {
            std::uint64_t value = 0;
            if (std::from_chars(text.data(), end, value).ec == std::errc())
                return Any(static_cast<unsigned long long>(value));
        }
    }
    // exit-safe: a locale_t is a handle (a pointer), never freed.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string terminated(text);
    const double value = strtod_l(terminated.c_str(), nullptr, cLocale);
    if (!std::isfinite(value)) return std::nullopt;
    return Any(value);
}

// RapidJSON's events into the value builder, numbers as text. The input is checked as UTF-8 before
// parsing, so an encoded surrogate (ED A0..BF) in a parsed string can only come from a \u escape:
// the reader pairs a high half with the low half that must follow it but lets a lone low half
// through, which is refused here.
class ReaderEvents {
public:
    JsonValueBuilder builder;

    bool Null() { return builder.value(Any()); }
    bool Bool(bool value) { return builder.value(Any(value)); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        auto number = numberValue(std::string_view(text, length));
        return number && builder.value(std::move(*number));
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return !escapesHalfSurrogate(text, length) && builder.value(Any(std::string(text, length)));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        return !escapesHalfSurrogate(text, length) && builder.key(std::string_view(text, length));
    }
    bool StartObject() { return builder.openObject(); }
    bool EndObject(rapidjson::SizeType) { return builder.close(); }
    bool StartArray() { return builder.openArray(); }
    bool EndArray(rapidjson::SizeType) { return builder.close(); }
    // Numbers arrive as text (kParseNumbersAsStringsFlag); these are never called.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(std::int64_t) { return false; }
    bool Uint64(std::uint64_t) { return false; }
    bool Double(double) { return false; }

private:
    static bool escapesHalfSurrogate(const char* text, std::size_t length) {
        const char* end = text + length;
        for (const char* p = text; p < end && (p = static_cast<const char*>(std::memchr(p, '\xED', end - p))); ++p)
            if (end - p > 1 && (static_cast<unsigned char>(p[1]) & 0xE0) == 0xA0) return true;
        return false;
    }
};

// RapidJSON's reader is strict JSON (no comments, trailing commas, NaN or leading zeros) and
// refuses any text after the value. What it leaves to the caller is done here: the byte-order mark,
// UTF-8 (one pass over the whole text, so the reader copies strings without transcoding them), and
// numbers (above). The reader takes a NUL byte for the end of the text, as the reference reader
// does: after a value it ends the text, inside a string or before any value it is an error. A
// number whose exponent alone is past the double range (0e400) it refuses outright, though its value
// may be finite: such texts go to the reference reader.
std::optional<Any> parse(const char* begin, const char* end, JsonRead options) {
    const char* const whole = begin;
    const char* const wholeEnd = end;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (std::string_view(begin, end - begin).starts_with(kByteOrderMark)) begin += kByteOrderMark.size();
    if (begin == end) return std::nullopt;  // before memchr, which wants a real pointer even for no bytes
    if (const void* nul = std::memchr(begin, '\0', end - begin)) end = static_cast<const char*>(nul);
    if (begin == end || !isValidUtf8(std::string_view(begin, end - begin))) return std::nullopt;

    // Parsed in place, in a copy of the text: the reader then keeps strings and numbers where they
    // are instead of on its own stack, whose first push offsets a null pointer (undefined
    // behaviour). The copy ends with a NUL, the reader's end of text.
    std::string text(begin, end);
    ReaderEvents events;
    rapidjson::InsituStringStream stream(text.data());
    rapidjson::Reader reader;
    std::optional<Any> root;
    const auto result =
        reader.Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag>(stream, events);
    if (!result.IsError())
        root = events.builder.take();
    else if (result.Code() == rapidjson::kParseErrorNumberTooBig)
        root = parseJsonReference(whole, wholeEnd);
    if (!root) return std::nullopt;
    if (root->kind() != Any::Kind::Array && root->kind() != Any::Kind::Dict && !has(options, JsonRead::AllowFragments))
        return std::nullopt;
    return root;
}

// nullopt when the value holds something JSON cannot express.
std::optional<json> toJson(const Any& value, int depth) {
    if (depth > kJsonMaxDepth) return std::nullopt;
    switch (value.kind()) {
    case Any::Kind::Null: return json(nullptr);
    case Any::Kind::Bool: return json(*value.asBool());
    case Any::Kind::Int: return json(*value.asInt());
    case Any::Kind::UInt: return json(*value.asUInt());
    case Any::Kind::Double: {
        double d = *value.asDouble();
        if (!std::isfinite(d)) return std::nullopt;
        return json(d);
    }
    case Any::Kind::String: return json(*value.asString());
    case Any::Kind::Array: {
        json out = json::array();
        for (auto& item : *value.asArray()) {
            auto converted = toJson(item, depth + 1);
            if (!converted) return std::nullopt;
            out.push_back(std::move(*converted));
        }
        return out;
    }
    case Any::Kind::Dict: {
        json out = json::object();
        for (auto& [key, item] : *value.asDict()) {
            auto converted = toJson(item, depth + 1);
            if (!converted) return std::nullopt;
            out[key] = std::move(*converted);
        }
        return out;
    }
    case Any::Kind::Object:
    case Any::Kind::Opaque: return std::nullopt;
    }
    return std::nullopt;
}

bool isJsonValue(const Any& value, int depth) {
    if (depth > kJsonMaxDepth) return false;
    switch (value.kind()) {
    case Any::Kind::Null:
    case Any::Kind::Bool:
    case Any::Kind::Int:
    case Any::Kind::UInt:
    case Any::Kind::String: return true;
    case Any::Kind::Double: return std::isfinite(*value.asDouble());
    case Any::Kind::Array:
        for (auto& item : *value.asArray())
            if (!isJsonValue(item, depth + 1)) return false;
        return true;
    case Any::Kind::Dict:
        for (auto& [key, item] : *value.asDict())
            if (!isJsonValue(item, depth + 1)) return false;
        return true;
    case Any::Kind::Object:
    case Any::Kind::Opaque: return false;
    }
    return false;
}

// "/", and with HtmlSafe "<", ">", "&", U+2028, U+2029, occur only inside strings in the writer's
// output, so escaping them byte by byte afterwards is exact.
std::string escapeExtra(const std::string& text, bool htmlSafe) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '/') {
            out += "\\/";
        } else if (htmlSafe && c == '<') {
            out += "\\u003c";
        } else if (htmlSafe && c == '>') {
            out += "\\u003e";
        } else if (htmlSafe && c == '&') {
            out += "\\u0026";
        } else if (htmlSafe && c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
                   (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<Any> parseJson(const Bytes& bytes, JsonRead options) {
    auto* begin = reinterpret_cast<const char*>(bytes.data());
    return parse(begin, begin + bytes.size(), options);
}

std::optional<Any> parseJson(std::string_view text, JsonRead options) {
    return parse(text.data(), text.data() + text.size(), options);
}

std::optional<std::string> writeJsonString(const Any& value, JsonWrite options) {
    auto tree = toJson(value, 0);
    if (!tree) return std::nullopt;
    std::string text;
    try {
        text = tree->dump(has(options, JsonWrite::Pretty) ? 2 : -1, ' ', false, json::error_handler_t::strict);
    } catch (const json::exception&) {
        return std::nullopt;  // a string that is not valid UTF-8
    }
    return escapeExtra(text, has(options, JsonWrite::HtmlSafe));
}

std::optional<Bytes> writeJson(const Any& value, JsonWrite options) {
    auto text = writeJsonString(value, options);
    if (!text) return std::nullopt;
    return Bytes(text->begin(), text->end());
}

bool isValidJsonObject(const Any& value) {
    if (value.kind() != Any::Kind::Array && value.kind() != Any::Kind::Dict) return false;
    return isJsonValue(value, 0);
}

}  // namespace plat
