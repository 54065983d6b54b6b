// Which fields get a renderer and which tag; which renderer a server field error names.
#include "sdk/Engine/PaymentForm/Generator/RenderListPlan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vemo {
namespace {

// Builds cards and field lists by hand to check both halves of the plan: `make`, which gives a
// card's fields their tags and renderer kinds, and `fieldInError`, which turns a server's error
// text into a position in the list on screen. The helper takes a field's type from its name unless
// the test passes one. An empty `hidden` is a third state, separate from true and false.
plat::Ref<Field> field(const std::string& name, std::optional<bool> hidden = false,
                       std::optional<FieldType> type = std::nullopt) {
    auto f = std::make_shared<Field>();
    f->fieldName = name;
    f->type = type ? *type : Field::getFieldTypeByName(name);
    f->hidden = hidden;
    return f;
}

using Kind = RenderListPlan::RendererKind;

TEST(RenderListPlan, TagsFrom301InFieldOrderWithGapsForDateAndSwitch) {
    // Of these eleven fields four are expected to drop out: the two of type PAN, the hidden one
    // and the one whose flag is absent. The dropped ones use up no tag, so expiryDate, second on
    // the card, gets 301.
    Card card("VISA", {field("pan"), field("expiryDate"), field("securityCode"), field("hiddenOne", true),
                       field("absentFlag", std::nullopt), field("birthDate", false, FieldType::DATE),
                       field("cardHolderName"), field("doRegister"), field("installmentNumber"),
                       field("identityDocumentType"), field("otherPan", false, FieldType::PAN)});
    auto plan = RenderListPlan::make(card);
    struct Expected {
        const char* name;
        int tag;
        Kind kind;
    };
    // birthDate has no renderer yet keeps its entry and its tag 303, so cardHolderName gets 304.
    const std::vector<Expected> expected = {
        {"expiryDate", 301, Kind::ExpiryDate},
        {"securityCode", 302, Kind::SecurityCode},
        {"birthDate", 303, Kind::None},
        {"cardHolderName", 304, Kind::Text},
        {"doRegister", 305, Kind::Boolean},
        {"installmentNumber", 306, Kind::Installments},
        {"identityDocumentType", 307, Kind::List},
    };
    // Stops here on a size mismatch, as the loop indexes both lists.
    ASSERT_EQ(plan.size(), expected.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].field->fieldName, expected[i].name);
        EXPECT_EQ(plan[i].tag, expected[i].tag) << expected[i].name;
        EXPECT_EQ(plan[i].kind, expected[i].kind) << expected[i].name;
    }
    EXPECT_TRUE(RenderListPlan::make(Card("DEFAULT", {field("pan")})).empty());
}

TEST(RenderListPlan, FieldInErrorByNameFirstThenByKind) {
    // The order matters: the expected results are positions in this list, and cardHolderName at 2
    // comes before cardHolderMail at 3.
    const std::vector<plat::Ref<Field>> onScreen = {field("expiryDate"), field("securityCode"), field("cardHolderName"),
                                                    field("cardHolderMail"), field("doRegister")};
    struct Case {
        const char* detail;
        std::optional<size_t> marked;
    };
    // A text without the colon before the name, or the bracket after it, marks nothing even when
    // it names a field on screen.
    const std::vector<Case> cases = {
        {"invalid parameter: expiryDate (bad value)", 0},
        {"invalid parameter: cardHolderMail (not an address)", 3},  // by name, not the first TEXT field
        {"invalid parameter: Number (x)", 2},  // identityDocumentNumber: the first TEXT field
        {"invalid parameter: Code (x)", 1},  // securityCode
        {"invalid parameter: pan (x)", std::nullopt},  // the card number is not in the list
        {"invalid parameter: doRegister (x)", 4},
        {"invalid parameter: nothing (x)", std::nullopt},
        {"no separator expiryDate (x)", std::nullopt},
        {"invalid parameter: expiryDate without end", std::nullopt},
        {"", std::nullopt},
    };
    // Compared as optionals, so position 0 differs from no match.
    for (const auto& c : cases) EXPECT_EQ(RenderListPlan::fieldInError(c.detail, onScreen), c.marked) << c.detail;
}

}  // namespace
}  // namespace vemo
