#include "platform/foundation/Base64.h"

#include <array>

namespace plat {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kPad = -2;
constexpr int8_t kUnknown = -1;

constexpr std::array<int8_t, 256> makeValues() {
    std::array<int8_t, 256> values{};
    for (auto& v : values) v = kUnknown;
    for (int i = 0; i < 64; ++i) values[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    values['='] = kPad;
    return values;
}
constexpr auto kValues = makeValues();

}  // namespace

namespace {

// The bytes of `text`, which holds only the alphabet and pads; nullopt when the pads are misplaced.
std::optional<Bytes> decodeKept(std::string_view kept) {
    if (kept.size() % 4 != 0) return std::nullopt;
    size_t pads = 0;
    while (pads < kept.size() && kept[kept.size() - 1 - pads] == '=') ++pads;
    if (pads > 2 || kept.find('=') < kept.size() - pads) return std::nullopt;

    const size_t symbols = kept.size() - pads;
    Bytes out(symbols / 4 * 3 + (pads == 0 ? 0 : 3 - pads));
    auto value = [&](size_t at) { return static_cast<uint32_t>(kValues[static_cast<uint8_t>(kept[at])]); };
    size_t i = 0;
    size_t o = 0;
    for (; i + 4 <= symbols; i += 4, o += 3) {
        const uint32_t bits = value(i) << 18 | value(i + 1) << 12 | value(i + 2) << 6 | value(i + 3);
        out[o] = static_cast<uint8_t>(bits >> 16);
        out[o + 1] = static_cast<uint8_t>(bits >> 8);
        out[o + 2] = static_cast<uint8_t>(bits);
    }
    if (symbols - i == 3) {  // one pad: two bytes
        const uint32_t bits = value(i) << 10 | value(i + 1) << 4 | value(i + 2) >> 2;
        out[o] = static_cast<uint8_t>(bits >> 8);
        out[o + 1] = static_cast<uint8_t>(bits);
    } else if (symbols - i == 2) {  // two pads: one byte
        out[o] = static_cast<uint8_t>(value(i) << 2 | value(i + 1) >> 4);
    }
    return out;
}

}  // namespace

std::optional<Bytes> base64Decode(std::string_view text, IgnoreUnknown ignore) {
    // Keep the alphabet and the pads, skipping (or refusing) everything else; a text without
    // anything to skip (the usual case) is read in place. Eight characters at a step: unknown
    // characters are the only ones whose value has its sign bit set.
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint8_t signs = 0;
        for (size_t k = 0; k < 8; ++k) signs |= static_cast<uint8_t>(kValues[static_cast<uint8_t>(text[i + k])]);
        if (signs & 0x80) break;
    }
    for (; i < text.size(); ++i) {
        if (kValues[static_cast<uint8_t>(text[i])] != kUnknown) continue;
        if (ignore == IgnoreUnknown::No) return std::nullopt;
        std::string compacted;
        compacted.reserve(text.size());
        compacted.append(text.substr(0, i));
        for (char c : text.substr(i))
            if (kValues[static_cast<uint8_t>(c)] != kUnknown) compacted.push_back(c);
        return decodeKept(compacted);
    }
    return decodeKept(text);
}

std::string base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t bits = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        for (int shift : {18, 12, 6, 0}) out.push_back(kAlphabet[(bits >> shift) & 63]);
    }
    if (const size_t rest = bytes.size() - i; rest > 0) {
        const uint32_t bits = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
        out.push_back(kAlphabet[(bits >> 18) & 63]);
        out.push_back(kAlphabet[(bits >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(bits >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::string base64Encode(const Bytes& bytes) {
    return base64Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace plat
