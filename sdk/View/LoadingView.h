#pragma once
// The busy overlay of the payment form: an activity indicator and a short text in a box from the
// nib "LoadingView", the box's height following the text.
//  - `LoadingView(frame)` loads nothing (the form passes the screen bounds);
//  - `customizeView(message)` keeps the text, loads the nib (each call adds a further content
//    view), colours the box (theme background), the label (primary colour, the text, the theme's
//    font at the nib's point size when the theme names one: an unknown face leaves the label with
//    no font, i.e. the default label font) and the indicator (primary colour; never started here);
//  - `configureConstrainsForView(parent)` pins the content's four layout margins to the parent's,
//    measures the kept text at the screen width − 50 in the label's font (h, not rounded), sets the
//    message height constraint to h + 30 and the box height constraint to h + 80, then shadows the
//    box; before `customizeView` it has nothing to work on and does nothing;
//  - every layout pass re-shadows the box.
// Outlets as TextBoxView's, plus `loadingIndicator` (weak). Main thread only.

#include "sdk/View/TextBoxView.h"

#include <string>

namespace plat::ui {
class ActivityIndicator;
}

namespace vemo {

class LoadingView : public TextBoxView {
public:
    static constexpr const char* kContentXibName = "LoadingView";
    static constexpr double kTextInset = 50;
    static constexpr double kMessageExtra = 30;
    static constexpr double kContainerExtra = 80;

    explicit LoadingView(plat::ui::Rect frame) : TextBoxView(frame) {}
    std::string className() const override { return "LoadingView"; }

    void customizeView(const std::string& message);
    void configureConstrainsForView(plat::ui::View& parentView);

    const std::string& message() const { return message_; }
    plat::ui::ActivityIndicator* loadingIndicator() const;

private:
    friend struct SharedViewNibs;  // assigns the outlets

    plat::Weak<plat::ui::ActivityIndicator> loadingIndicator_;
    std::string message_;
};

}  // namespace vemo
