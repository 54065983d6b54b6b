#pragma once
// The message banner of the payment form: the error text (with the retry text) in a shadowed box
// from the nib "MessageView", placed below the pay button and sized to the text.
//  - `MessageView::make(frame)` loads the nib at once and colours it: box in the theme background,
//    text in the theme's error colour, the theme's font at the nib's point size when the theme names
//    one; the banner view keeps its own frame (the form passes 0,0,30,0), its content is placed by
//    constraints and is not clipped;
//  - `setMessageText` sets the label's text; `getMessage` returns it (nothing when it has none);
//  - `configureConstrainsForMsgView(reference, parent)` measures the label's text ("" when none)
//    at the screen width − 30 in the label's font (h, not rounded), sets the message height
//    constraint to h and the box height constraint to h + 30, places the content 30 points below
//    `reference`'s bottom, centred on it, 20 points narrower than `parent` (each call adds a
//    further, agreeing set), shadows the box and returns h + 30; without a nib it returns 0;
//  - every layout pass re-shadows the box.
// Outlets as TextBoxView's. Main thread only.

#include "sdk/View/TextBoxView.h"

#include <optional>
#include <string>

namespace vemo {

class MessageView : public TextBoxView {
public:
    static constexpr const char* kContentXibName = "MessageView";
    static constexpr double kTextInset = 30;
    static constexpr double kContainerExtra = 30;
    static constexpr double kSpaceBelowReference = 30;
    static constexpr double kNarrowerThanParent = 20;

    // Makes the banner and loads its nib (`initializeSubviews`).
    static plat::Ref<MessageView> make(plat::ui::Rect frame);
    explicit MessageView(plat::ui::Rect frame) : TextBoxView(frame) {}
    std::string className() const override { return "MessageView"; }

    void initializeSubviews();
    double configureConstrainsForMsgView(plat::ui::View& referenceVerticalView, plat::ui::View& parentView);
    void setMessageText(const std::string& text);
    std::optional<std::string> getMessage() const;
};

}  // namespace vemo
