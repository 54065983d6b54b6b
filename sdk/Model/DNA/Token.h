#pragma once
// A saved card of a DNA: the identifier the payment server knows it by, and its own card (a private
// copy of a card definition holding the saved values). Tokens compare equal by `tokenId` only.
// Thread-safety: no lock; built during decoding, read on the main queue.

#include "platform/foundation/Object.h"
#include "sdk/Model/DNA/Card.h"

#include <string>

namespace vemo {

class Token : public plat::Object {
public:
    std::string tokenId;
    plat::Ref<Card> card;

    Token(std::string identifier, plat::Ref<Card> savedCard)
        : tokenId(std::move(identifier)), card(std::move(savedCard)) {}

    std::string className() const override { return "Token"; }
};

inline bool operator==(const Token& a, const Token& b) { return a.tokenId == b.tokenId; }

}  // namespace vemo
