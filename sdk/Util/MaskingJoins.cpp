/*
 * Turns the separators between two digit groups into a Join and gives each distinct separator
 * sequence a number, so that joins can be compared by one integer. JoinKinds::read collects the
 * codes in local buffers, derives the flags from them and gets the numbers from kindOf. The object
 * keeps the table of kinds and the last join read, so kinds compare only between joins read by the
 * same JoinKinds.
 */
#include "sdk/Util/MaskingJoins.h"

#include "sdk/Util/MaskingText.h"

#include <algorithm>
#include <array>

namespace vemo::masking {

namespace {

// The most separators a join holds: spaces, marks, and a line break of two ("\r\n").
constexpr size_t kMaxJoinSeparators = kMaxJoinSpaces + kMaxJoinMarks + 2;

struct Counts {
    size_t spaces = 0;
    size_t marks = 0;
    size_t lineBreaks = 0;

    // A narrow join may hold any separators, line breaks too ("\n\n").
    bool withinLimits() const {
        // "\n\n" passes with a total of 2; two more spaces make 4, and the second line break is
        // then too many.
        const bool narrow = spaces + marks + lineBreaks <= kMaxNarrowJoin;
        return spaces <= kMaxJoinSpaces && marks <= kMaxJoinMarks && (lineBreaks <= kMaxJoinLineBreaks || narrow);
    }
};

// A join's separators as read, and the place of its line break among them.
struct Read {
    std::array<char32_t, kMaxJoinSeparators> codes{};
    std::array<bool, kMaxJoinSeparators> spaces{};
    size_t count = 0;
    size_t lineBreakFrom = 0;  // "\r\n" is one line break
    size_t lineBreakTo = 0;

    std::u32string_view view() const { return {codes.data(), count}; }

    // What is left without the line break and the spaces beside it.
    std::u32string_view unwrapped(std::array<char32_t, kMaxJoinSeparators>& left) const {
        // For ". \n  " the break is at 2 to 3, widened over the spaces to 1 to 5, which leaves
        // ".".
        size_t before = lineBreakFrom;
        while (before > 0 && spaces[before - 1]) --before;
        size_t after = lineBreakTo;
        while (after < count && spaces[after]) ++after;
        size_t size = 0;
        for (size_t i = 0; i < count; ++i) {
            if (i < before || i >= after) left[size++] = codes[i];
        }
        return {left.data(), size};
    }
};

bool isDecimalMark(std::u32string_view separators) { return separators == U"." || separators == U","; }

bool isLoneMark(std::u32string_view separators) {
    return isDecimalMark(separators) || separators == U"/" || separators == U"-";
}

bool isQuote(char32_t c) { return c == U'"' || c == U'\''; }

// Whether the marks of a join (its separators but spaces and line breaks) are a quote then a comma.
bool isEndOfQuotedValue(std::u32string_view marks) {
    return marks.size() == 2 && isQuote(marks[0]) && marks[1] == U',';
}

}  // namespace

std::optional<size_t> JoinKinds::read(std::string_view text, size_t pos, Join& join) {
    // `wide` stays false here, since it depends on the digit groups on either side.
    join = Join{};
    Read read;
    Counts counts;
    std::array<char32_t, kMaxJoinMarks> marks{};
    const size_t start = pos;
    while (pos < text.size()) {
        const Character ch = characterAt(text, pos);
        if (ch.kind == Kind::Digit) break;
        pos = ch.end;
        if (ch.kind == Kind::Invisible) continue;  // counts as nothing
        if (ch.kind != Kind::Separator) return std::nullopt;
        switch (ch.separator) {
        case SeparatorClass::Space: ++counts.spaces; break;
        case SeparatorClass::Mark:
            // The limits are checked only after the switch, so a fifth mark gets here and must not
            // be stored.
            if (counts.marks < marks.size()) marks[counts.marks] = ch.code;
            ++counts.marks;
            break;
        case SeparatorClass::LineBreak:
            if (read.count == 0 || read.codes[read.count - 1] != U'\r' || ch.code != U'\n') {
                ++counts.lineBreaks;
                // A later line break replaces an earlier one, so "\n\n" unwraps to "\n".
                read.lineBreakFrom = read.count;
            }
            read.lineBreakTo = read.count + 1;
            break;
        }
        // Must come before the store below: the longest join let through, 32 spaces, 4 marks and
        // "\r\n", fills the 38 places exactly.
        if (!counts.withinLimits()) return std::nullopt;
        join.weak = join.weak || ch.weak;
        read.spaces[read.count] = ch.separator == SeparatorClass::Space;
        read.codes[read.count++] = ch.code;
    }
    if (pos == start || pos >= text.size()) return std::nullopt;
    join.weak = join.weak || read.count > kMaxNarrowJoin;
    join.lineBreak = counts.lineBreaks > 0;
    // Without the test for kind 0, an empty join read first would match the initial empty `last_`
    // and get kind 0, which means no join. `weak` is not reused, as it comes from the characters
    // read and not from their codes alone.
    if (lastJoin_.kind != 0 && read.view() == last_) {  // the kinds of the join read last
        join.kind = lastJoin_.kind;
        join.decimalMark = lastJoin_.decimalMark;
        join.unwrappedKind = lastJoin_.unwrappedKind;
        join.unwrappedDecimalMark = lastJoin_.unwrappedDecimalMark;
        join.loneMark = lastJoin_.loneMark;
        join.endsQuotedValue = lastJoin_.endsQuotedValue;
        return pos;
    }
    join.kind = kindOf(read.view());
    join.decimalMark = isDecimalMark(read.view());
    join.loneMark = isLoneMark(read.view());
    join.endsQuotedValue = isEndOfQuotedValue({marks.data(), std::min(counts.marks, marks.size())});
    if (join.lineBreak) {
        std::array<char32_t, kMaxJoinSeparators> left{};
        const std::u32string_view unwrapped = read.unwrapped(left);
        join.unwrappedKind = unwrapped.empty() ? 0 : kindOf(unwrapped);
        join.unwrappedDecimalMark = isDecimalMark(unwrapped);
    }
    last_ = read.view();
    lastJoin_ = join;
    return pos;
}

// Numbers start at 1 and entries are never removed, so a kind stays valid and 0 stays free.
uint32_t JoinKinds::kindOf(std::u32string_view separators) {
    auto known = kinds_.find(separators);
    if (known == kinds_.end()) known = kinds_.emplace(separators, static_cast<uint32_t>(kinds_.size() + 1)).first;
    return known->second;
}

// Needs a nonzero `unwrappedKind`, or the copy reads as no join. Being weak, it cannot be part of
// a run accepted without the Luhn check.
Join Join::unwrapped() const {
    Join read = *this;
    read.kind = unwrappedKind;
    read.decimalMark = unwrappedDecimalMark;
    read.lineBreak = false;
    read.weak = true;
    return read;
}

// `wide` and `weak` stay those of this join, whose own groups and separators they describe.
Join Join::standingFor(const Join& other) const {
    Join read = *this;
    read.kind = other.kind;
    read.decimalMark = other.decimalMark;
    return read;
}

}  // namespace vemo::masking
