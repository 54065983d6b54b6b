#include "platform/foundation/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace plat {

namespace {

using nlohmann::json;

// Builds an Any straight from the parser's events (no intermediate json tree), refusing nesting
// deeper than kJsonMaxDepth.
class AnyBuilder : public nlohmann::json_sax<json> {
public:
    Any root;

    bool null() override { return put(Any()); }
    bool boolean(bool value) override { return put(Any(value)); }
    bool number_integer(number_integer_t value) override { return put(Any(static_cast<long long>(value))); }
    bool number_unsigned(number_unsigned_t value) override { return put(Any(static_cast<unsigned long long>(value))); }
    bool number_float(number_float_t value, const string_t&) override { return put(Any(static_cast<double>(value))); }
    bool string(string_t& value) override { return put(Any(std::move(value))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(Any(Dict{})); }
    bool key(string_t& value) override {
        keys_.back() = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Any(Array{})); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    Any* insert(Any value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        Any* top = stack_.back();
        if (auto* array = top->asArray()) {
            array->push_back(std::move(value));
            return &array->back();
        }
        // A repeated key replaces the earlier value.
        auto [slot, added] = top->asDict()->try_emplace(std::move(keys_.back()), std::move(value));
        if (!added) slot->second = std::move(value);
        return &slot->second;
    }
    bool put(Any value) {
        insert(std::move(value));
        return true;
    }
    bool open(Any container) {
        if (static_cast<int>(stack_.size()) >= kJsonMaxDepth) return false;
        // Children of an open container never move: its parent is not touched until it closes.
        stack_.push_back(insert(std::move(container)));
        keys_.emplace_back();
        return true;
    }
    bool close() {
        stack_.pop_back();
        keys_.pop_back();
        return true;
    }

    std::vector<Any*> stack_;
    std::vector<std::string> keys_;
};

std::optional<Any> parse(const char* begin, const char* end, JsonRead options) {
    if (begin == end) return std::nullopt;
    AnyBuilder builder;
    bool ok = false;
    try {
        ok = json::sax_parse(begin, end, &builder, nlohmann::detail::input_format_t::json, true, false);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!ok) return std::nullopt;
    auto kind = builder.root.kind();
    if (kind != Any::Kind::Array && kind != Any::Kind::Dict && !has(options, JsonRead::AllowFragments))
        return std::nullopt;
    return std::move(builder.root);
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
