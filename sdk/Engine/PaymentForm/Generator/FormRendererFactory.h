#pragma once
// The renderer of one render-list entry: a text, expiry-date, security-code, installments, list or
// switch renderer for the entry's field, with the entry's tag (the switch carries none) and the
// binder given. The security-code renderer is told the card definition's name (its help follows
// it); the installments renderer formats its amounts in the payment's currency. An entry of kind
// `None` (a DATE field) gets no renderer.
// Stateless; main thread (renderers are views).

#include "sdk/Engine/PaymentForm/Binder.h"
#include "sdk/Engine/PaymentForm/Generator/RenderListPlan.h"
#include "sdk/Engine/PaymentForm/Renderer/Core/AbstractRendererProtocol.h"

#include <string>

namespace vemo {

class FormRendererFactory {
public:
    static plat::Ref<AbstractRendererProtocol> make(const RenderListPlan::Entry& entry, const plat::Ref<Binder>& binder,
                                                    const std::string& cardBrandName, const std::string& currency);
};

}  // namespace vemo
