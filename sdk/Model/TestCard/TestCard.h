#pragma once
// One test card of the test-card file: its number exactly as the file writes it, the outcome it
// produces, the key of its description text and the brand names it belongs to (file order).
// Owned by its TestBrand (shared references); set up while the file is read, then only read.
// Thread-safety: main thread, like the screens that read it.

#include "platform/foundation/Any.h"
#include "platform/foundation/Object.h"
#include "sdk/Model/TestCard/TestCardStatus.h"

#include <optional>
#include <string>
#include <vector>

namespace vemo {

class TestCard : public plat::Object {
public:
    TestCard(std::string pan, std::optional<TestCardStatusInfo> status, std::string detail,
             std::vector<std::string> brands);

    // Decodes "pan" (string), "detail" (string) and "brands" (array of strings) of a card object;
    // "status" is not decoded here. Null when the value is no object or a key is missing or of
    // another type.
    static plat::Ref<TestCard> decode(const plat::Any& value);

    std::string className() const override { return "TestCard"; }

    std::string pan;
    std::optional<TestCardStatusInfo> status;
    std::string detail;
    std::vector<std::string> brands;
};

}  // namespace vemo
