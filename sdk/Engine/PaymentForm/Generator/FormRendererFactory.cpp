/*
 * Turns one render-list entry into its input view by switching on the entry's kind, and gives two
 * of the renderers an extra value after creation: the card name or the currency.
 */
#include "sdk/Engine/PaymentForm/Generator/FormRendererFactory.h"

#include "sdk/Engine/PaymentForm/Renderer/BooleanRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/CVVRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/ExpiryDateRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/InstallmentsRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/ListRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"

namespace vemo {

plat::Ref<AbstractRendererProtocol> FormRendererFactory::make(const RenderListPlan::Entry& entry,
                                                              const plat::Ref<Binder>& binder,
                                                              const std::string& cardBrandName,
                                                              const std::string& currency) {
    using Kind = RenderListPlan::RendererKind;
    switch (entry.kind) {
    case Kind::Text: return TextFieldRenderer::make(entry.field, binder, entry.tag);
    case Kind::ExpiryDate: return ExpiryDateRenderer::make(entry.field, binder, entry.tag);
    // The card name is set before the renderer is returned, so the caller never holds one that has
    // not been told it. The other kinds ignore cardBrandName.
    case Kind::SecurityCode: {
        auto renderer = CVVRenderer::make(entry.field, binder, entry.tag);
        renderer->setCurrentCardName(cardBrandName);
        return renderer;
    }
    case Kind::Installments: {
        auto renderer = InstallmentsRenderer::make(entry.field, binder, entry.tag);
        renderer->setCurrency(currency);
        return renderer;
    }
    case Kind::List: return ListRenderer::make(entry.field, binder, entry.tag);
    case Kind::Boolean: return BooleanRenderer::make(entry.field, binder);
    // Null is an expected answer here, so a caller must test the result before using it.
    case Kind::None: return nullptr;
    }
    // Reached only if kind holds a value outside the listed enumerators, since each case above
    // returns.
    return nullptr;
}

}  // namespace vemo
