#pragma once
// Lays the payment form's renderers out in its views: the card container holds a column, the card
// number's view at its top, then the renderers' views one below the other; the save-card box under
// the card holds the save-card switch. What goes where is FormLayoutPlan's; this unit makes the
// views and constraints:
//  - `append`: one view at the column's end, 20 points in from either side (the first 20 below the
//    container's top, each next one right below the last), the container ending 10 points below it;
//  - `placeRenderers`: first empties the column down to the card number's view and empties and
//    hides the box, then places the plan's row (two equal halves 20 apart, as high as the higher:
//    an error under one field makes room for itself and the fields stay level), the column and the
//    box (shown, with its shadow). It returns the plan. Placing the same list again gives one set
//    of views.
// Ownership: the form screen owns it; the container and the box are held weakly.
// Threads: main thread only.

#include "platform/foundation/Object.h"
#include "sdk/Engine/PaymentForm/FormLayoutPlan.h"

#include <optional>
#include <vector>

namespace plat::ui {
class View;
}

namespace vemo {

class FormRenderLayout final {
public:
    void attach(plat::Weak<plat::ui::View> cardContainer, plat::Weak<plat::ui::View> saveCardBox);

    void append(const plat::Ref<plat::ui::View>& view);
    FormLayoutPlan placeRenderers(const std::vector<plat::Ref<AbstractRendererProtocol>>& renderers);
    // The view placed last in the column.
    const plat::Ref<plat::ui::View>& lastPlaced() const { return lastPlaced_; }
    // Forgets the views placed (the payment is over).
    void release() { lastPlaced_ = nullptr; }

private:
    void clearBelowCardNumber();
    void appendToBox(const plat::Ref<plat::ui::View>& view);
    static plat::Ref<plat::ui::View> makeRow(const plat::Ref<plat::ui::View>& left,
                                             const plat::Ref<plat::ui::View>& right);

    plat::Weak<plat::ui::View> container_;
    plat::Weak<plat::ui::View> box_;
    plat::Ref<plat::ui::View> lastPlaced_;
    std::optional<int> cardNumberTag_;  // the tag of the first view placed
};

}  // namespace vemo
