#include "sdk/Util/CardNumberMasking.h"

#include "platform/foundation/Utf.h"
#include "sdk/Util/MaskingChains.h"
#include "sdk/Util/MaskingJson.h"
#include "sdk/Util/MaskingRuns.h"
#include "sdk/Util/MaskingText.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace vemo {

namespace {

using masking::Chain;
using masking::Character;
using masking::characterAt;
using masking::Kind;
using masking::kKeptDigits;

struct Digit {
    size_t begin = 0;
    size_t end = 0;
};

// The digits of the groups [first, last] of the chain, in order (invisible characters left out).
std::vector<Digit> digitsOf(std::string_view text, const Chain& chain, size_t first, size_t last) {
    std::vector<Digit> digits;
    for (size_t i = first; i <= last; ++i) {
        for (size_t pos = chain.groups[i].begin; pos < chain.groups[i].end;) {
            const Character ch = characterAt(text, pos);
            if (ch.kind == Kind::Digit) digits.push_back({pos, ch.end});
            pos = ch.end;
        }
    }
    return digits;
}

// Whether the compact form of the first kept digits reads as they did where they are written:
// dropping their separators must not finish an escape begun before them ("\u00" then "3 3").
bool readsAlike(std::string_view text, size_t begin, const std::string& compact) {
    constexpr size_t kLongestEscape = 14;  // a surrogate pair escaped twice, "\\ud835\\udfd2"
    for (size_t p = begin > kLongestEscape ? begin - kLongestEscape : 0; p < begin; ++p) {
        if (text[p] != '\\' && text[p] != '%') continue;
        const std::string probe = std::string(text.substr(p, begin - p)) + compact;
        const Character written = characterAt(text, p);
        const Character read = characterAt(probe, 0);
        if (written.kind != read.kind || written.end - p != read.end) return false;
    }
    return true;
}

// Builds the masked text: the text as it is, but for the card numbers it is told of.
class MaskedText {
public:
    explicit MaskedText(std::string_view text) : text_(text) { out_.reserve(text.size()); }

    // Where the text is written up to.
    size_t copied() const { return copied_; }

    // Writes the masked form of a card number's digits (12 or more): the first 4, the mask text,
    // the last `lastKept`, each digit as written (a JSON escape stays one) and the separators
    // between them dropped, unless that would finish an escape begun before them. Quotes keep
    // JSON valid (sdk/Util/MaskingJson.h), none after `limit`, where the text is to end.
    void mask(const std::vector<Digit>& digits, size_t lastKept = kKeptDigits, size_t limit = std::string::npos) {
        const size_t begin = digits.front().begin;
        const std::string first = firstKept(digits);
        const masking::JsonQuotes quotes = quotesFor(digits, first, limit, quotes_);
        const size_t from = quotes.open ? quotes.from : begin;
        out_.append(text_.substr(copied_, from - copied_));
        if (quotes.open) out_.push_back('"');
        out_.append(text_.substr(from, begin - from));
        out_.append(first).append(kMaskedSensitiveData);
        copied_ = after(digits, lastKept, quotes, out_);
    }

    // What `mask` would write after the mask text (`written`), and where the text goes on after it.
    size_t afterMask(const std::vector<Digit>& digits, std::string& written) const {
        masking::QuoteParity quotes = quotes_;
        return after(digits, kKeptDigits, quotesFor(digits, firstKept(digits), std::string::npos, quotes), written);
    }

    // The masked text, the rest of the text up to `end` written as it is.
    std::string until(size_t end) {
        if (end > copied_) out_.append(text_.substr(copied_, end - copied_));
        return std::move(out_);
    }

private:
    std::string written(const std::vector<Digit>& digits, size_t first, size_t count) const {
        std::string text;
        for (size_t i = first; i < first + count; ++i) {
            text.append(text_.substr(digits[i].begin, digits[i].end - digits[i].begin));
        }
        return text;
    }

    // The first 4 digits as written there, their separators dropped unless that would finish an
    // escape begun before them.
    std::string firstKept(const std::vector<Digit>& digits) const {
        const size_t begin = digits.front().begin;
        const std::string compact = written(digits, 0, kKeptDigits);
        if (readsAlike(text_, begin, compact)) return compact;
        return std::string(text_.substr(begin, digits[kKeptDigits - 1].end - begin));
    }

