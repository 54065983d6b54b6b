#pragma once
// A BOOLEAN field ("doRegister": keep the card) shown as its label with an on/off switch, bound as
// "true" or "false". Not a text field: the switch is always enabled and the field always valid
// (read-only, required and rules are ignored).
//  - construction: the switch is on when the field's default value is "true" in any case ("yes",
//    "1" and anything else are off); a value already bound under the field's name wins over the
//    default (an empty one does not count); the state shown is then bound, so "true" or "false"
//    is always in the payment data;
//  - each flip binds the new state; no notification is posted;
//  - `cleanOnError` (field marked clearOnError) returns the switch and the bound value to the
//    default, whatever the user chose.
// `getView` builds a new container at each call and moves the label and the switch into it.
// The renderer owns its label, switch and binder; the switch's action holds it weakly.
// Main thread only.

#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "sdk/Engine/PaymentForm/Binder.h"
#include "sdk/Engine/PaymentForm/Renderer/Core/AbstractRendererProtocol.h"
#include "sdk/Model/DNA/Field.h"

namespace vemo {

class BooleanRenderer : public AbstractRendererProtocol {
public:
    static constexpr const char* kSelectedStateBinderValue = "true";
    static constexpr const char* kUnSelectedStateBinderValue = "false";

    static plat::Ref<BooleanRenderer> make(plat::Ref<Field> field, plat::Ref<Binder> binder);
    // Use `make`.
    BooleanRenderer(plat::Ref<Field> field, plat::Ref<Binder> binder);
    std::string className() const override { return "BooleanRenderer"; }

    plat::Ref<Field> getField() const override { return field_; }
    // Only replaces the stored field; the label and the switch keep what construction gave them.
    void setField(plat::Ref<Field> newField) override { field_ = std::move(newField); }
    plat::Ref<plat::ui::View> getView() override;
    bool isValid() override { return true; }
    // The "doRegister" switch goes into the form's save-card box; any other in the column.
    Placement placement() const override;
    void cleanOnError() override;

    // Binds the switch's state.
    virtual void onBooleanValueChanged();

private:
    static bool isTrue(const std::string& value);

    friend class BooleanRendererTestAccess;  // tests/support: reads the label and the switch

    plat::Ref<Field> field_;
    plat::Ref<plat::ui::Label> labelElement_;
    plat::Ref<plat::ui::Switch> switchElement_;
    plat::Ref<Binder> binder_;
};

}  // namespace vemo
