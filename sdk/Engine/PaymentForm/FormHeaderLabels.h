#pragma once
// Writes the payment form's header from its PaymentFormHeader: the header and the close button on
// the primary colour, the texts in the secondary one; the shop's name; the order line ("Order" and
// the reference, else the registration or payment title); the amount written in its currency
// (hidden for a card registration); the theme's font at each label's own size; the accessibility
// identifiers of the labels and the close button. Absent views are skipped.
// Threads: main thread only.

#include "platform/foundation/Object.h"
#include "sdk/Engine/PaymentForm/PaymentFormHeader.h"

namespace plat::ui {
class Button;
class Label;
class View;
}  // namespace plat::ui

namespace vemo {

struct FormHeaderLabels {
    struct Views {
        plat::Ref<plat::ui::View> header;
        plat::Ref<plat::ui::Button> close;
        plat::Ref<plat::ui::Label> shopName;
        plat::Ref<plat::ui::Label> order;
        plat::Ref<plat::ui::Label> amount;
    };
    static void write(const PaymentFormHeader& header, const Views& views);
};

}  // namespace vemo