    // The quotes that keep JSON valid, none when the first kept digits hold a quote of the text
    // and none closing after `limit`.
    masking::JsonQuotes quotesFor(const std::vector<Digit>& digits, const std::string& first, size_t limit,
                                  masking::QuoteParity& quotes) const {
        masking::JsonQuotes needed = masking::jsonQuotesFor(text_, digits.front().begin, digits.back().end, quotes);
        if (first.find('"') != std::string::npos) needed.open = needed.close = false;
        if (needed.to > limit) needed.close = false;
        return needed;
    }

    // Appends the last kept digits and a closing quote to `out`; returns where the text goes on.
    size_t after(const std::vector<Digit>& digits, size_t lastKept, const masking::JsonQuotes& quotes,
                 std::string& out) const {
        out.append(written(digits, digits.size() - lastKept, lastKept));
        const size_t end = digits.back().end;
        if (!quotes.close) return end;
        out.append(text_.substr(end, quotes.to - end)).push_back('"');
        return quotes.to;
    }

    std::string_view text_;
    std::string out_;
    size_t copied_ = 0;
    masking::QuoteParity quotes_;
};

// Masks the card numbers of a text chain by chain (its buffers serve every chain).
class ChainMasker {
public:
    explicit ChainMasker(std::string_view text) : text_(text), out_(text) {}

    // Masks the text; with `cut`, the text is the start of a longer one, and the digits at its end
    // that could be the head of a card number going on past it are left out (an escape it cut
    // short counts as reaching the end).
    std::string mask(bool cut) {
        size_t pos = 0;
        while (pos < text_.size()) {
            const Character ch = characterAt(text_, pos);
            if (ch.kind != Kind::Digit) {
                pos = ch.end;
                continue;
            }
            masking::readChain(text_, pos, kinds_, chain_);
            const bool reachesCut = cut && masking::onlySeparatorsFrom(text_, chain_.end);
            if (const auto end = maskChain(reachesCut)) return out_.until(*end);
            // Quotes that keep JSON valid may take in a fraction or an exponent after the chain.
            pos = std::max(chain_.end, out_.copied());
        }
        return out_.until(text_.size());
    }

private:
    // Masks the card numbers of the chain read. With `cut`, the chain reaches the end of a text
    // cut from a longer one: its head (sdk/Util/MaskingChains.h), and any card number reaching
    // into it, is left out, and the position where the text is to end is returned.
    std::optional<size_t> maskChain(bool cut) {
        const auto& groups = chain_.groups;
        if (groups.size() == 1 && groups[0].digits > masking::kMaxGroupDigits) {
            // A long identifier, or a card number with its expiry run together: only the number
            // is masked.
            if (cut) return groups[0].begin;
            if (const auto number = masking::cardNumberWithExpiry(chain_.values); number.count > 0) {
                const std::vector<Digit> all = digitsOf(text_, chain_, 0, 0);
                out_.mask({all.begin() + static_cast<std::ptrdiff_t>(number.first),
                           all.begin() + static_cast<std::ptrdiff_t>(number.first + number.count)});
            }
            return std::nullopt;
        }
        if (const auto lastKept = cut ? std::nullopt : masking::exponentCardNumber(text_, chain_)) {
            out_.mask(digitsOf(text_, chain_, 0, groups.size() - 1), *lastKept);
            return std::nullopt;
        }
        const masking::Runs& runs = finder_.find(chain_);
        size_t stop = groups.size();  // the first group left out
        if (cut) {
            stop = masking::headStart(chain_);
            for (const auto& [first, last] : runs) {
                if (last >= stop) stop = std::min(stop, first);
            }
        }
        for (size_t i = 0; i < runs.size() && runs[i].second < stop; ++i) {
            const size_t first = runs[i].first;
            size_t last = runs[i].second;
            std::vector<Digit> digits = digitsOf(text_, chain_, first, last);
            const auto goOnTo = [&](size_t further) {
                const std::vector<Digit> more = digitsOf(text_, chain_, last + 1, further);
                digits.insert(digits.end(), more.begin(), more.end());
                last = further;
            };
            for (;;) {
                // Runs that the steps below made overlap are one, and a card number written as the
                // fraction of another is one JSON number with it.
                while (i + 1 < runs.size() && runs[i + 1].second < stop &&
                       (runs[i + 1].first <= last ||
                        groups[runs[i + 1].first].begin < masking::jsonNumberEnd(text_, groups[last].end))) {
                    if (runs[++i].second > last) goOnTo(runs[i].second);
                }
                const size_t next = i + 1 < runs.size() ? runs[i + 1].first : groups.size();
                const size_t further = keptDigitsGoOn(last, next, digits);
                if (further == last) break;
                if (further >= stop) return groups[first].begin;
                goOnTo(further);
            }
            out_.mask(digits, kKeptDigits, cut ? groups[stop].begin : std::string::npos);
        }
        if (cut) return groups[stop].begin;
        return std::nullopt;
    }

