#pragma once
// What the rest of the library sees of a decoded payment description (the DNA). `DNA` is the only
// implementation; holders that need a copy call `clone()` and treat the result as a DNA.
// Thread-safety: no lock; decoded, copied and read on the main queue.

#include "platform/foundation/Object.h"
#include "sdk/Model/BrandEntry.h"
#include "sdk/Model/DNA/Card.h"
#include "sdk/Model/DNA/Category.h"
#include "sdk/Model/DNA/PaymentMode.h"
#include "sdk/Model/DNA/Token.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vemo {

class DNAProtocol : public plat::Object {
public:
    virtual const std::vector<plat::Ref<Card>>& cardList() const = 0;
    virtual void setCardList(std::vector<plat::Ref<Card>> value) = 0;
    virtual std::uint64_t amount() const = 0;
    virtual void setAmount(std::uint64_t value) = 0;
    virtual const std::string& currency() const = 0;
    virtual void setCurrency(std::string value) = 0;
    virtual const std::optional<std::string>& orderId() const = 0;
    virtual void setOrderId(std::optional<std::string> value) = 0;
    virtual const std::string& mode() const = 0;
    virtual void setMode(std::string value) = 0;
    virtual const std::optional<std::vector<std::string>>& brandPriority() const = 0;
    virtual void setBrandPriority(std::optional<std::vector<std::string>> value) = 0;
    virtual std::int64_t version() const = 0;
    virtual void setVersion(std::int64_t value) = 0;
    virtual const std::string& apiVersion() const = 0;
    virtual void setApiVersion(std::string value) = 0;
    virtual const std::optional<std::string>& shopName() const = 0;
    virtual void setShopName(std::optional<std::string> value) = 0;
    virtual const std::vector<plat::Ref<Category>>& categoryList() const = 0;
    virtual void setCategoryList(std::vector<plat::Ref<Category>> value) = 0;
    virtual const std::optional<std::vector<std::string>>& brandsForActiveCategory() const = 0;
    virtual void setBrandsForActiveCategory(std::optional<std::vector<std::string>> value) = 0;
    virtual const std::vector<plat::Ref<Token>>& tokenList() const = 0;
    virtual void setTokenList(std::vector<plat::Ref<Token>> value) = 0;
    virtual bool forceToken() const = 0;
    virtual void setForceToken(bool value) = 0;

    virtual void addCard(plat::Ref<Card> card) = 0;
    // Every card's brand name in list order, duplicates and "DEFAULT" included. The list stays valid
    // until the next call or a change of the card list.
    virtual const std::vector<std::string>& getCardNameList() const = 0;
    // The first card whose brand name equals `name` after upper-casing both; null when none does.
    virtual plat::Ref<Card> getCardByName(const std::string& name) const = 0;
    virtual PaymentMode getPaymentMode() const = 0;
    virtual void addCategory(plat::Ref<Category> category) = 0;
    // The distinct card names other than "DEFAULT", in the order of their first card.
    virtual std::vector<std::string> getAssociatedBrandList() const = 0;
    // The detected brands in the order of `brandPriority` (stable, by first position), or as given
    // when there is no priority or one brand is not listed in it.
    virtual std::vector<BrandEntry> sortBrandList(const std::vector<BrandEntry>& detectedBrands) const = 0;
};

}  // namespace vemo
