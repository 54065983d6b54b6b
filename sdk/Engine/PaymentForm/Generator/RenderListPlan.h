#pragma once
// Which renderer each field of a card definition gets on the form, and which renderer a server
// field error names.
//  - `make`: one entry per field that is shown below the card number: a field whose "hidden" flag
//    is false (absent counts as hidden) and whose kind is not PAN. Tags count up from the card
//    number's tag 300 in field order; every shown field uses up one number, also a DATE field
//    (which gets no renderer: its entry has kind `None`) and a BOOLEAN field (whose switch carries
//    no tag).
//  - `fieldInError`: the place, in the fields on screen, of the field a PSP_002 detail message
//    names. The name is the text between the first ": " and the next " ("; the field with exactly
//    that name wins; only when none has it, the first supported field name containing the text
//    gives a field kind and the first field of that kind is taken.
// Both read the field-kind table (FieldKinds.h): a kind's renderer, the supported names in order.
// Stateless; any thread.

#include "platform/foundation/Object.h"
#include "sdk/Model/DNA/Card.h"
#include "sdk/Model/DNA/Field.h"
#include "sdk/Model/DNA/FieldKinds.h"

#include <optional>
#include <string>
#include <vector>

namespace vemo {

class RenderListPlan {
public:
    static constexpr int txtPANTag = 300;

    // The renderer of a field kind, from the field-kind table (FieldKinds.h).
    using RendererKind = FieldRenderer;

    struct Entry {
        plat::Ref<Field> field;
        int tag = 0;  // the number the field used up (the switch of a BOOLEAN field does not carry it)
        RendererKind kind = RendererKind::None;
    };

    static std::vector<Entry> make(const Card& card);

    static std::optional<size_t> fieldInError(const std::string& detailErrorMessage,
                                              const std::vector<plat::Ref<Field>>& fieldsOnScreen);
};

}  // namespace vemo
