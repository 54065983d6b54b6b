/*
 * Parses JSON text with nlohmann-json's event interface, so no nlohmann document tree is built.
 * Each event goes straight to a JsonValueBuilder, and its false return, as when nesting is too
 * deep, stops the parse. The finished value is taken from the builder only after the parser
 * reports success.
 */
#include "platform/foundation/JsonReference.h"

#include "platform/foundation/JsonValueBuilder.h"

#include <nlohmann/json.hpp>

namespace plat {

namespace {

using nlohmann::json;

class ReferenceEvents : public nlohmann::json_sax<json> {
public:
    JsonValueBuilder builder;

    bool null() override { return builder.value(Any()); }
    bool boolean(bool value) override { return builder.value(Any(value)); }
    // The parser sends negative integers here and non-negative ones to number_unsigned, so each
    // keeps its full 64-bit range.
    bool number_integer(number_integer_t value) override { return builder.value(Any(static_cast<long long>(value))); }
    bool number_unsigned(number_unsigned_t value) override {
        return builder.value(Any(static_cast<unsigned long long>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override {
        return builder.value(Any(static_cast<double>(value)));
    }
    bool string(string_t& value) override { return builder.value(Any(std::move(value))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return builder.openObject(); }
    bool key(string_t& value) override { return builder.key(value); }
    bool end_object() override { return builder.close(); }
    bool start_array(std::size_t) override { return builder.openArray(); }
    bool end_array() override { return builder.close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

}  // namespace

std::optional<Any> parseJsonReference(const char* begin, const char* end) {
    // Also covers two null pointers, before the parser sees them.
    if (begin == end) return std::nullopt;
    ReferenceEvents events;
    try {
        if (!json::sax_parse(begin, end, &events)) return std::nullopt;
    } catch (const std::exception&) {
        // Exceptions thrown while building, such as a failed allocation, also end as nullopt.
        return std::nullopt;
    }
    return events.builder.take();
}

}  // namespace plat
