// What a real window must survive: texts of any content (very long, right to left, emoji, a face
// fontconfig does not know), a missing image, and windows of any size. Each is solved and drawn
// without a fault, with the fall-backs (an unknown face measures as the theme's font).

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/display/Display.h"
#include "platform/display/Screenshot.h"
#include "platform/foundation/Bundle.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/display/DisplayTestSupport.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;
using plat::display::Display;

class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override { plat::testing::resetProcessState(); }
    void TearDown() override {
        window_.reset();
        plat::testing::resetProcessState();
    }
    Ref<View> open(double width, double height) {
        window_ = Window::make({0, 0, width, height});
        auto view = View::make({0, 0, width, height});
        view->setBackgroundColor(Color::white());
        window_->addSubview(view);
        return view;
    }
    // Shown, solved and drawn once more.
    bool showAndDraw() {
        window_->makeKeyAndVisible();
        env_.drain();
        return drawNextFrame(*window_);
    }
    plat::TestEnv env_;
    DisplayScope display_;
    Ref<Window> window_;
};

bool sane(const Rect& r) {
    return std::isfinite(r.minX()) && std::isfinite(r.minY()) && std::isfinite(r.width()) &&
           std::isfinite(r.height()) && r.width() >= 0 && r.height() >= 0;
}

