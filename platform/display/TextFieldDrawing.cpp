#include "platform/display/TextFieldDrawing.h"

#include <cmath>

#include "platform/display/DisplayMetrics.h"
#include "platform/display/TextStyle.h"

namespace plat::display {

TextFieldDrawing TextFieldDrawing::of(const ui::TextField& field) {
    TextFieldDrawing drawing;
    drawing.placeholder = field.placeholder().value_or("");
    drawing.font = field.font().value_or(metrics::systemFont());
    drawing.rounded = field.borderStyle() == ui::TextBorderStyle::roundedRect;
    drawing.outlined = drawing.rounded && !field.layer().borderColor;
    drawing.enabled = field.isEnabled();
    return drawing;
}

double TextFieldDrawing::inset() const { return rounded ? metrics::kTextFieldInset : 0; }

ui::Size TextFieldDrawing::measure(GtkWidget* host) const {
    TextLayoutStyle style;
    style.font = font;
    PangoLayout* layout = makeLayout(host, placeholder.empty() ? std::string(" ") : placeholder, style);
    const ui::Size size = layoutSize(layout);
    g_object_unref(layout);
    return {std::ceil(size.width + 2 * inset()),
            std::ceil(size.height + (rounded ? metrics::kTextFieldExtraHeight : 0))};
}

void TextFieldDrawing::digestMeasured(Digest& digest) const {
    digest.text(placeholder);
    digest.text(font.name);
    digest.value(font.pointSize);
    digest.value(rounded);
}

void TextFieldDrawing::digestDrawn(Digest& digest) const {
    digestMeasured(digest);
    digest.value(outlined);
    digest.value(enabled);
}

}  // namespace plat::display
