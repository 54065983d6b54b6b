#include "sdk/Util/SensitiveValues.h"

#include "platform/foundation/CharClass.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/Utf.h"

#include <algorithm>
#include <mutex>

namespace vemo {

namespace {

using Forms = std::vector<std::string>;

// The living sets, and the forms of all their values (lower case, longest first) that `redact`
// looks for. The registry is permanent: a set may go after the end of main.
struct Registry {
    std::mutex mutex;
    std::vector<const std::vector<std::string>*> values;  // each living set's own values
    std::shared_ptr<const Forms> forms = std::make_shared<const Forms>();
};

Registry& registry() {
    static plat::Permanent<Registry> shared;
    return *shared;
}

bool isAsciiLetterOrDigit(char c) { return plat::isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = lowerAscii(c);
    return lower;
}

void appendHex4(std::string& out, unsigned value) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(value >> shift) & 0xF]);
}

// The value as a JSON string writer that escapes slashes and everything outside ASCII would
// write it (without the quotes).
std::string jsonEscaped(std::string_view value) {
    std::string out;
    for (size_t pos = 0; pos < value.size();) {
        const auto byte = static_cast<unsigned char>(value[pos]);
        if (byte < 0x80) {
            if (value[pos] == '/' || value[pos] == '"' || value[pos] == '\\') out.push_back('\\');
            out.push_back(value[pos++]);
            continue;
        }
        size_t next = pos;
        const char32_t code = plat::codePointAt(value, pos, next);
        if (next <= pos) next = pos + 1;
        if (code >= 0x10000) {
            const char32_t offset = code - 0x10000;
            out += "\\u";
            appendHex4(out, 0xD800 + (offset >> 10));
            out += "\\u";
            appendHex4(out, 0xDC00 + (offset & 0x3FF));
        } else {
            out += "\\u";
            appendHex4(out, code);
        }
        pos = next;
    }
    return out;
}

// The value percent-encoded: every byte but letters, digits and "-._~" as %XX.
std::string percentEncoded(std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (isAsciiLetterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        }
    }
    return out;
}

// Rebuilds the forms from the living sets' values; the registry's lock is held.
void rebuildForms(Registry& shared) {
    Forms forms;
    for (const auto* values : shared.values) {
        for (const auto& value : *values) {
            for (const std::string& form : {std::string(value), jsonEscaped(value), percentEncoded(value)}) {
                forms.push_back(lowerAscii(form));
            }
        }
    }
    std::sort(forms.begin(), forms.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    shared.forms = std::make_shared<const Forms>(std::move(forms));
}

std::shared_ptr<const Forms> currentForms() {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    return shared.forms;
}

enum class Edge { Digit, Word, Other };

// What may not touch a value on the side where it ends with `c`: a digit touches nothing that is
// a digit, a letter nothing that is a letter or a digit (bytes of other characters count as
// letters).
Edge edgeOf(char c) {
    if (plat::isAsciiDigit(c)) return Edge::Digit;
    if (isAsciiLetterOrDigit(c) || static_cast<unsigned char>(c) >= 0x80) return Edge::Word;
    return Edge::Other;
}

bool touches(Edge edge, char neighbour) {
    switch (edge) {
    case Edge::Digit: return plat::isAsciiDigit(neighbour);
    case Edge::Word: return edgeOf(neighbour) != Edge::Other;
    case Edge::Other: return false;
    }
    return false;
}

// `text` with every whole occurrence of `form` (lower case) replaced.
std::string replaceForm(const std::string& text, const std::string& form) {
    const auto equalIgnoringCase = [](char a, char b) { return lowerAscii(a) == b; };
    const Edge first = edgeOf(form.front());
    const Edge last = edgeOf(form.back());
    std::string out;
    size_t copied = 0;
    for (auto it = text.begin();;) {
        it = std::search(it, text.end(), form.begin(), form.end(), equalIgnoringCase);
        if (it == text.end()) break;
        const size_t begin = static_cast<size_t>(it - text.begin());
        const size_t end = begin + form.size();
        const bool whole =
            (begin == 0 || !touches(first, text[begin - 1])) && (end == text.size() || !touches(last, text[end]));
        if (!whole) {
            ++it;
            continue;
        }
        out.append(text, copied, begin - copied);
        out.append(SensitiveValues::kRedacted);
        copied = end;
        it = text.begin() + static_cast<std::ptrdiff_t>(end);
    }
    if (copied == 0) return text;
    out.append(text, copied, std::string::npos);
    return out;
}

// A value of digits as a JSON number writes it ("073" as "73"); empty for any other value and for
// zeros alone (a value "000" would blank out every 0).
std::string withoutLeadingZeros(std::string_view form) {
    if (form.empty() || form.front() != '0') return {};
    if (!std::all_of(form.begin(), form.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    const size_t first = form.find_first_not_of('0');
    return first == std::string_view::npos ? std::string() : std::string(form.substr(first));
}

}  // namespace

std::shared_ptr<SensitiveValues> SensitiveValues::create() {
    std::shared_ptr<SensitiveValues> set(new SensitiveValues);
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    shared.values.push_back(&set->values_);
    return set;
}

SensitiveValues::~SensitiveValues() {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    const auto found = std::find(shared.values.begin(), shared.values.end(), &values_);
    if (found == shared.values.end()) return;
    shared.values.erase(found);
    rebuildForms(shared);
}

void SensitiveValues::add(std::string_view value) {
    if (value.size() < kMinLength) return;
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    if (std::find(values_.begin(), values_.end(), value) != values_.end()) return;
    values_.emplace_back(value);
    rebuildForms(shared);
}

std::string SensitiveValues::redact(std::string_view text) {
    const auto forms = currentForms();
    std::string out(text);
    for (const auto& form : *forms) out = replaceForm(out, form);
    return out;
}

plat::Any SensitiveValues::redactDocument(const plat::Any& value) {
    if (auto text = value.asString()) return plat::Any(redact(*text));
    if (value.isNumber()) {
        // The number as JSON writes it (digits, sign, point, exponent): its own lower case.
        const auto written = plat::writeJsonString(value);
        if (!written) return value;
        const auto forms = currentForms();
        const bool isValue = std::any_of(forms->begin(), forms->end(), [&](const std::string& form) {
            return form == *written || withoutLeadingZeros(form) == *written;
        });
        return isValue ? plat::Any(std::string(kRedacted)) : value;
    }
    if (const plat::Dict* dict = value.asDict()) {
        plat::Dict redacted;
        for (const auto& [key, member] : *dict) redacted.emplace(redact(key), redactDocument(member));
        return plat::Any(std::move(redacted));
    }
    if (const plat::Array* array = value.asArray()) {
        plat::Array redacted;
        redacted.reserve(array->size());
        for (const auto& item : *array) redacted.push_back(redactDocument(item));
        return plat::Any(std::move(redacted));
    }
    return value;
}

}  // namespace vemo
