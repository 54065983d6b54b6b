/*
 * Breaks text into lines and measures them. Both entry points rest on lineWidth, which prefers the
 * width a display reports and falls back to counting graphemes, so the same text can wrap
 * differently on the main thread and off it. boundingRect takes its lines from wrapLines, then
 * measures each again for the widest.
 */
#include "platform/ui/TextMeasure.h"

#include <algorithm>
#include <memory>

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Utf.h"
#include "platform/ui/DisplayObserver.h"

namespace plat::ui {

namespace {

// Byte offsets of the grapheme boundaries of `s` (0 … size).
std::vector<size_t> graphemeBoundaries(std::string_view s) {
    std::vector<size_t> out{0};
    forEachGrapheme(
        s, [&](std::string_view cluster) { out.push_back(size_t(cluster.data() - s.data()) + cluster.size()); });
    return out;
}

size_t graphemes(std::string_view s) { return graphemeCount(s); }

double advance(const Font& font) { return 0.5 * font.pointSize; }

// One line's width: as a display draws it when one is shown (asked on the main thread only), else
// the deterministic metric.
double lineWidth(std::string_view line, const Font& font) {
    // The display is consulted only on the main thread; with no display, or no answer from it, the
    // metric below applies.
    if (MainQueue::isMainThread())
        if (auto* display = DisplayObserver::current())
            if (auto drawn = display->lineWidth(line, font)) return *drawn;
    return double(graphemes(line)) * advance(font);
}

}  // namespace

std::vector<std::string> wrapLines(std::string_view text, double maxWidth, const Font& font) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    const double step = advance(font);
    auto width = [&](std::string_view s) { return lineWidth(s, font); };
    // The small tolerance keeps a line that fills the width exactly from wrapping through
    // floating-point rounding.
    auto fits = [&](std::string_view s) { return maxWidth <= 0 || width(s) <= maxWidth + 1e-9; };

    size_t pos = 0;
    while (true) {
        size_t nl = text.find('\n', pos);
        std::string_view paragraph = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        std::string line;
        // Tells a line not yet begun from one begun with an empty word, so leading and doubled
        // spaces survive: " a" gives an empty word, then " a".
        bool lineStarted = false;
        size_t wpos = 0;
        while (true) {
            size_t sp = paragraph.find(' ', wpos);
            std::string word(paragraph.substr(wpos, sp == std::string_view::npos ? std::string_view::npos : sp - wpos));
            std::string candidate = lineStarted ? line + " " + word : word;
            if (fits(candidate)) {
                line = candidate;
                lineStarted = true;
            } else {
                if (lineStarted) lines.push_back(line);
                line = word;
                lineStarted = true;
                // A word wider than the line breaks between graphemes.
                while (!fits(line)) {
                    auto bounds = graphemeBoundaries(line);
                    // At 10 points a grapheme advances 5, so a width of 50 takes 10 graphemes.
                    // Taking at least one shortens the line on each pass, which lets the loop end.
                    size_t take = std::max<size_t>(1, static_cast<size_t>(maxWidth / step));
                    take = std::min(take, bounds.size() - 1);
                    lines.push_back(line.substr(0, bounds[take]));
                    line = line.substr(bounds[take]);
                }
            }
            if (sp == std::string_view::npos) break;
            wpos = sp + 1;
        }
        // Runs for an empty paragraph too, so "a\n" gives two lines, the second empty.
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return lines;
}

Rect boundingRect(std::string_view text, Size constraint, const Font& font, unsigned options) {
    (void)options;
    if (text.empty()) return {};
    auto lines = wrapLines(text, constraint.width, font);
    double widest = 0;
    for (auto& line : lines) widest = std::max(widest, lineWidth(line, font));
    // Without a display, "ab cd" at 10 points in a width of 15 wraps into two lines of width 10:
    // the result is 10 wide and 24 high.
    return Rect(0, 0, widest, double(lines.size()) * 1.2 * font.pointSize);
}

}  // namespace plat::ui
