#include "platform/foundation/PropertyList.h"

#include "platform/foundation/PosixFileSystem.h"

#include <plist/plist.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace plat {

namespace {

constexpr int kMaxDepth = kPlistMaxDepth;
constexpr double kSecondsFrom1970To2001 = 978307200.0;
// The most values a binary property list may expand to (a shared object counts at each use).
constexpr uint64_t kMaxBinaryNodes = 1u << 20;

// ---- limits checked before libplist sees the bytes --------------------------------------------
// libplist reads, writes and frees trees recursively and expands a binary list's shared objects at
// every use, so a deep or a self-multiplying file exhausts the stack or the memory inside it. Both
// formats are walked here first, without recursion, and refused beyond the limits.

bool isTagEnd(char c) { return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool startsTag(std::string_view text, size_t at, std::string_view name) {
    return text.compare(at, name.size(), name) == 0 && at + name.size() < text.size() &&
           isTagEnd(text[at + name.size()]);
}

// XML: the nesting of <dict> and <array> elements (tags in comments count too, which only errs on
// the side of refusing).
bool xmlWithinLimits(std::string_view text) {
    int depth = 0;
    for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        if (i + 1 < text.size() && text[i + 1] == '/') {
            if (startsTag(text, i + 2, "dict") || startsTag(text, i + 2, "array")) --depth;
            continue;
        }
        if (!startsTag(text, i + 1, "dict") && !startsTag(text, i + 1, "array")) continue;
        const size_t close = text.find('>', i);
        if (close == std::string_view::npos) return true;  // unterminated: libplist refuses it
        if (text[close - 1] == '/') continue;  // <dict/>: empty
        if (++depth > kMaxDepth) return false;
    }
    return true;
}

uint64_t readBigEndian(const Bytes& bytes, uint64_t at, unsigned size) {
    uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i) value = (value << 8) | bytes[at + i];
    return value;
}

// Binary: walks the object graph from the top object, counting depth and expanded values.
bool binaryWithinLimits(const Bytes& bytes) {
    constexpr uint64_t kHeader = 8;
    constexpr uint64_t kTrailer = 32;
    const uint64_t size = bytes.size();
    if (size < kHeader + kTrailer) return false;
    const uint64_t trailer = size - kTrailer;
    const unsigned offsetSize = bytes[trailer + 6];
    const unsigned refSize = bytes[trailer + 7];
    const uint64_t objects = readBigEndian(bytes, trailer + 8, 8);
    const uint64_t top = readBigEndian(bytes, trailer + 16, 8);
    const uint64_t table = readBigEndian(bytes, trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || objects == 0 || top >= objects ||
        table < kHeader || table > trailer || objects > (trailer - table) / offsetSize) {
        return false;
    }
    struct Pending {
        uint64_t object;
        int depth;
    };
    std::vector<Pending> stack{{top, 0}};
    uint64_t nodes = 1;
    while (!stack.empty()) {
        const Pending item = stack.back();
        stack.pop_back();
        const uint64_t offset = readBigEndian(bytes, table + item.object * offsetSize, offsetSize);
        if (offset < kHeader || offset >= table) return false;
        const uint8_t marker = bytes[offset];
        const unsigned type = marker >> 4;
        if (type != 0xA && type != 0xC && type != 0xD) continue;  // holds no references
        if (item.depth + 1 > kMaxDepth) return false;
        uint64_t count = marker & 0xF;
        uint64_t refs = offset + 1;
        if (count == 0xF) {  // the count follows as an integer object
            if (refs >= table || (bytes[refs] >> 4) != 0x1) return false;
            const unsigned countSize = 1u << (bytes[refs] & 0xF);
            if (countSize > 8 || refs + 1 + countSize > table) return false;
            count = readBigEndian(bytes, refs + 1, countSize);
            refs += 1 + countSize;
        }
        const uint64_t references = type == 0xD ? 2 : 1;
        if (count > (table - refs) / refSize / references) return false;
        for (uint64_t i = 0; i < count * references; ++i) {
            const uint64_t child = readBigEndian(bytes, refs + i * refSize, refSize);
            if (child >= objects || ++nodes > kMaxBinaryNodes) return false;
            stack.push_back({child, item.depth + 1});
        }
    }
    return true;
}

bool withinLimits(const Bytes& bytes) {
    static constexpr std::string_view kBinaryMagic = "bplist00";
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.substr(0, kBinaryMagic.size()) == kBinaryMagic) return binaryWithinLimits(bytes);
    return xmlWithinLimits(text);
}

std::optional<Any> convert(plist_t node, int depth) {
    if (!node || depth > kMaxDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return Any(value != 0);
    }
    case PLIST_UINT: {
        // Property-list integers are signed 64-bit; this libplist keeps them in a uint64.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return Any(static_cast<long long>(static_cast<int64_t>(value)));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return Any(value);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* value = plist_get_string_ptr(node, &length);
        return Any(std::string(value ? value : "", value ? length : 0));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* data = plist_get_data_ptr(node, &length);
        auto* bytes = reinterpret_cast<const uint8_t*>(data);
        return Any::opaque(Bytes(bytes, bytes + (data ? length : 0)));
    }
    case PLIST_DATE: {
        int32_t seconds = 0, micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        return Any::opaque(PlistDate{kSecondsFrom1970To2001 + seconds + micros / 1e6});
    }
    case PLIST_ARRAY: {
        Array out;
        uint32_t size = plist_array_get_size(node);
        out.reserve(size);
        for (uint32_t i = 0; i < size; ++i) {
            auto item = convert(plist_array_get_item(node, i), depth + 1);
            if (item) out.push_back(std::move(*item));
        }
        return Any(std::move(out));
    }
    case PLIST_DICT: {
        Dict out;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        if (!iter) return Any(std::move(out));
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            auto item = convert(value, depth + 1);
            if (key && item) out[key] = std::move(*item);
            std::free(key);
        }
        std::free(iter);
        return Any(std::move(out));
    }
    default: return std::nullopt;  // keys, UIDs: not values of their own
    }
}

// This libplist aborts the process (an assertion) when asked for a dictionary key that holds a NUL
// character, which a damaged file can produce. Writing the tree out as XML and reading that back
// gives keys without NUL (the XML writer stops at it), so only the clean tree is walked.
plist_t parseClean(const Bytes& bytes) {
    plist_t first = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &first);
    if (!first) return nullptr;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(first, &xml, &length);
    plist_free(first);
    if (!xml) return nullptr;
    plist_t clean = nullptr;
    plist_from_xml(xml, length, &clean);
    plist_to_xml_free(xml);
    return clean;
}

}  // namespace

std::optional<Dict> readPlistDictionary(const Bytes& bytes) {
    if (bytes.empty() || bytes.size() > kPlistMaxBytes || !withinLimits(bytes)) return std::nullopt;
    plist_t root = parseClean(bytes);
    if (!root) return std::nullopt;
    std::optional<Dict> out;
    if (plist_get_node_type(root) == PLIST_DICT) {
        if (auto value = convert(root, 0)) out = std::move(*value->asDict());
    }
    plist_free(root);
    return out;
}

std::optional<Dict> readPlistDictionary(const std::string& path) {
    auto bytes = PosixFileSystem::shared().readBytes(path);
    if (!bytes) return std::nullopt;
    return readPlistDictionary(*bytes);
}

}  // namespace plat
