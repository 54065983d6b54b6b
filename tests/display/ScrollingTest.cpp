// Scroll views and lists in a real window, scrolled as a person scrolls: the wheel (X buttons 4
// and 5), a drag with the primary button, Page Up/Down, Home and End, and Tab to a field below the
// window's edge. What is drawn and where clicks land follow the content offset; the content size
// follows the laid-out content without anyone setting it; a list shows the rows scrolled to.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/display/Display.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;
using plat::display::Display;

constexpr Color kHeader{0.8, 0.1, 0.1, 1};
constexpr Color kButton{0.1, 0.3, 0.9, 1};
constexpr int kFields = 10;
constexpr int kRows = 31;

double distance(const Color& a, const Color& b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

bool within(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() - 0.5 && inner.minY() >= outer.minY() - 0.5 &&
           inner.maxX() <= outer.maxX() + 0.5 && inner.maxY() <= outer.maxY() + 0.5;
}

// A list of numbered rows that records the rows picked.
struct Rows : TableViewDataSource, TableViewDelegate {
    std::vector<int> picked;
    int numberOfRows(TableView&, int) override { return kRows; }
    Ref<TableViewCell> cellForRow(TableView& table, IndexPath path) override {
        auto cell = table.dequeueReusableCell("row", path);
        cell->textLabel().setText("Row " + std::to_string(path.row));
        return cell;
    }
    void didSelectRow(TableView&, IndexPath path) override { picked.push_back(path.row); }
};

// A 320×400 window: a red header 60 high; under it, on the left, a scroll view (200 wide) holding
// a content view laid out by constraints alone (a button at the top, ten fields, Pay at the end,
// 20 below it: 752 high); on the right a list of 31 rows 44 high.
class ScrollingTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::testing::resetProcessState();
        ASSERT_TRUE(display_.started());
        window = Window::make({0, 0, 320, 400});
        auto root = View::make({0, 0, 320, 400});
        window->addSubview(root);
        auto header = View::make({0, 0, 320, 60});
        header->setBackgroundColor(kHeader);
        root->addSubview(header);
        scroll = ScrollView::make({0, 60, 200, 340});
        root->addSubview(scroll);
        content = View::make();
        scroll->addSubview(content);
        Layout::make(*content, [&](Maker& m) {
            m.top().equalTo(*scroll);
            m.left().equalTo(*scroll);
            m.width().equalTo(*scroll);
        });
        top = button("top");
        View* above = top.get();
        for (int i = 0; i < kFields; ++i) {
            auto field = TextField::make();
            field->setAccessibilityIdentifier("field" + std::to_string(i));
            content->addSubview(field);
            Layout::make(*field, [&](Maker& m) {
                m.top().equalTo(*above, Attribute::bottom).offset(16);
                m.left().equalTo(*content).offset(10);
                m.right().equalTo(*content).offset(-10);
                m.height().equalTo(44);
            });
            fields.push_back(field);
            above = field.get();
        }
        pay = button("pay");
        Layout::make(*pay, [&](Maker& m) { m.top().equalTo(*above, Attribute::bottom).offset(16); });
        Layout::make(*content, [&](Maker& m) { m.bottom().equalTo(*pay, Attribute::bottom).offset(20); });
        table = TableView::make({200, 60, 120, 340});
        table->registerClass([] { return std::make_shared<TableViewCell>(); }, "row");
        rows = std::make_shared<Rows>();
        table->setDataSource(rows);
        table->setDelegate(rows);
        root->addSubview(table);
        table->reloadData();
        window->makeKeyAndVisible();
        env_.drain();
        ASSERT_TRUE(waitForDisplay([&] { return Display::framesDrawn(*window) > 0; }));
        input.emplace(*window);
        ASSERT_TRUE(input->ready());
    }
    void TearDown() override {
        input.reset();
        plat::testing::resetProcessState();
    }
    // A button 50 high across the content, 16 below the view above (the content's top for the
    // first), that counts its taps.
    Ref<Button> button(const std::string& name) {
        auto made = Button::make(ButtonType::custom);
        made->setTitle(name);
        made->setBackgroundColor(kButton);
        made->setAccessibilityIdentifier(name);
        made->addTarget(
            {}, [this, name](plat::Object*) { ++taps[name]; }, "tap:", kTouchUpInside);
        content->addSubview(made);
        Layout::make(*made, [&](Maker& m) {
            if (name == "top") m.top().equalTo(*content).offset(16);
            m.left().equalTo(*content).offset(10);
            m.right().equalTo(*content).offset(-10);
            m.height().equalTo(50);
        });
        return made;
    }
    // Where the scroll view shows its content, in the window.
    Rect viewport() const { return placed(*scroll); }
    Point middle(const View& view) const {
        const Rect r = placed(view);
        return {r.midX(), r.midY()};
    }
    // Runs the toolkit until the scroll view's offset is `y` (within half a point).
    // Tab until `field` edits: the buttons and the list's rows between the fields are stops of their own.
    bool tabTo(const TextField& field) {
        for (int press = 0; press < kRows + 6 && Responder::current() != &field; ++press) {
            const auto* focus = Display::keyboardFocus(*window);
            const auto* editing = Responder::current();
            input->keys("Tab");
            settle([&] { return Display::keyboardFocus(*window) != focus || Responder::current() != editing; });
        }
        return Responder::current() == &field;
    }

    bool offsetBecomes(double y) {
        return settle([&] { return std::fabs(scroll->contentOffset().y - y) < 0.5; });
    }

    plat::TestEnv env_;
    DisplayScope display_;
    Ref<Window> window;
    Ref<ScrollView> scroll;
    Ref<View> content;
    Ref<Button> top, pay;
    std::vector<Ref<TextField>> fields;
    Ref<TableView> table;
    std::shared_ptr<Rows> rows;
    std::map<std::string, int> taps;
    std::optional<XInput> input;
};

