/*
 * Shows a payment category's name in the tile's label and styles the tile's box at each layout
 * pass. Both steps lock weak outlets first and leave out the drawing when the outlet is gone.
 */
#include "sdk/View/CategoryContentView.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/Util/LanguageUtil.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/SelectorTileStyle.h"

namespace vemo {

void CategoryContentView::configure(const std::string& name) {
    VEMO_MAIN_THREAD();
    std::string text = LanguageUtil::getLocalizedStringForKey("kLangValue_" + name + "_Key");
    // Any text that contains "kLangValue" counts as not found: for "Cards" the key is
    // "kLangValue_Cards_Key", and the label then shows "Cards".
    const bool missing = plat::contains(text, "kLangValue");
    // Sent before the label is locked, so a missing text is reported even when there is no label
    // to fill.
    if (missing) ErrorTracker::send(description(), "Category name " + name + "doesn't exist in string resource", 2);
    auto label = lbCategoryName_.lock();
    if (!label) return;
    label->setText(missing ? name : text);
    // Only the face changes; the label keeps its current point size, and without a theme font it
    // keeps its font.
    if (auto fontName = ThemeResource::getPreferredFontName())
        label->setFont(plat::ui::Font::named(*fontName, label->effectiveFont().pointSize));
}

void CategoryContentView::layoutSubviews() {
    NibContentView::layoutSubviews();
    if (auto box = containerView_.lock()) styleSelectorTileBox(*box);
}

}  // namespace vemo
