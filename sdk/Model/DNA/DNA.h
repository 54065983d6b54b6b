#pragma once
// The decoded payment description: amount, currency, mode, shop, the card definitions (DEFAULT
// last), the brand preference, the payment-method categories and the saved cards. The DNA parser
// builds it with `decode` and completes it through the setters; after that nobody assigns the
// instance the engine handler holds. Category restriction works on a `copy`, which holds its own
// card definitions and fields but shares the Category objects and carries no saved cards.
// Thread-safety: no lock; decoded, copied and read on the main queue.

#include "sdk/Model/DNA/DNAProtocol.h"

namespace plat {
class Any;
}

namespace vemo {

class DNA : public DNAProtocol {
public:
    DNA() = default;
    DNA(std::vector<plat::Ref<Card>> cardList, std::uint64_t amount, std::string currency,
        std::optional<std::string> orderId, std::string mode, std::optional<std::vector<std::string>> brandPriority,
        std::int64_t version, std::string apiVersion, std::optional<std::string> shopName,
        std::vector<plat::Ref<Category>> categoryList, std::optional<std::vector<std::string>> brandsForActiveCategory);

    // Reads "amount" (unsigned 64-bit), "currency", "mode", "version" (required, not null, of that
    // type), then "brandPriority", "orderId", "shopName" (optional, null = absent) from a JSON
    // object; every other member is left to the parser. Throws plat::DecodeError at the first
    // failure. A whole number written with a fraction (1000.0) counts as an integer; 10.5 does not.
    static plat::Ref<DNA> decode(const plat::Any& object);

    std::string className() const override { return "DNA"; }

    const std::vector<plat::Ref<Card>>& cardList() const override { return cardList_; }
    void setCardList(std::vector<plat::Ref<Card>> value) override { cardList_ = std::move(value); }
    std::uint64_t amount() const override { return amount_; }
    void setAmount(std::uint64_t value) override { amount_ = value; }
    const std::string& currency() const override { return currency_; }
    void setCurrency(std::string value) override { currency_ = std::move(value); }
    const std::optional<std::string>& orderId() const override { return orderId_; }
    void setOrderId(std::optional<std::string> value) override { orderId_ = std::move(value); }
    const std::string& mode() const override { return mode_; }
    void setMode(std::string value) override { mode_ = std::move(value); }
    const std::optional<std::vector<std::string>>& brandPriority() const override { return brandPriority_; }
    void setBrandPriority(std::optional<std::vector<std::string>> value) override { brandPriority_ = std::move(value); }
    std::int64_t version() const override { return version_; }
    void setVersion(std::int64_t value) override { version_ = value; }
    const std::string& apiVersion() const override { return apiVersion_; }
    void setApiVersion(std::string value) override { apiVersion_ = std::move(value); }
    const std::optional<std::string>& shopName() const override { return shopName_; }
    void setShopName(std::optional<std::string> value) override { shopName_ = std::move(value); }
    const std::vector<plat::Ref<Category>>& categoryList() const override { return categoryList_; }
    void setCategoryList(std::vector<plat::Ref<Category>> value) override { categoryList_ = std::move(value); }
    const std::optional<std::vector<std::string>>& brandsForActiveCategory() const override {
        return brandsForActiveCategory_;
    }
    void setBrandsForActiveCategory(std::optional<std::vector<std::string>> value) override {
        brandsForActiveCategory_ = std::move(value);
    }
    const std::vector<plat::Ref<Token>>& tokenList() const override { return tokenList_; }
    void setTokenList(std::vector<plat::Ref<Token>> value) override { tokenList_ = std::move(value); }
    bool forceToken() const override { return forceToken_; }
    void setForceToken(bool value) override { forceToken_ = value; }

    void addCard(plat::Ref<Card> card) override { cardList_.push_back(std::move(card)); }
    const std::vector<std::string>& getCardNameList() const override;
    plat::Ref<Card> getCardByName(const std::string& name) const override;
    PaymentMode getPaymentMode() const override;
    void addCategory(plat::Ref<Category> category) override { categoryList_.push_back(std::move(category)); }
    std::vector<std::string> getAssociatedBrandList() const override;
    std::vector<BrandEntry> sortBrandList(const std::vector<BrandEntry>& detectedBrands) const override;

    // A copy with its own card definitions (deep), the same categories, no saved cards and
    // forceToken false.
    plat::Ref<DNA> copy() const;
    plat::Ref<plat::Object> clone() const override { return copy(); }

private:
    std::vector<plat::Ref<Card>> cardList_;
    std::uint64_t amount_ = 0;
    std::string currency_;
    std::optional<std::string> orderId_;
    std::string mode_;
    std::optional<std::vector<std::string>> brandPriority_;
    std::int64_t version_ = 0;
    std::string apiVersion_ = "V4";
    std::optional<std::string> shopName_;
    std::vector<plat::Ref<Category>> categoryList_;
    std::optional<std::vector<std::string>> brandsForActiveCategory_;
    std::vector<plat::Ref<Token>> tokenList_;
    bool forceToken_ = false;
    // getCardNameList's answer, made again only when the cards' names have changed.
    mutable std::vector<std::string> cardNames_;
};

}  // namespace vemo
