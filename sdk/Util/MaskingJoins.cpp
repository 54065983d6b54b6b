#include "sdk/Util/MaskingJoins.h"

#include "sdk/Util/MaskingText.h"

#include <algorithm>

namespace vemo::masking {

namespace {

struct Counts {
    size_t spaces = 0;
    size_t marks = 0;
    size_t lineBreaks = 0;

    bool withinLimits() const {
        return spaces <= kMaxJoinSpaces && marks <= kMaxJoinMarks && lineBreaks <= kMaxJoinLineBreaks;
    }
};

bool isSpace(char32_t code) { return separatorClass(code) == SeparatorClass::Space; }

}  // namespace

std::optional<size_t> Separators::read(std::string_view text, size_t pos, Join& join) {
    const size_t start = codes_.size();
    const auto none = [this, start] {
        codes_.resize(start);
        return std::nullopt;
    };
    join = Join{};
    Counts counts;
    size_t lineBreakFrom = 0;  // the line break among the join's separators ("\r\n" is one)
    size_t lineBreakTo = 0;
    char32_t previous = 0;
    while (pos < text.size()) {
        const Character ch = characterAt(text, pos);
        if (ch.kind == Kind::Digit) break;
        pos = ch.end;
        if (ch.kind == Kind::Invisible) continue;
        if (ch.kind != Kind::Separator) return none();
        const size_t at = codes_.size() - start;
        switch (separatorClass(ch.code)) {
        case SeparatorClass::Space: ++counts.spaces; break;
        case SeparatorClass::Mark: ++counts.marks; break;
        case SeparatorClass::LineBreak:
            if (previous != U'\r' || ch.code != U'\n') {
                ++counts.lineBreaks;
                lineBreakFrom = at;
            }
            lineBreakTo = at + 1;
            break;
        }
        if (!counts.withinLimits()) return none();
        join.weak = join.weak || ch.weak;
        codes_.push_back(ch.code);
        previous = ch.code;
    }
    const size_t count = codes_.size() - start;
    if (count == 0 || pos >= text.size()) return none();
    join.first = static_cast<uint32_t>(start);
    join.count = static_cast<uint32_t>(count);
    join.weak = join.weak || count > kMaxNarrowJoin;
    join.lineBreak = counts.lineBreaks > 0;
    if (join.lineBreak) {
        size_t before = lineBreakFrom;
        while (before > 0 && isSpace(codes_[start + before - 1])) --before;
        size_t after = lineBreakTo;
        while (after < count && isSpace(codes_[start + after])) ++after;
        join.unwrappedFirst = static_cast<uint32_t>(codes_.size());
        join.unwrappedCount = static_cast<uint32_t>(before + count - after);
        for (size_t i = 0; i < count; ++i) {
            if (i >= before && i < after) continue;
            const char32_t code = codes_[start + i];
            codes_.push_back(code);
        }
    }
    return pos;
}

bool Separators::same(const Join& a, const Join& b) const {
    if (a.count != b.count) return false;
    const auto from = codes_.begin() + a.first;
    return std::equal(from, from + a.count, codes_.begin() + b.first);
}

bool Separators::isDecimalMark(const Join& join) const {
    return join.count == 1 && (codes_[join.first] == U'.' || codes_[join.first] == U',');
}

Join Separators::unwrapped(const Join& join) {
    Join read = join;
    read.first = join.unwrappedFirst;
    read.count = join.unwrappedCount;
    read.lineBreak = false;
    read.weak = true;
    return read;
}

}  // namespace vemo::masking
