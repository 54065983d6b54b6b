// A frame kept for reuse holds the widgets' drawings of its last frame only: a focused field's
// caret or a web page draws afresh at every frame of the toolkit's clock, for as long as the
// window is open, and each of those drawings is let go once a newer one replaced it.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/display/FrameReuse.h"
#include "tests/display/DisplayTestSupport.h"

namespace vemo::test {
namespace {

using plat::display::FrameReuse;

// A window holding a drawing area whose every drawing is counted while it lives (the cairo surface
// a drawing is made on goes with the drawing's node).
class FrameReuseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDisplayOrFail());
        window_ = GTK_WINDOW(gtk_window_new());
        box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        area_ = gtk_drawing_area_new();
        gtk_widget_set_size_request(area_, 40, 20);
        gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area_), &FrameReuseTest::draw, &live_, nullptr);
        gtk_box_append(GTK_BOX(box_), area_);
        gtk_window_set_child(window_, box_);
        gtk_window_present(window_);
        ASSERT_TRUE(settle([&] { return gtk_widget_get_mapped(area_) && live_ > 0; })) << "the area was not drawn";
    }
    void TearDown() override {
        if (window_) gtk_window_destroy(window_);
    }

    static void draw(GtkDrawingArea*, cairo_t* cr, int, int, gpointer data) {
        static cairo_user_data_key_t key;
        int* live = static_cast<int*>(data);
        ++*live;
        cairo_surface_set_user_data(cairo_get_target(cr), &key, live,
                                    [](void* counted) { --*static_cast<int*>(counted); });
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_paint(cr);
    }

    // One frame of the box: kept with the area marked, or replayed from the frame kept.
    bool frame(FrameReuse& reuse, bool replay) {
        GtkSnapshot* snapshot = gtk_snapshot_new();
        bool replayed = false;
        if (replay)
            replayed = reuse.replay(1, box_, snapshot);
        else
            reuse.record(1, snapshot, [&](GtkSnapshot* s) { reuse.appendChild(box_, area_, s); });
        if (GskRenderNode* node = gtk_snapshot_free_to_node(snapshot)) gsk_render_node_unref(node);
        return replay ? replayed : true;
    }

    GtkWindow* window_ = nullptr;
    GtkWidget* box_ = nullptr;
    GtkWidget* area_ = nullptr;
    int live_ = 0;  // the area's drawings not yet let go
};

TEST_F(FrameReuseTest, ReplayedFramesKeepOnlyTheWidgetsLatestDrawing) {
    auto reuse = std::make_unique<FrameReuse>();
    ASSERT_TRUE(frame(*reuse, false));
    constexpr int kFrames = 50;
    for (int i = 0; i < kFrames; ++i) {
        gtk_widget_queue_draw(area_);  // as a blink or a page's change asks
        ASSERT_TRUE(frame(*reuse, true)) << "frame " << i << " was not replayed";
    }
    EXPECT_EQ(reuse->replayed(), uint64_t(kFrames));
    // The frame kept and the area's own last drawing are one drawing.
    EXPECT_LE(live_, 2) << live_ << " drawings of the area are still held after " << kFrames << " replayed frames";
    reuse.reset();
    gtk_window_destroy(window_);
    window_ = nullptr;
    EXPECT_EQ(live_, 0) << live_ << " drawings of the area outlived the frame kept and the window";
}

}  // namespace
}  // namespace vemo::test
