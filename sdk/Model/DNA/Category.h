#pragma once
// A payment-method category of a DNA ("debitCards", "creditCards" or "debitCreditCards"): the brand
// names it admits and the field settings it imposes on every card definition when chosen.
// Categories compare by name (== and <, plain string order). Shared by reference: the DNA, its
// restricted copies and the selector read the same objects.
// Thread-safety: no lock; built during decoding, read on the main queue.

#include "platform/foundation/Object.h"
#include "sdk/Model/DNA/CategoryAppId.h"
#include "sdk/Model/DNA/Field.h"

#include <string>
#include <vector>

namespace vemo {

class Category : public plat::Object {
public:
    std::string name;
    CategoryAppId appId = CategoryAppId::unknow;
    std::vector<std::string> cardList;
    std::vector<plat::Ref<Field>> fieldList;

    Category(std::string categoryName, CategoryAppId categoryAppId)
        : name(std::move(categoryName)), appId(categoryAppId) {}

    std::string className() const override { return "Category"; }

    void addCard(const std::string& cardName) { cardList.push_back(cardName); }
    void addField(plat::Ref<Field> field) { fieldList.push_back(std::move(field)); }
};

inline bool operator==(const Category& a, const Category& b) { return a.name == b.name; }
inline bool operator<(const Category& a, const Category& b) { return a.name < b.name; }
inline bool operator>(const Category& a, const Category& b) { return b < a; }
inline bool operator<=(const Category& a, const Category& b) { return !(b < a); }
inline bool operator>=(const Category& a, const Category& b) { return !(a < b); }

}  // namespace vemo
