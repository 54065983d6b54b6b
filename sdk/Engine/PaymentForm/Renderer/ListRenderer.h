#pragma once
// A LIST field (e.g. "identityDocumentType") as a drop-down choice of its codes. Each code of the
// field's values becomes a row showing the localized text of "kLangValue_<code>_Key"; a code
// without a text shows the label the payment description gives for it (or an empty row) and is
// reported once (level 2). Rows follow the codes' order in the field's values. Choosing a row
// binds its code; two codes with equal texts each bind their own.
// `getView` preselects: the row of the field's default value; else, for a required field with
// exactly one value, that value; then, in every case, the row of a code already bound under the
// field's name. A code that matches no row selects nothing.
// Main thread only.

#include "sdk/Engine/PaymentForm/Renderer/Core/DropDownRenderer.h"

namespace vemo {

class ListRenderer : public DropDownRenderer {
public:
    static plat::Ref<ListRenderer> make(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag);
    // Use `make`.
    ListRenderer(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag);
    std::string className() const override { return "ListRenderer"; }

    plat::Ref<plat::ui::View> getView() override;
};

}  // namespace vemo
