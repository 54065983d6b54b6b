#pragma once
// The application kind of a payment-method category: card ("appId" "cards") or anything else.

#include <string_view>

namespace vemo {

enum class CategoryAppId { card, unknow };

// `card` exactly when the text is "cards", else `unknow`.
CategoryAppId getCategoryByName(std::string_view name);

}  // namespace vemo
