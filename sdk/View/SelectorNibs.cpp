#include "sdk/View/SelectorNibs.h"

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibBinding.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "sdk/View/BrandView.h"
#include "sdk/View/CategoryContentView.h"
#include "sdk/View/LibraryNibs.h"
#include "sdk/View/TokenContentView.h"

namespace vemo {

using plat::Ref;
using namespace plat::ui;

namespace {

// The content of a selector tile: a box inset by 4 points holding the tile's own views.
Ref<View> tileBox(const Ref<View>& root) {
    auto box = View::make({4, 4, root->frame().size.width - 8, root->frame().size.height - 8});
    box->setBackgroundColor(Color::white());
    root->addSubview(box);
    return box;
}

}  // namespace

std::vector<Ref<plat::Object>> SelectorNibs::categoryContentView(NibContext&, CategoryContentView& tile) {
    auto root = View::make({0, 0, 155, 55});
    auto box = tileBox(root);
    auto logo = ImageView::make({8, 12, 24, 24});
    auto name = makeNibLabel({38, 0, 105, 47}, 13);
    name->setNumberOfLines(2);
    box->addSubview(logo);
    box->addSubview(name);
    tile.containerView_ = box;
    tile.imgCategoryLogo_ = logo;
    tile.lbCategoryName_ = name;
    return {root};
}

std::vector<Ref<plat::Object>> SelectorNibs::tokenContentView(NibContext&, TokenContentView& tile) {
    auto root = View::make({0, 0, 100, 52});
    auto box = tileBox(root);
    // A card logo fitted in 28 points leaves the number ("••••" and four digits) room to show whole.
    auto logo = ImageView::make({4, 8, 28, 28});
    logo->setContentMode(ContentMode::scaleAspectFit);
    auto number = makeNibLabel({34, 0, 56, 44}, 11);
    box->addSubview(logo);
    box->addSubview(number);
    tile.containerView_ = box;
    tile.imgBrand_ = logo;
    tile.lbCardNumber_ = number;
    return {root};
}

std::vector<Ref<plat::Object>> SelectorNibs::brandView(NibContext&, BrandView& tile) {
    auto root = View::make({0, 0, 70, 55});
    auto box = View::make({0, 0, 70, 55});
    auto logo = ImageView::make({15, 4, 40, 28});
    auto name = makeNibLabel({0, 34, 70, 17}, 10);
    name->setTextAlignment(TextAlignment::center);
    auto button = Button::make(ButtonType::custom, {0, 0, 70, 55});
    box->addSubview(logo);
    box->addSubview(name);
    box->addSubview(button);
    root->addSubview(box);
    tile.containerView_ = box;
    tile.imgBrand_ = logo;
    tile.lbBrandName_ = name;
    tile.btnBrand_ = button;
    return {root};
}

// The nibs of the payment-method selector's tiles ("CategoryContentView", "TokenContentView"); the
// screen's own nib is PaymentSelectorNib.
void registerSelectorNibs() {
    registerNibIfMissing("CategoryContentView",
                         typedNibBuilder<CategoryContentView>(&SelectorNibs::categoryContentView));
    registerNibIfMissing("TokenContentView", typedNibBuilder<TokenContentView>(&SelectorNibs::tokenContentView));
}

// The nib of the test-card form's brand tile ("BrandView"); the screen's own nib is TestCardFormNib.
void registerTestCardFormNibs() {
    registerNibIfMissing("BrandView", typedNibBuilder<BrandView>(&SelectorNibs::brandView));
}

}  // namespace vemo
