#pragma once
// The text-field kit's field: a text field with a floating placeholder label, a divider line under
// the text and an error label below the line. `layoutSubviews` (which screens also call directly)
// derives the looks: the placeholder label shows the placeholder, in the first editing colour while
// the field is being edited and the first state colour otherwise, over the text area at the
// field's size while the field is empty, not edited and the name fits its line, else floated above
// it in the kit's caption size (13 points), wrapped between words within the field's width and the
// error reach on as many lines as it takes (at least `placeholderOffset` high); the divider
// takes the second editing/state colour and the divider thickness; the error label shows the error
// text in the error colour while the error is revealed, in the kit's smaller error font (13 points),
// wrapped between words within the field's width (and the error reach), and is hidden (with no
// height) otherwise. The placeholder label and the divider's colour also follow the
// text and the editing state the moment they change (typed, set in code, focus taken or left), so
// no frame shows the text under the label. The labels are subviews, so constraints can be tied to
// them. Main thread only.

#include <optional>
#include <string>

#include "platform/foundation/Export.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace plat::ui {

class DisplayObserver;

class PLAT_EXPORT ErrorTextField : public TextField {
public:
    explicit ErrorTextField(Rect frame = {});
    static Ref<ErrorTextField> make(Rect frame = {});
    std::string className() const override { return "ErrorTextField"; }

    Label& placeholderLabel() { return *placeholderLabel_; }
    Label& errorLabel() { return *errorLabel_; }
    View& dividerView() { return *divider_; }
    const Ref<Label>& errorLabelRef() const { return errorLabel_; }

    // The look, read at the next layout pass (setting one asks for none, as assigning did).
    // The placeholder label's colour at rest and while editing:
    const std::optional<Color>& firstStateColor() const { return firstStateColor_; }
    void setFirstStateColor(std::optional<Color> c) { firstStateColor_ = c; }
    const std::optional<Color>& firstEditingColor() const { return firstEditingColor_; }
    void setFirstEditingColor(std::optional<Color> c) { firstEditingColor_ = c; }
    // The divider's colour at rest and while editing, and its thickness:
    const std::optional<Color>& secondStateColor() const { return secondStateColor_; }
    void setSecondStateColor(std::optional<Color> c) { secondStateColor_ = c; }
    const std::optional<Color>& secondEditingColor() const { return secondEditingColor_; }
    void setSecondEditingColor(std::optional<Color> c) { secondEditingColor_ = c; }
    double dividerThickness() const { return dividerThickness_; }
    void setDividerThickness(double thickness) { dividerThickness_ = thickness; }
    // How far above the field the placeholder floats once text shows.
    double placeholderOffset() const { return placeholderOffset_; }
    void setPlaceholderOffset(double offset) { placeholderOffset_ = offset; }
    // The error under the field: its colour, its text and whether it shows.
    const std::optional<Color>& errorColor() const { return errorColor_; }
    void setErrorColor(std::optional<Color> c) { errorColor_ = c; }
    const std::optional<std::string>& errorText() const { return errorText_; }
    void setErrorText(std::optional<std::string> text) { errorText_ = std::move(text); }
    bool isErrorRevealed() const { return isErrorRevealed_; }
    void setErrorRevealed(bool revealed) { isErrorRevealed_ = revealed; }
    // How far past the field's trailing edge the error's lines, and the floating name's, may
    // reach, for a narrow field with free room beside it (0: the field's width).
    double errorReach() const { return errorReach_; }
    void setErrorReach(double reach) { errorReach_ = reach; }
    // A view beside the field (a sibling) that may reach below its divider (a brand's logo taller
    // than the text): while it shows and lies over the error's width, the error starts under its bottom edge
    // instead of at the divider, so that it does not lie over the error's first line. Held weakly;
    // null for none.
    void setErrorClearOf(const Ref<View>& view) { errorClearOf_ = view; }
    // The kit's spare on/off option (the library switches it off).
    bool isPlaceholderAnimated() const { return isPlaceholderAnimated_; }
    void setPlaceholderAnimated(bool animated) { isPlaceholderAnimated_ = animated; }

    void layoutSubviews() override;
    // The placeholder label shows the placeholder, never the text area.
    bool showsPlaceholderInText() const override { return false; }

protected:
    void textOrEditingDidChange() override { showTextAndEditingState(); }

private:
    // The placeholder label's text, colour and place, and the divider's colour, for the field's
    // text and editing state.
    void showTextAndEditingState();

    // The placeholder's measures, taken again only when what they come from changes (the name,
    // the field's font and width, the reach beside it, the display's text metrics): a key that
    // changes the text alone measures nothing.
    struct PlaceholderFit {
        std::string name;
        Font resting;
        double width = 0;
        double reach = 0;
        const DisplayObserver* metrics = nullptr;
        // What follows from them: whether the name fits its line in the text area at the field's
        // size, and the caption it floats as, wrapped within the field and the reach beside it.
        bool fitsAtRest = true;
        Font floatingFont;
        double floatingWidth = 0;
        double floatingHeight = 0;
    };

    std::optional<Color> firstStateColor_, firstEditingColor_;
    std::optional<Color> secondStateColor_, secondEditingColor_;
    double dividerThickness_ = 1;
    double placeholderOffset_ = 10;
    std::optional<Color> errorColor_;
    std::optional<std::string> errorText_;
    bool isErrorRevealed_ = false;
    double errorReach_ = 0;
    Weak<View> errorClearOf_;
    bool isPlaceholderAnimated_ = true;
    Ref<Label> placeholderLabel_;
    Ref<Label> errorLabel_;
    Ref<View> divider_;
    std::optional<PlaceholderFit> placeholderFit_;
};

// A slice of `items` from `start` up to and including `endInclusive` (the end when absent), clamped
// to the vector; empty when start is past the end.
template <class T>
std::vector<T> slice(const std::vector<T>& items, size_t start, std::optional<size_t> endInclusive = std::nullopt) {
    if (start >= items.size()) return {};
    size_t end = endInclusive ? std::min(*endInclusive + 1, items.size()) : items.size();
    if (end <= start) return {};
    return std::vector<T>(items.begin() + static_cast<std::ptrdiff_t>(start),
                          items.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace plat::ui
