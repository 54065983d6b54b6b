#pragma once
// The look of one drop-down list, as its setters record it: row height, colours, corners, shadow,
// animation and text font. Starts at the library's defaults (DPDConstant); the list shows it on its
// views (DropDownViews) and its rows (DropDownZQ). A plain value: any thread.

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "sdk/View/DropDown/helpers/DPDConstant.h"

#include <optional>

namespace vemo {

struct DropDownLook {
    plat::ui::CGFloat cellHeight = DPDConstant::UI::RowHeight;
    plat::ui::Color tableViewBackgroundColor = DPDConstant::UI::BackgroundColor;
    // The window-wide background behind the table.
    plat::ui::Color dimmedBackgroundColor = plat::ui::Color::clear();
    plat::ui::Color selectionBackgroundColor = DPDConstant::UI::SelectionBackgroundColor;
    plat::ui::Color separatorColor = DPDConstant::UI::SeparatorColor;
    plat::ui::CGFloat cornerRadius = DPDConstant::UI::CornerRadius;
    plat::ui::Size shadowOffset = DPDConstant::UI::Shadow::Offset;
    float shadowOpacity = DPDConstant::UI::Shadow::Opacity;
    plat::ui::CGFloat shadowRadius = DPDConstant::UI::Shadow::Radius;
    double animationduration = DPDConstant::Animation::Duration;
    plat::ui::AffineTransform downScaleTransform = DPDConstant::Animation::DownScaleTransform;
    plat::ui::Color textColor = DPDConstant::UI::TextColor;
    plat::ui::Color selectedTextColor = DPDConstant::UI::SelectedTextColor;
    std::optional<plat::ui::Font> textFont = DPDConstant::UI::TextFont();
};

}  // namespace vemo