TEST_F(ScrollingTest, TheWheelKeysAndDragsMoveWhatIsDrawnAndWhereClicksLand) {
    // The content size is the laid-out content's, though nothing set it.
    ASSERT_EQ(scroll->contentSize(), (Size{200, 752}));
    ASSERT_EQ(scroll->maximumContentOffset(), (Point{0, 412}));
    EXPECT_FALSE(within(placed(*pay), viewport())) << "Pay starts below the window's edge";
    const Point inside{100, 300};

    // The wheel down scrolls the view under the pointer; up at the top does nothing.
    input->wheel(inside, 4, 2);
    input->wheel(inside, 5, 3);
    ASSERT_TRUE(settle([&] { return scroll->contentOffset().y > 60; }))
        << "three clicks down moved it to " << scroll->contentOffset().y;
    EXPECT_EQ(table->contentOffset().y, 0) << "the list beside it stays";

    // The keys: End shows the content's end, Home its start, Page Down a page (less a line).
    struct KeyCase {
        const char* key;
        double offset;
    };
    for (const KeyCase& c :
         {KeyCase{"End", 412}, KeyCase{"Home", 0}, KeyCase{"Next", 300}, KeyCase{"Next", 412}, KeyCase{"Prior", 112}}) {
        input->keys(c.key);
        EXPECT_TRUE(offsetBecomes(c.offset)) << c.key << " left the offset at " << scroll->contentOffset().y;
    }

    // At the end, Pay is drawn inside the view, in its colour, and a click there lands on it; the
    // content scrolled up under the header is not drawn over it.
    input->keys("End");
    ASSERT_TRUE(offsetBecomes(412));
    ASSERT_TRUE(within(placed(*pay), viewport())) << show(placed(*pay));
    const auto shot = nextFrame(*window);
    const Point payMiddle = middle(*pay);
    EXPECT_LT(distance(shot.at(int(placed(*pay).minX()) + 4, int(payMiddle.y)), kButton), 0.05);
    for (int x = 2; x < 200; x += 20)
        EXPECT_LT(distance(shot.at(x, 58), kHeader), 0.05) << "the header is overdrawn at " << x;
    // The overlay bar at the view's right edge lies at the end of its track.
    const Rect view = viewport();
    EXPECT_GT(distance(shot.at(int(view.maxX()) - 4, int(view.maxY()) - 10), Color::white()), 0.2);
    EXPECT_LT(distance(shot.at(int(view.maxX()) - 4, int(view.minY()) + 10), Color::white()), 0.05);
    input->click(payMiddle);
    ASSERT_TRUE(settle([&] { return taps["pay"] == 1; })) << "the click on Pay did not reach it";

    // A drag down from Pay moves the content with the pointer, and is no tap on Pay.
    const double from = placed(*pay).minY() + 8;
    input->drag({payMiddle.x, from}, {payMiddle.x, from + 60});
    ASSERT_TRUE(settle([&] { return scroll->contentOffset().y < 400; }));
    EXPECT_NEAR(scroll->contentOffset().y, 352, 2);
    EXPECT_EQ(taps["pay"], 1) << "the drag tapped Pay";

    // The application's own scroll calls (made on the main queue, as its code runs): an offset past
    // the end shows the end; a rectangle is scrolled to as little as it takes.
    bool called = false;
    plat::MainQueue::async([&] { scroll->setContentOffset({0, 5000}), called = true; });
    ASSERT_TRUE(waitForDisplay([&] { return called; }));
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 412}));
    called = false;
    plat::MainQueue::async([&] { scroll->scrollRectToVisible(top->frame(), false), called = true; });
    ASSERT_TRUE(waitForDisplay([&] { return called; }));
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 16}));
    input->click(middle(*top));
    EXPECT_TRUE(settle([&] { return taps["top"] == 1; })) << "the click on the top button did not reach it";

    // A field scrolled out of the view keeps its node in the accessibility tree, not hidden.
    input->keys("End");
    ASSERT_TRUE(offsetBecomes(412));
    std::vector<GtkWidget*> nodes = widgetsUnder(GTK_WIDGET(Display::nativeWindow(*window)), [](GtkWidget* w) {
        const char* id = gtk_buildable_get_buildable_id(GTK_BUILDABLE(w));
        return id && std::string(id) == "field0";
    });
    ASSERT_EQ(nodes.size(), 1u);
    char* hidden = gtk_test_accessible_check_state(GTK_ACCESSIBLE(nodes[0]), GTK_ACCESSIBLE_STATE_HIDDEN, FALSE);
    EXPECT_EQ(hidden, nullptr) << hidden;
    g_free(hidden);
}