TEST_F(BadInputTest, TextsOfAnyContentAreMeasuredAndDrawn) {
    ASSERT_TRUE(display_.started());
    struct Case {
        const char* name;
        std::string text;
        Font font;
    };
    const std::vector<Case> cases = {
        {"very long", std::string(20000, 'W'), Font::system(17)},
        {"right to left", "\xD8\xA7\xD8\xAF\xD9\x81\xD8\xB9 \xD8\xA7\xD9\x84\xD8\xA2\xD9\x86 1234", Font::system(17)},
        {"emoji", "\xF0\x9F\x92\xB3 \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 ok",
         Font::system(17)},
        {"a face nobody has", "Pay now", Font{"NoSuchFaceAnywhere", 17}},
        {"empty", "", Font::system(17)},
        {"invalid UTF-8", std::string("Pay \xC3\x28 \xFF now"), Font::system(17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = open(375, 667);
        auto label = Label::make();
        label->setText(c.text);
        label->setFont(c.font);
        auto wrapped = Label::make();
        wrapped->setText(c.text);
        wrapped->setNumberOfLines(0);
        auto field = TextField::make({20, 300, 335, 44});
        field->setText(c.text);
        field->setFont(c.font);
        auto image = ImageView::make({20, 400, 40, 40});
        image->setImage(Image::named("no-such-image", *plat::Bundle::main()));
        for (const auto& v : std::vector<Ref<View>>{label, wrapped, field, image}) root->addSubview(v);
        Layout::make(*label, [&](Maker& m) {
            m.top().equalTo(*root).offset(20);
            m.left().equalTo(*root).offset(20);
        });
        Layout::make(*wrapped, [&](Maker& m) {
            m.top().equalTo(*root).offset(60);
            m.left().equalTo(*root).offset(20);
            m.right().equalTo(*root).offset(-20);
        });
        ASSERT_TRUE(showAndDraw());
        for (const auto& v : std::vector<Ref<View>>{label, wrapped, field, image})
            EXPECT_TRUE(sane(v->frame())) << v->className();
        if (!c.text.empty()) {
            EXPECT_GT(label->frame().width(), 0);
            EXPECT_GT(label->frame().height(), 0);
        }
        EXPECT_EQ(wrapped->frame().width(), 335) << "a wrapping label keeps its width";
        if (c.font.name == "NoSuchFaceAnywhere") {
            // Measured as the theme's font.
            auto reference = Label::make();
            reference->setText(c.text);
            reference->setFont(Font::system(17));
            root->addSubview(reference);
            Layout::make(*reference, [&](Maker& m) {
                m.top().equalTo(*root).offset(500);
                m.left().equalTo(*root).offset(20);
            });
            ASSERT_TRUE(showAndDraw());
            EXPECT_EQ(label->frame().size, reference->frame().size);
        }
        EXPECT_TRUE(plat::display::capture(*window_).has_value());
    }
}

TEST_F(BadInputTest, AFieldsWidgetShowsEachNewTextWhole) {
    // The text widget is brought from the text it shows to the field's new one by replacing only
    // what differs: characters of several bytes that share bytes at either end, and overlapping
    // common parts, must come out whole.
    ASSERT_TRUE(display_.started());
    struct Change {
        const char* name;
        std::string from, to, shown;
    };
    const std::string card = "\xF0\x9F\x92\xB3", man = "\xF0\x9F\x91\xA8";  // 💳 and 👨: 3 bytes in common
    const std::vector<Change> changes = {
        {"a digit typed", "4111 111", "4111 1111", "4111 1111"},
        {"a group begun", "4111 1111", "4111 1111 1", "4111 1111 1"},
        {"a digit deleted with its group's space", "4111 1", "4111", "4111"},
        {"a digit changed inside", "4111 2222", "4111 3222", "4111 3222"},
        {"repeated characters", "aaa", "aa", "aa"},
        {"emptied", "4111", "", ""},
        {"a lead byte in common", "\xC3\xA9t\xC3\xA9", "\xC3\xA8t\xC3\xA9", "\xC3\xA8t\xC3\xA9"},
        {"a last byte in common", "x\xC3\xB1", "x\xC5\xB1", "x\xC5\xB1"},
        {"emoji sharing bytes", card + " ok", man + " ok", man + " ok"},
        {"an emoji between the same texts", "a" + card + "b", "a" + man + "b", "a" + man + "b"},
        {"invalid UTF-8", "Pay now", "Pay \xFF now", "Pay \xEF\xBF\xBD now"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        auto root = open(375, 667);
        auto field = TextField::make({20, 300, 335, 44});
        field->setText(c.from);
        root->addSubview(field);
        ASSERT_TRUE(showAndDraw());
        std::vector<GtkWidget*> widgets =
            widgetsUnder(GTK_WIDGET(Display::nativeWindow(*window_)), [](GtkWidget* w) { return GTK_IS_TEXT(w); });
        ASSERT_EQ(widgets.size(), 1u);
        // Changed by the application's code on the main queue; the display shows it after its pass.
        bool changed = false;
        plat::MainQueue::async([&] { field->setText(c.to), changed = true; });
        ASSERT_TRUE(waitForDisplay([&] { return changed; }));
        EXPECT_EQ(gtk_editable_get_text(GTK_EDITABLE(widgets[0])), c.shown);
    }
}

TEST_F(BadInputTest, WindowsOfAnySizeAreSolvedAndDrawn) {
    ASSERT_TRUE(display_.started());
    for (Size size : {Size{1, 1}, Size{5000, 5000}, Size{40000, 20}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        auto root = open(size.width, size.height);
        auto bar = View::make();
        bar->setBackgroundColor(Color::black());
        root->addSubview(bar);
        Layout::make(*bar, [&](Maker& m) {
            m.top().equalTo(*root).offset(20);
            m.left().equalTo(*root).offset(20);
            m.right().equalTo(*root).offset(-20);
            m.height().equalTo(44);
        });
        auto label = Label::make();
        label->setText("Pay");
        root->addSubview(label);
        Layout::make(*label, [&](Maker& m) {
            m.centerX().equalTo(*root, Attribute::centerX);
            m.centerY().equalTo(*root, Attribute::centerY);
        });
        ASSERT_TRUE(showAndDraw());
        // The toolkit keeps a window within the monitor: the platform window follows the size
        // the toolkit window got, and the layout follows the platform window.
        auto* gtkWindow = static_cast<GtkWindow*>(Display::nativeWindow(*window_));
        ASSERT_TRUE(waitForDisplay([&] {
            const double width = gtk_widget_get_width(GTK_WIDGET(gtkWindow));
            return width > 0 && window_->frame().width() == width &&
                   window_->frame().height() == gtk_widget_get_height(GTK_WIDGET(gtkWindow)) &&
                   bar->frame().width() == std::max(0.0, width - 40);
        })) << "window "
            << window_->frame().width() << "x" << window_->frame().height() << " toolkit "
            << gtk_widget_get_width(GTK_WIDGET(gtkWindow)) << "x" << gtk_widget_get_height(GTK_WIDGET(gtkWindow))
            << " bar " << bar->frame().width();
        EXPECT_TRUE(sane(label->frame())) << label->frame().minX() << "," << label->frame().minY();
        EXPECT_EQ(bar->frame().height(), 44);
    }
}

// The display stops showing a window while the toolkit's answer to the window's size is still
// queued (the toolkit window keeps its size while the platform window asks for one larger than
// the screen): the answer goes with the window's mirror, and the platform window keeps its frame.
// (It ran on the freed mirror.)
TEST_F(BadInputTest, AWindowNoLongerShownIgnoresTheToolkitSizeQueuedForIt) {
    ASSERT_TRUE(display_.started());
    for (bool stopping : {false, true}) {
        SCOPED_TRACE(stopping ? "Display::stop" : "Display::detach");
        open(300, 200);
        ASSERT_TRUE(showAndDraw());
        auto* canvas = gtk_window_get_child(static_cast<GtkWindow*>(Display::nativeWindow(*window_)));
        ASSERT_NE(canvas, nullptr);
        const Size wanted{5000, 5000};
        window_->setFrame({{0, 0}, wanted});
        env_.drain();
        // GLib alone, not the main queue: the toolkit lays the canvas out again and the answer waits.
        gtk_widget_queue_allocate(canvas);
        bool expired = false;
        const guint guard = g_timeout_add_seconds(
            10, [](gpointer flag) -> gboolean { return *static_cast<bool*>(flag) = true, G_SOURCE_REMOVE; }, &expired);
        while (!expired && plat::MainLoop::pendingCount() == 0) g_main_context_iteration(nullptr, TRUE);
        if (!expired) g_source_remove(guard);
        ASSERT_FALSE(expired) << "the toolkit never laid the window out again";

        if (stopping)
            Display::stop();
        else
            Display::detach(*window_);
        env_.drain();
        EXPECT_EQ(window_->frame().size, wanted);
        if (stopping) {
            ASSERT_TRUE(Display::start());
        }
    }
}

}  // namespace
}  // namespace vemo::test
