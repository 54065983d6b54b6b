#pragma once
// One card brand of the catalogue: its number inside the library, its name as files, the payment
// description and the payment server write it, and the name of its logo among the bundle's images.
// A plain value, copied freely; two entries are equal when all three fields are equal.
// Thread-safety: a value type; const reads from any thread.

#include <cstdint>
#include <string>

namespace vemo {

struct BrandEntry {
    std::int64_t id = 0;
    std::string brandName;
    std::string imageName;

    bool operator==(const BrandEntry& other) const = default;
};

// The image of the DEFAULT entry and of every brand without a logo of its own.
extern const std::string defaultBrandImgName;

}  // namespace vemo