TEST_F(ScrollingTest, TabBringsTheFieldIntoViewAndAListShowsTheRowsScrolledTo) {
    // Tab from field to field: each field that edits is scrolled into the view, whole.
    input->click(middle(*fields[0]));
    ASSERT_TRUE(settle([&] { return Responder::current() == fields[0].get(); }));
    for (int i = 1; i < kFields; ++i) {
        ASSERT_TRUE(tabTo(*fields[size_t(i)])) << "field " << i;
        EXPECT_TRUE(settle([&] { return within(placed(*fields[size_t(i)]), viewport()); }))
            << "field " << i << " edits at " << show(placed(*fields[size_t(i)])) << ", offset "
            << scroll->contentOffset().y;
    }
    // Back to the first: scrolled back to it.
    ASSERT_TRUE(tabTo(*fields[0]));
    EXPECT_TRUE(settle([&] { return within(placed(*fields[0]), viewport()); }));
    // Clicks land where fields are drawn: the field under the pointer edits.
    input->click(middle(*fields[3]));
    EXPECT_TRUE(settle([&] { return Responder::current() == fields[3].get(); }));

    // The list: its content is all its rows; the wheel over it scrolls it to its last rows, whose
    // cells are made as they come in, and a click picks the row drawn under the pointer.
    EXPECT_EQ(table->contentSize(), (Size{120, kRows * 44}));
    const Point overList{260, 300};
    const Point besideList = scroll->contentOffset();
    // More clicks than the rows take (about 50 points a click).
    input->wheel(overList, 5, kRows);
    ASSERT_TRUE(settle([&] { return table->contentOffset().y >= table->maximumContentOffset().y; }))
        << "the list stopped at " << table->contentOffset().y;
    EXPECT_EQ(scroll->contentOffset(), besideList) << "the scroll view beside the list moved";
    auto last = table->cellForRow({0, kRows - 1});
    ASSERT_NE(last, nullptr) << "the last row has no cell";
    EXPECT_TRUE(within(placed(*last), placed(*table))) << show(placed(*last));
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr) << "the first row's cell is still shown";
    input->click(middle(*last));
    ASSERT_TRUE(settle([&] { return !rows->picked.empty(); }));
    EXPECT_EQ(rows->picked, std::vector<int>{kRows - 1});
}

}  // namespace
}  // namespace vemo::test
