// vemo-images: draws one PNG per image name the brand catalogue and the test-card list use, into
// <bundle>/Images/<name>.png: a rounded card in the brand's colour with its name in a small
// built-in bitmap font, round status badges, and the drop-down fields' arrow. Deterministic output (same bytes every run).
//   vemo-images <bundle directory>
#include <zlib.h>

#include <sys/stat.h>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// 5x7 glyphs, one string per row, '#' = ink.
const std::map<char, std::array<const char*, 7>>& font() {
    static const std::map<char, std::array<const char*, 7>> glyphs = {
        {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
        {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
        {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
        {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
        {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
        {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
        {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
        {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
        {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
        {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
        {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
        {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
        {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
        {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
        {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
        {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
        {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
        {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
        {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
        {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
        {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
        {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
        {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
        {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
        {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
        {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
        {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
        {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
        {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
        {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
        {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
        {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
    };
    return glyphs;
}

class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height) * 4, 0) {}

    void set(int x, int y, Rgb c, std::uint8_t alpha = 255) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        auto* p = &pixels_[static_cast<std::size_t>(y * width_ + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = alpha;
    }

    void roundedRect(int radius, Rgb c) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                int dx = x < radius ? radius - x : (x >= width_ - radius ? x - (width_ - radius - 1) : 0);
                int dy = y < radius ? radius - y : (y >= height_ - radius ? y - (height_ - radius - 1) : 0);
                if (dx * dx + dy * dy <= radius * radius) set(x, y, c);
            }
    }

    void circle(Rgb c) {
        const double cx = (width_ - 1) / 2.0, cy = (height_ - 1) / 2.0, r = width_ / 2.0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) set(x, y, c);
    }

    void band(int y0, int h, Rgb c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = 0; x < width_; ++x)
                if (pixels_[static_cast<std::size_t>(y * width_ + x) * 4 + 3]) set(x, y, c);
    }

    // Centred text at `scale` pixels per font dot; one dot of space between glyphs.
    void text(const std::string& s, int centreY, int scale, Rgb c) {
        const int w = static_cast<int>(s.size()) * 6 * scale - scale;
        int x0 = (width_ - w) / 2;
        const int y0 = centreY - 7 * scale / 2;
        for (char ch : s) {
            auto glyph = font().find(ch);
            if (glyph != font().end()) {
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (glyph->second[static_cast<std::size_t>(row)][col] == '#')
                            for (int sy = 0; sy < scale; ++sy)
                                for (int sx = 0; sx < scale; ++sx) set(x0 + col * scale + sx, y0 + row * scale + sy, c);
            }
            x0 += 6 * scale;
        }
    }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<std::uint32_t>(crc));
}

// An 8-bit RGBA PNG, filter 0 on every row, zlib level 9.
std::vector<std::uint8_t> encodePng(const Canvas& canvas) {
    std::vector<std::uint8_t> raw;
    const std::size_t stride = static_cast<std::size_t>(canvas.width()) * 4;
    for (int y = 0; y < canvas.height(); ++y) {
        raw.push_back(0);
        const auto* row = canvas.pixels().data() + static_cast<std::size_t>(y) * stride;
        raw.insert(raw.end(), row, row + stride);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
    packed.resize(size);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(canvas.width()));
    put32(header, static_cast<std::uint32_t>(canvas.height()));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filter 0, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

struct CardImage {
    const char* name;
    const char* label;
    Rgb colour;
};

// Every logo name of the brand catalogue (29), with its label and colour.
const CardImage kCards[] = {
    {"ImgDefaultCard", "CARD", {0x8a, 0x93, 0x9b}},
    {"ImgCBCard", "CB", {0x00, 0x6a, 0x8e}},
    {"ImgVisaCard", "VISA", {0x1a, 0x1f, 0x71}},
    {"ImgMastercardCard", "MASTERCARD", {0xeb, 0x00, 0x1b}},
    {"ImgAmexCard", "AMEX", {0x2e, 0x77, 0xbb}},
    {"ImgBanContactCard", "BANCONTACT", {0x00, 0x5a, 0x9c}},
    {"ImgMaestroCard", "MAESTRO", {0x00, 0x99, 0xdf}},
    {"ImgVisaElectronCard", "ELECTRON", {0x1a, 0x1f, 0x71}},
    {"ImgDinersCard", "DINERS", {0x00, 0x4a, 0x97}},
    {"ImgDiscoverCard", "DISCOVER", {0xf4, 0x79, 0x20}},
    {"ImgJCBCard", "JCB", {0x0b, 0x8a, 0x3e}},
    {"ImgApetizCard", "APETIZ", {0xe6, 0x4a, 0x19}},
    {"ImgAuraCard", "AURA", {0x6a, 0x1b, 0x9a}},
    {"ImgCabalDebitCard", "CABAL DEBIT", {0x00, 0x5b, 0x96}},
    {"ImgCabalCard", "CABAL", {0x00, 0x5b, 0x96}},
    {"ImgChqDejCard", "CHQ DEJ", {0xd8, 0x1b, 0x60}},
    {"ImgEdenredCard", "EDENRED", {0xc6, 0x28, 0x28}},
    {"ImgHiperCard", "HIPER", {0xf5, 0x7c, 0x00}},
    {"ImgHipercardCard", "HIPERCARD", {0xb7, 0x1c, 0x1c}},
    {"ImgMastercardDebitCard", "MC DEBIT", {0xeb, 0x00, 0x1b}},
    {"ImgMcCordobesaCard", "CORDOBESA", {0x2e, 0x7d, 0x32}},
    {"ImgNaranjaCard", "NARANJA", {0xef, 0x6c, 0x00}},
    {"ImgSodexoCard", "SODEXO", {0x28, 0x35, 0x93}},
    {"ImgVisaDebitCard", "VISA DEBIT", {0x1a, 0x1f, 0x71}},
    {"ImgEloCard", "ELO", {0x21, 0x21, 0x21}},
    {"ImgUnionPayCard", "UNIONPAY", {0x00, 0x5b, 0x7f}},
    {"ImgE-CarteBleueCard", "E-CARTEBLEUE", {0x15, 0x65, 0xc0}},
    {"ImgVPayCard", "V PAY", {0x1a, 0x1f, 0x71}},
    {"ImgCarnetCard", "CARNET", {0x00, 0x83, 0x8f}},
};

// The four test-card outcomes.
const CardImage kStatuses[] = {
    {"ImgAcceptedStatus", "OK", {0x2e, 0x7d, 0x32}},
    {"ImgRefusedStatus", "NO", {0xc6, 0x28, 0x28}},
    {"ImgAccepted3DStatus", "3D", {0x2e, 0x7d, 0x32}},
    {"ImgRefused3DStatus", "3D", {0xc6, 0x28, 0x28}},
};

// The card-number and security-code fields' own pictures: the scan offer's camera and the
// security-code help (the back of a card; the front of an AMEX card).
const CardImage kFieldCards[] = {
    {"ImgCVVHelp", "CVV 123", {0x54, 0x5b, 0x64}},
    {"ImgCVVHelpAmex", "AMEX CID", {0x2e, 0x77, 0xbb}},
};
const CardImage kFieldBadges[] = {
    {"ImgCapture", "C", {0x31, 0x3a, 0x6e}},
};

bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vemo-images <bundle directory>\n";
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/Images";
    mkdir(dir.c_str(), 0755);
    const Rgb white{0xff, 0xff, 0xff};
    std::vector<CardImage> cards(std::begin(kCards), std::end(kCards));
    cards.insert(cards.end(), std::begin(kFieldCards), std::end(kFieldCards));
    for (const auto& card : cards) {
        Canvas canvas(100, 64);
        canvas.roundedRect(8, card.colour);
        canvas.band(44, 6,
                    {static_cast<std::uint8_t>(card.colour.r / 2), static_cast<std::uint8_t>(card.colour.g / 2),
                     static_cast<std::uint8_t>(card.colour.b / 2)});
        const int scale = std::strlen(card.label) * 12 <= 92 ? 2 : 1;
        canvas.text(card.label, 24, scale, white);
        if (!write(dir + "/" + card.name + ".png", encodePng(canvas))) return 1;
    }
    {
        // The drop-down fields' arrow: a grey chevron pointing down, 3 pixels thick.
        Canvas canvas(30, 30);
        const Rgb grey{0x80, 0x80, 0x80};
        for (int x = 7; x <= 22; ++x) {
            const int y = 11 + (x <= 15 ? x - 7 : 22 - x);
            for (int t = 0; t < 3; ++t) canvas.set(x, y + t, grey);
        }
        if (!write(dir + "/ImgDownArrow.png", encodePng(canvas))) return 1;
    }
    std::vector<CardImage> badges(std::begin(kStatuses), std::end(kStatuses));
    badges.insert(badges.end(), std::begin(kFieldBadges), std::end(kFieldBadges));
    for (const auto& status : badges) {
        Canvas canvas(32, 32);
        canvas.circle(status.colour);
        canvas.text(status.label, 16, 2, white);
        if (!write(dir + "/" + status.name + ".png", encodePng(canvas))) return 1;
    }
    return 0;
}
