/*
 * Covers lists too long for the inline store, along with copying out and comparison. assignHeap
 * and grow fill heap_ and raise size_ past kInline, which is what makes pointers() switch stores
 * for every reader.
 */
#include "sdk/Engine/PaymentForm/Detector/BrandList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vemo {

namespace {

// Equality of two short texts without a library call: brand and image names are a few bytes long,
// and this runs on every keystroke.
[[gnu::always_inline]] inline bool sameText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    auto load8 = [](const char* at) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    };
    auto load4 = [](const char* at) {
        std::uint32_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    };
    if (n >= 8) {
        // For 11 bytes the loop compares bytes 0 to 7 and the final load bytes 3 to 10, so nothing
        // past the end is read.
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (load8(p + i) != load8(q + i)) return false;
        return load8(p + n - 8) == load8(q + n - 8);  // the last eight bytes, overlapping the loop's
    }
    // Two loads cover 4 to 7 bytes; for 6 they read bytes 0-3 and 2-5.
    if (n >= 4) return load4(p) == load4(q) && load4(p + n - 4) == load4(q + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

// A field added to BrandEntry must be compared here too, or copyInto would keep a stale element.
[[gnu::always_inline]] inline bool sameEntry(const BrandEntry& a, const BrandEntry& b) {
    return a.id == b.id && sameText(a.brandName, b.brandName) && sameText(a.imageName, b.imageName);
}

}  // namespace

BrandList::BrandList(std::initializer_list<const BrandEntry*> entries) { assign(entries.begin(), entries.size()); }

void BrandList::assignHeap(const BrandEntry* const* entries, std::size_t count) {
    heap_.assign(entries, entries + count);
    size_ = count;
}

void BrandList::grow(const BrandEntry& entry) {
    // The fifth entry moves the four inline pointers across first; assign also discards anything
    // an earlier, longer list left in heap_.
    if (size_ == kInline) {
        heap_.assign(local_.begin(), local_.end());
    } else {
        heap_.resize(size_);
    }
    heap_.push_back(&entry);
    ++size_;
}

void BrandList::copyInto(std::vector<BrandEntry>& out) const {
    out.resize(size_);
    const BrandEntry* const* entries = pointers();
    for (std::size_t i = 0; i < size_; ++i) {
        if (!sameEntry(out[i], *entries[i])) out[i] = *entries[i];
    }
}

bool operator==(const BrandList& a, const BrandList& b) {
    // The size check comes first because std::equal takes no end for b.
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const BrandList& a, const std::vector<BrandEntry>& b) {
    return a.size_ == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace vemo