    // Masking keeps a run's last digits right after the mask text, where a Luhn-valid number
    // starting with them is a number (sdk/Util/MaskingChains.h): read them as they are written
    // there, with the chain's groups after the run that such a number can reach before the next
    // run (group `next`, whose first digits will stand alone before its mask). Returns the last
    // group of the chain that the number takes in, or `last`.
    size_t keptDigitsGoOn(size_t last, size_t next, const std::vector<Digit>& digits) {
        const auto& groups = chain_.groups;
        size_t reach = last;
        for (size_t count = kKeptDigits;
             reach + 1 < next && count + groups[reach + 1].digits <= masking::kMaxGroupDigits;) {
            count += groups[++reach].digits;
        }
        if (reach == last) return last;
        std::string kept(kMaskedSensitiveData);
        const size_t goesOn = out_.afterMask(digits, kept);
        if (goesOn > groups[last + 1].begin) return last;
        kept.append(text_.substr(goesOn, groups[reach].end - goesOn));
        masking::readChain(kept, kMaskedSensitiveData.size(), kinds_, tail_);
        const masking::Runs& runs = tailFinder_.find(tail_);
        if (runs.empty() || runs.front().first != 0 || runs.front().second == 0) return last;
        return last + std::min(runs.front().second, reach - last);
    }

    std::string_view text_;
    MaskedText out_;
    masking::JoinKinds kinds_;
    Chain chain_;
    Chain tail_;
    masking::CardNumberFinder finder_;
    masking::CardNumberFinder tailFinder_;
};

// Masks `text` (`cut` as for `mask`), then again until nothing changes: a mask can bring kept
// digits next to digits that then read as a number. Every pass that changes the text takes 4
// digits or more out of it, so this ends.
std::string maskedThrough(std::string_view text, bool cut) {
    std::string masked = ChainMasker(text).mask(cut);
    if (!cut && masked == text) return masked;
    for (;;) {
        std::string again = ChainMasker(masked).mask(false);
        if (again == masked) return masked;
        masked = std::move(again);
    }
}

// The start of a masked text, at most `maxBytes` long: never through a character or the mask
// text, and without the digits at its end that could be the head of a card number.
std::string_view cutMasked(std::string_view masked, size_t maxBytes) {
    std::string_view kept = plat::utf8Prefix(masked, maxBytes);
    const size_t from = kept.size() >= kMaskedSensitiveData.size() ? kept.size() - kMaskedSensitiveData.size() + 1 : 0;
    if (const size_t at = masked.find(kMaskedSensitiveData, from); at < kept.size()) kept = kept.substr(0, at);
    masking::JoinKinds kinds;
    Chain last;
    for (size_t pos = 0; pos < kept.size();) {
        const Character ch = characterAt(kept, pos);
        if (ch.kind != Kind::Digit) {
            pos = ch.end;
            continue;
        }
        masking::readChain(kept, pos, kinds, last);
        pos = last.end;
    }
    if (!last.groups.empty() && masking::onlySeparatorsFrom(kept, last.end)) {
        kept = kept.substr(0, last.groups[masking::headStart(last)].begin);
    }
    return kept;
}

}  // namespace

std::string maskCardNumbers(std::string_view text) {
    if (!masking::mayHoldCardNumber(text)) return std::string(text);
    return maskedThrough(text, false);
}

std::string maskCardNumbers(std::string_view text, size_t maxBytes, std::string_view cutMarker) {
    const bool cut = text.size() > maxBytes;
    std::string masked = cut ? maskedThrough(plat::utf8Prefix(text, maxBytes), true) : maskCardNumbers(text);
    if (masked.size() > maxBytes) return std::string(cutMasked(masked, maxBytes)).append(cutMarker);
    return cut ? masked.append(cutMarker) : masked;
}

}  // namespace vemo
