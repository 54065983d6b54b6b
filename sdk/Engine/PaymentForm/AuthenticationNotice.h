#pragma once
// What the 3-D Secure panel tells the person over the bank's page while the page cannot: a dark
// rounded box centred on the page, in front of it, holding a spinner and a line of text (white).
// `showProgress(text)` shows the box with the spinner turning above the text (the page waits for
// its server); `showFailure(text)` shows it with the text alone (the page can no longer answer);
// `hide()` takes the box away. The page itself is never hidden or moved by the notice: it keeps
// drawing under the box and keeps its pointer input.
//
// Ownership: the panel owns the notice; `attach` adds the box to `overlay` (in front of `page`, a
// sibling) once, and the box lives as long as the overlay holds it.
// Threads: main thread only.

#include "platform/foundation/Object.h"

#include <string>

namespace plat::ui {
class ActivityIndicator;
class Label;
class View;
}  // namespace plat::ui

namespace vemo {

class AuthenticationNotice final {
public:
    static constexpr const char* kAccessibilityIdentifier = "authentication3DSNoticeId";
    static constexpr double kWidth = 240;
    static constexpr double kHeight = 128;

    // Makes the box hidden, in front of `page`, centred on it; once (a second call does nothing).
    void attach(plat::ui::View& overlay, plat::ui::View& page);
    void showProgress(const std::string& text);
    void showFailure(const std::string& text);
    void hide();

    // The box (null before attach), its spinner and its text, for whoever checks what is shown.
    const plat::Ref<plat::ui::View>& box() const { return box_; }
    const plat::Ref<plat::ui::ActivityIndicator>& spinner() const { return spinner_; }
    const plat::Ref<plat::ui::Label>& text() const { return text_; }
    bool isShown() const;

private:
    void show(const std::string& text, bool busy);

    plat::Ref<plat::ui::View> box_;
    plat::Ref<plat::ui::ActivityIndicator> spinner_;
    plat::Ref<plat::ui::Label> text_;
};

}  // namespace vemo
