#pragma once
// A text label. Its intrinsic and fitting sizes come from the fixed text metrics (TextMeasure.h):
// one line unbounded when `numberOfLines` is 1, else wrapped within the current width and cut to
// `numberOfLines` lines (0 = no limit). Main thread only.

#include <optional>
#include <string>

#include "platform/foundation/Export.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace plat::ui {

enum class TextAlignment { left = 0, center = 1, right = 2, justified = 3, natural = 4 };
enum class LineBreakMode {
    byWordWrapping = 0,
    byCharWrapping,
    byClipping,
    byTruncatingHead,
    byTruncatingTail,
    byTruncatingMiddle
};

class PLAT_EXPORT Label : public View {
public:
    // Like the platform's labels, it takes no touches (they go to the view under it) until user
    // interaction is enabled.
    explicit Label(Rect frame = {}) : View(frame) { setUserInteractionEnabled(false); }
    static Ref<Label> make(Rect frame = {});
    std::string className() const override { return "Label"; }

    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> text);
    std::optional<Color> textColor() const { return textColor_; }
    void setTextColor(std::optional<Color> color);
    // The font set, or none (the default label font is used).
    const std::optional<Font>& font() const { return font_; }
    Font effectiveFont() const { return font_ ? *font_ : Font::defaultLabel(); }
    void setFont(std::optional<Font> font);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);

    Size intrinsicContentSize() const override;
    Size systemLayoutSizeFitting(Size target) const override;
    // Sets the frame size to the intrinsic size (origin kept).
    void sizeToFit();

private:
    std::optional<std::string> text_;
    std::optional<Color> textColor_;
    std::optional<Font> font_;
    TextAlignment alignment_ = TextAlignment::natural;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::byTruncatingTail;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
};

// Keeps the face, changes the size (the text-field kit's helper).
PLAT_EXPORT void setFontSize(Label& label, double size);

}  // namespace plat::ui
