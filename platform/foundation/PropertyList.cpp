#include "platform/foundation/PropertyList.h"

#include "platform/foundation/PosixFileSystem.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>

namespace plat {

namespace {

constexpr int kMaxDepth = 512;
constexpr double kSecondsFrom1970To2001 = 978307200.0;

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
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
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
