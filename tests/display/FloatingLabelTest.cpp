// A field's floating label in a real window played by real X keys (XTest) while GLib's loop drives
// the library, as in a GTK host (vemo_gtk_process): the first frame drawn after the key that gives
// an empty field its text already shows the label floated above the text, never under it.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ErrorTextField.h"
#include "tests/display/CardFormFixture.h"
#include "tests/display/PresentationSupport.h"

namespace vemo::test {
namespace {

using namespace cardform;

// What the frames drawn from now on showed of a field: its text and where its placeholder label
// was. Read as each frame is painted (the frame clock's after-paint, before any other work of the
// loop can change them).
class DrawnFrames {
public:
    struct Frame {
        std::string text;
        Rect field, label;
    };

    DrawnFrames(const Window& window, ErrorTextField& field)
        : window_(window), field_(field), drawn_(Display::framesDrawn(window)) {
        clock_ = gtk_widget_get_frame_clock(GTK_WIDGET(Display::nativeWindow(window)));
        if (clock_) handler_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(&DrawnFrames::painted), this);
    }
    ~DrawnFrames() {
        if (handler_) g_signal_handler_disconnect(clock_, handler_);
    }
    bool watching() const { return handler_ != 0; }
    // The first frame that showed text in the field, or null.
    const Frame* firstWithText() const {
        for (const Frame& frame : frames_)
            if (!frame.text.empty()) return &frame;
        return nullptr;
    }

private:
    static void painted(GdkFrameClock*, gpointer data) {
        auto* self = static_cast<DrawnFrames*>(data);
        const auto drawn = Display::framesDrawn(self->window_);
        if (drawn == self->drawn_) return;  // the window's content was not drawn again
        self->drawn_ = drawn;
        self->frames_.push_back({self->field_.textOrEmpty(), Display::drawnRect(self->field_).value_or(Rect{}),
                                 Display::drawnRect(self->field_.placeholderLabel()).value_or(Rect{})});
    }

    const Window& window_;
    ErrorTextField& field_;
    unsigned long long drawn_;
    GdkFrameClock* clock_ = nullptr;
    gulong handler_ = 0;
    std::vector<Frame> frames_;
};

// The key typed into the focused empty `field`: the first frame showing its text shows the label
// floated above the field, clear of the text.
void expectLabelAboveFirstText(const Window& window, ErrorTextField& field, XInput& input, const std::string& key) {
    ASSERT_EQ(field.textOrEmpty(), "");
    DrawnFrames frames(window, field);
    ASSERT_TRUE(frames.watching());
    input.type(key);
    ASSERT_TRUE(runUntil([&] { return frames.firstWithText() != nullptr; })) << "no frame showed the typed text";
    const DrawnFrames::Frame& first = *frames.firstWithText();
    EXPECT_LE(first.label.maxY(), first.field.minY())
        << "the label " << show(first.label) << " is drawn over the text of the field " << show(first.field);
    EXPECT_GT(first.label.height(), 0) << "the label is drawn";
}

// The payment-method selector first: a saved card's form, then the card form.
class FloatingLabelTest : public SavedCardSelectorTest {};

// The saved card asking for its security code: in its form, the security code and the holder's name
// each focused by a click and a first character typed.
TEST_F(FloatingLabelTest, TheLabelFloatsAboveTheFirstCharacterTyped) {
    ASSERT_NE(chooseFirstSavedCard(), nullptr);
    HostLoop host;
    for (const auto& [name, key] :
         {std::pair{AccessibilityIdentifiersConstant::cvvField, "7"}, std::pair{"cardHolderName", "J"}}) {
        SCOPED_TRACE(name);
        auto* field = driver.findAs<ErrorTextField>(name);
        ASSERT_NE(field, nullptr);
        input->click(*field);
        ASSERT_TRUE(runUntil([&] { return Responder::current() == field; })) << "the field takes the focus";
        expectLabelAboveFirstText(*window, *field, *input, key);
    }
}

}  // namespace
}  // namespace vemo::test
