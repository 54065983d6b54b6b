#pragma once
// The result of a brand detection: an ordered list of catalogue entries, held as pointers to the
// catalogue's own constants (Brand::k...Brand, Brand::allBrands()), never as copies. Read like a
// `std::vector<BrandEntry>` (size, front, [], iteration give `const BrandEntry&`), compared by the
// entries' values, and turned into one where a copy is wanted (the conversion is implicit).
// Up to kInline entries live inside the object, so making, filling, returning and reusing a list
// allocates nothing for the brand sets the BIN-range file holds (two names at most); a longer list
// moves to the heap.
// Ownership: the entries are not owned; only catalogue entries (whose lifetime is the program's)
// may be added. Thread-safety: a value type; const reads from any thread.

#include "sdk/Model/BrandEntry.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace vemo {

class BrandList {
public:
    static constexpr std::size_t kInline = 4;

    // Random access over the entries, yielding `const BrandEntry&`.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = BrandEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = const BrandEntry*;
        using reference = const BrandEntry&;

        const_iterator() = default;
        explicit const_iterator(const BrandEntry* const* at) : at_(at) {}

        reference operator*() const { return **at_; }
        pointer operator->() const { return *at_; }
        reference operator[](difference_type n) const { return *at_[n]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(at_++); }
        const_iterator& operator--() {
            --at_;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(at_--); }
        const_iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) { return a.at_ - b.at_; }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

    private:
        const BrandEntry* const* at_ = nullptr;
    };
    using iterator = const_iterator;
    using value_type = BrandEntry;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const BrandEntry&;
    using const_reference = const BrandEntry&;

    BrandList() = default;
    // Catalogue entries, in order.
    BrandList(std::initializer_list<const BrandEntry*> entries);
    BrandList(const BrandList& other) { assign(other.pointers(), other.size_); }
    BrandList(BrandList&& other) noexcept : heap_(std::move(other.heap_)), local_(other.local_), size_(other.size_) {
        other.size_ = 0;
    }
    BrandList& operator=(const BrandList& other) {
        if (this != &other) assign(other.pointers(), other.size_);
        return *this;
    }
    BrandList& operator=(BrandList&& other) noexcept {
        heap_ = std::move(other.heap_);
        local_ = other.local_;
        size_ = other.size_;
        other.size_ = 0;
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const BrandEntry& front() const { return *pointers()[0]; }
    const BrandEntry& back() const { return *pointers()[size_ - 1]; }
    const BrandEntry& operator[](std::size_t i) const { return *pointers()[i]; }
    const_iterator begin() const { return const_iterator(pointers()); }
    const_iterator end() const { return const_iterator(pointers() + size_); }
    // The entries as catalogue pointers (size() of them).
    const BrandEntry* const* data() const { return pointers(); }

    void clear() { size_ = 0; }
    // `entry` must be a catalogue entry (see above).
    void push_back(const BrandEntry& entry) {
        if (size_ < kInline) {
            local_[size_++] = &entry;
            return;
        }
        grow(entry);
    }
    // Replaces the content with `count` catalogue pointers.
    void assign(const BrandEntry* const* entries, std::size_t count) {
        if (count > kInline) return assignHeap(entries, count);
        for (std::size_t i = 0; i < count; ++i) local_[i] = entries[i];
        size_ = count;
    }
    // Replaces the content with one entry.
    void assign(const BrandEntry& entry) {
        local_[0] = &entry;
        size_ = 1;
    }

    // A copy of the entries.
    std::vector<BrandEntry> toVector() const { return std::vector<BrandEntry>(begin(), end()); }
    operator std::vector<BrandEntry>() const { return toVector(); }
    // Writes the entries into `out` (same result as `out = toVector()`), leaving an element that
    // already holds its entry untouched and reusing the storage of the others: from one keystroke to
    // the next this usually copies and allocates nothing.
    void copyInto(std::vector<BrandEntry>& out) const;

    friend bool operator==(const BrandList& a, const BrandList& b);
    friend bool operator==(const BrandList& a, const std::vector<BrandEntry>& b);

private:
    const BrandEntry* const* pointers() const { return size_ <= kInline ? local_.data() : heap_.data(); }
    void grow(const BrandEntry& entry);
    void assignHeap(const BrandEntry* const* entries, std::size_t count);

    std::vector<const BrandEntry*> heap_;  // all entries, once there are more than kInline
    std::array<const BrandEntry*, kInline> local_{};
    std::size_t size_ = 0;
};

}  // namespace vemo
