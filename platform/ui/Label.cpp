/*
 * Keeps a label's text and style and works out its size from fixed text metrics. A changed text or
 * font asks for a layout pass; the other setters ask for none. Measuring goes through
 * intrinsicContentSize, which both systemLayoutSizeFitting and sizeToFit reuse, and only sizeToFit
 * writes the result to the frame.
 */
#include "platform/ui/Label.h"

#include <algorithm>

#include "platform/ui/MainThread.h"
#include "platform/ui/TextMeasure.h"

namespace plat::ui {

Ref<Label> Label::make(Rect frame) { return std::make_shared<Label>(frame); }

void Label::setText(std::optional<std::string> text) {
    PLAT_UI_MAIN();
    // Comes before the equality check, so setting the same text is still noted.
    noteAnimatedChange();
    // The same text again (a field setting its labels at every layout) asks for no layout pass.
    if (text == text_) return;
    text_ = std::move(text);
    setNeedsLayout();
}
void Label::setTextColor(std::optional<Color> color) {
    PLAT_UI_MAIN();
    notePropertySet("textColor");
    noteAnimatedChange();
    textColor_ = color;
}
void Label::setFont(std::optional<Font> font) {
    PLAT_UI_MAIN();
    notePropertySet("font");
    // The same font again (a field setting its labels at every key) asks for no layout pass.
    if (font == font_) return;
    font_ = std::move(font);
    setNeedsLayout();
}
void Label::setTextAlignment(TextAlignment alignment) {
    PLAT_UI_MAIN();
    alignment_ = alignment;
}
void Label::setNumberOfLines(int lines) {
    PLAT_UI_MAIN();
    // A negative count becomes 0, which means no limit.
    numberOfLines_ = std::max(0, lines);
}
void Label::setLineBreakMode(LineBreakMode mode) {
    PLAT_UI_MAIN();
    lineBreakMode_ = mode;
}
void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    PLAT_UI_MAIN();
    adjustsFontSize_ = adjusts;
}
void Label::setMinimumScaleFactor(double factor) {
    PLAT_UI_MAIN();
    minimumScaleFactor_ = factor;
}

Size Label::intrinsicContentSize() const {
    if (!text_ || text_->empty()) return {0, 0};
    Font font = effectiveFont();
    // Wrapping depends on the current frame width, so set the width before measuring a multi-line
    // label.
    double maxWidth = numberOfLines_ == 1 ? 0 : frame().size.width;
    auto lines = wrapLines(*text_, maxWidth, font);
    // Replaces whatever wrapLines returned, so the whole text is measured as one line.
    if (numberOfLines_ == 1) lines = {*text_};
    if (numberOfLines_ > 0 && lines.size() > static_cast<size_t>(numberOfLines_))
        lines.resize(static_cast<size_t>(numberOfLines_));
    double widest = 0;
    for (auto& line : lines) widest = std::max(widest, boundingRect(line, {}, font).size.width);
    // Two lines at 10 points give a height of 2 × 1.2 × 10 = 24.
    return {widest, double(lines.size()) * 1.2 * font.pointSize};
}

Size Label::systemLayoutSizeFitting(Size target) const {
    (void)target;
    return intrinsicContentSize();
}

void Label::sizeToFit() {
    Size s = intrinsicContentSize();
    // A wrapping label narrows to its widest line, and a later call wraps within that new width.
    setFrame(Rect(frame().origin, s));
}

void setFontSize(Label& label, double size) { label.setFont(label.effectiveFont().withSize(size)); }

}  // namespace plat::ui
