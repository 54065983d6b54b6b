/*
 * Tests the drop-down list from construction to selection: deferred styling, placement, showing
 * and hiding, callbacks, row set-up, and the cell, keyboard and window helpers it relies on. The
 * fixture supplies a key window and an anchored list, the driver plays the user's taps and the
 * keyboard, and parts() gives access to the inner views. Showing a list computes its layout,
 * applies it to the constraints and cancels the list shown before it, since visibleDropDown()
 * names one list for the whole process. Styling and the end of an exit animation take effect only
 * after drain().
 */
#include "sdk/View/DropDown/src/DropDownZQ.h"

#include "platform/testing/ProcessState.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "sdk/View/DropDown/helpers/DPDConstant.h"
#include "sdk/View/DropDown/helpers/DPDUIViewExtension.h"
#include "sdk/View/DropDown/helpers/KeyboardListener.h"
#include "sdk/View/DropDown/src/DropDownCell.h"
#include "sdk/View/LibraryNibs.h"
#include "tests/support/DropDownZQTestAccess.h"
#include "tests/views/ViewsFixture.h"

namespace vemo::viewstest {
namespace {

using plat::ui::Color;
using plat::ui::IndexPath;
using plat::ui::Rect;
using Direction = DropDownZQ::Direction;

// Row i repeats one letter, starting at 'a' and wrapping after 26 rows, so rows(3) gives aaa, bbb,
// ccc. The length sets how wide the list wants to be.
std::vector<std::string> rows(int count, size_t length = 3) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(std::string(length, char('a' + i % 26)));
    return out;
}

class DropDownTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        window = keyWindow();  // 375 × 667
    }
    // A list anchored to a view at `anchorFrame` in the window.
    plat::Ref<DropDownZQ> listAt(Rect anchorFrame, std::vector<std::string> items) {
        // Held by the fixture so that a test can remove it later. A second call replaces it, so
        // the member refers to the latest anchor only.
        anchor = plat::ui::View::make(anchorFrame);
        window->addSubview(anchor);
        auto list = DropDownZQ::make();
        list->setAnchorView(anchor);
        list->setDataSource(std::move(items));
        return list;
    }
    plat::Ref<plat::ui::Window> window;
    plat::Ref<plat::ui::View> anchor;
};

TEST_F(DropDownTest, NewListDefaultsAndDeferredStyling) {
    auto list = DropDownZQ::make();
    EXPECT_EQ(list->frame(), Rect{});
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(list->alpha(), 0);
    EXPECT_EQ(list->accessibilityIdentifier(), "drop_down");
    EXPECT_EQ(parts(*list).dismissableView().gestureRecognizers().size(), 1u);
    EXPECT_EQ(parts(*list).tableView().rowHeight(), 44);
    EXPECT_EQ(list->cornerRadius(), 2);
    EXPECT_FLOAT_EQ(list->shadowOpacity(), 0.4f);
    EXPECT_EQ(list->textFont(), plat::ui::Font::system(15)) << "no theme font";
    EXPECT_EQ(list->animationEntranceOptions(), 2u | (2u << 16));
    EXPECT_EQ(list->animationExitOptions(), 2u | (1u << 16));
    EXPECT_EQ(list->downScaleTransform(), plat::ui::AffineTransform::scale(0.9, 0.9));

    // Set after construction but before the queued styling has run, so the checks after drain()
    // show that the block reads the current values and not those present when it was queued.
    list->setShadowOpacity(0.1f);
    list->setSeparatorColor(Color::white());
    drain();  // the styling block
    EXPECT_FLOAT_EQ(parts(*list).tableViewContainer().layer().shadowOpacity, 0.1f);
    EXPECT_EQ(parts(*list).tableView().separatorColor(), Color::white());
    // The qualified call reads the view's own colour; the plain one is DropDownZQ's version, which
    // answers for the table.
    EXPECT_EQ(list->View::backgroundColor(), Color::clear()) << "the window-wide area";
    EXPECT_EQ(list->backgroundColor(), DPDConstant::UI::BackgroundColor) << "forwards to the table";
    EXPECT_EQ(parts(*list).tableView().backgroundColor(), DPDConstant::UI::BackgroundColor);
    EXPECT_NE(parts(*list).xConstraint(), nullptr) << "the first constraint pass built the hierarchy";

    list->setBackgroundColor(Color::white());
    EXPECT_EQ(parts(*list).tableView().backgroundColor(), Color::white());
    EXPECT_EQ(list->View::backgroundColor(), Color::clear());
    // The dimmed colour must not reach the table, which keeps the white set above.
    list->setDimmedBackgroundColor(Color::black().withAlpha(0.5));
    EXPECT_EQ(parts(*list).tableView().backgroundColor(), Color::white());

    list->setCellHeight(45);
    EXPECT_EQ(parts(*list).tableView().rowHeight(), 45);
    // Changes the container's layer only, without updating the radius that the list reports.
    list->setupCornerRadius(9);
    EXPECT_EQ(parts(*list).tableViewContainer().layer().cornerRadius, 9);
    EXPECT_EQ(list->cornerRadius(), 2) << "the stored radius stays";
}

TEST_F(DropDownTest, ArrowComesGoesAndTakesTheTableColour) {
    auto list = DropDownZQ::make();
    // Set while there is no arrow yet; the arrow made later still has to pick this colour up as
    // its tint.
    list->setTableViewBackgroundColor(Color::white());
    EXPECT_EQ(parts(*list).arrowIndication(), nullptr) << "no arrow made without a position";
    list->setArrowIndicationX(30);
    auto* arrow = parts(*list).arrowIndication();
    ASSERT_NE(arrow, nullptr);
    // The y of -10 is minus the arrow's own height, so it stands on the container's top edge,
    // outside its bounds.
    EXPECT_EQ(arrow->frame(), Rect(30, -10, 15, 10));
    EXPECT_EQ(arrow->superview(), &parts(*list).tableViewContainer());
    EXPECT_EQ(arrow->tintColor(), Color::white());
    // Clearing the position detaches the arrow but does not destroy it, so the raw pointer can
    // still be read here and compared once the arrow returns.
    list->setArrowIndicationX(std::nullopt);
    EXPECT_EQ(arrow->superview(), nullptr);
    list->setArrowIndicationX(12);
    EXPECT_EQ(parts(*list).arrowIndication(), arrow) << "the same view again";
}

// Window 375 × 667, rows 44 high, padding 20. Each case: an anchor frame, the rows, the list's
// settings, the expected container.
TEST_F(DropDownTest, LayoutTable) {
    struct Case {
        const char* name;
        Rect anchor;
        int rowCount;
        size_t rowLength;
        Direction direction;
        // Raises the lower limit while no keyboard is up. With one up it is ignored.
        double offsetFromWindowBottom;
        // Left empty, the width is the larger of the anchor's and that of the widest row.
        std::optional<double> width;
        // Where the keyboard stands during the case; empty means that it is hidden.
        std::optional<Rect> keyboard;
        DropDownZQ::Layout expected;
    };
    // Below, from y 560 with offset 10: 560 + 132 - (667 - 20 - 10) = 55 hidden. Above, the list
    // ends at the anchor's bottom: ten rows at y 600 start at 600 + 40 - 440 = 200 and fit. At
    // 313.5 both ways hide 106.5: below 753.5 - 647, above 20 - (353.5 - 440). With y 50 the top
    // would be -42, so it is held at 20 and 62 is lost. Starting at 603 leaves 44, exactly a row;
    // 604 leaves 43, too little.
    const Case cases[] = {
        {"fits below", {20, 100, 200, 40}, 3, 3, Direction::any, 0, {}, {}, {20, 100, 200, 0, 132, true}},
        {"cut 20 + offset above the window bottom",
         {20, 560, 200, 40},
         3,
         3,
         Direction::bottom,
         10,
         {},
         {},
         {20, 560, 200, 55, 77, true}},
        {"keyboard limit, offset ignored",
         {20, 300, 200, 40},
         3,
         3,
         Direction::bottom,
         100,
         {},
         Rect(0, 400, 375, 267),
         {20, 300, 200, 52, 80, true}},
        {"any: the top overflows less",
         {20, 600, 200, 40},
         10,
         3,
         Direction::any,
         0,
         {},
         {},
         {20, 200, 200, 0, 440, true}},
        {"any: equal overflow keeps the bottom",
         {20, 313.5, 200, 40},
         10,
         3,
         Direction::any,
         0,
         {},
         {},
         {20, 313.5, 200, 106.5, 333.5, true}},
        {"top without room is cut from the top",
         {20, 50, 200, 40},
         3,
         3,
         Direction::top,
         0,
         {},
         {},
         {20, 20, 200, 62, 70, true}},
        {"exactly one visible row",
         {20, 603, 200, 40},
         3,
         3,
         Direction::bottom,
         0,
         {},
         {},
         {20, 603, 200, 88, 44, true}},
        {"one point less", {20, 604, 200, 40}, 3, 3, Direction::bottom, 0, {}, {}, {20, 604, 200, 89, 43, false}},
        {"empty list", {20, 100, 200, 40}, 0, 3, Direction::any, 0, {}, {}, {20, 100, 200, 0, 0, false}},
        // 20 graphemes at 7.5 points + 2 × 15 = 180 wide: moved left to end at the right edge.
        {"wide rows move left", {300, 100, 50, 40}, 2, 20, Direction::any, 0, {}, {}, {195, 100, 180, 0, 88, true}},
        // 60 graphemes: 480 wide, cannot fit: starts at 0, cut at the right edge.
        {"wider than the window", {300, 100, 50, 40}, 2, 60, Direction::any, 0, {}, {}, {0, 100, 375, 0, 88, true}},
        {"explicit width is not widened",
         {300, 100, 50, 40},
         2,
         60,
         Direction::any,
         0,
         60.0,
         {},
         {300, 100, 60, 0, 88, true}},
        {"explicit width still moved",
         {330, 100, 50, 40},
         2,
         3,
         Direction::any,
         0,
         100.0,
         {},
         {275, 100, 100, 0, 88, true}},
    };
    for (const Case& c : cases) {
        // Keyboard state is shared by all lists and outlives a case, so each case sets it one way
        // or the other; otherwise a case would inherit the previous keyboard.
        if (c.keyboard)
            driver.keyboardWillShow(*c.keyboard);
        else
            driver.keyboardWillHide(Rect(0, 667, 375, 260));
        auto list = listAt(c.anchor, rows(c.rowCount, c.rowLength));
        list->setDirection(c.direction);
        list->setOffsetFromWindowBottom(c.offsetFromWindowBottom);
        list->setWidth(c.width);
        // Computes the placement without showing anything, so no list has to be dismissed between
        // cases.
        const auto layout = list->computeLayout();
        EXPECT_DOUBLE_EQ(layout.x, c.expected.x) << c.name;
        EXPECT_DOUBLE_EQ(layout.y, c.expected.y) << c.name;
        EXPECT_DOUBLE_EQ(layout.width, c.expected.width) << c.name;
        EXPECT_DOUBLE_EQ(layout.offscreenHeight, c.expected.offscreenHeight) << c.name;
        EXPECT_DOUBLE_EQ(layout.visibleHeight, c.expected.visibleHeight) << c.name;
        EXPECT_EQ(layout.canBeDisplayed, c.expected.canBeDisplayed) << c.name;
        // Keeps the anchors of earlier cases from piling up in the shared window.
        anchor->removeFromSuperview();
    }
}

// Rows of any content: empty, very long, right-to-left, emoji. The list is measured, kept inside
// the window and its rows configured without a fault.
TEST_F(DropDownTest, RowsOfAnyContent) {
    const std::vector<std::string> items = {"", std::string(1000, 'w'), "\xD8\xAF\xD9\x81\xD8\xB9 \xD9\x85\xD8\xB9",
                                            "\xF0\x9F\x92\xB3\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", "\n"};
    auto list = listAt({300, 100, 50, 40}, items);
    list->setLabelText("");
    list->setColorForLabelText(Color::white());
    const auto layout = list->computeLayout();
    // At 7.5 points a character the row of 1000 wants 7530 points, so the list is pushed to the
    // left edge and then cut to the window.
    EXPECT_EQ(layout.x, 0);
    EXPECT_EQ(layout.width, 375) << "cut at the window's right edge";
    EXPECT_TRUE(list->show().canBeDisplayed);
    auto cell = std::dynamic_pointer_cast<DropDownCell>(parts(*list).tableView().cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->normalTextColor(), Color::white()) << "the empty row matches the empty label text";
    // The corner mask goes to both the container and the table, so both layers are checked.
    list->setupMaskedCorners(plat::ui::kMinXMinYCorner | plat::ui::kMaxXMinYCorner);
    EXPECT_EQ(parts(*list).tableViewContainer().layer().maskedCorners, 3u);
    EXPECT_EQ(parts(*list).tableView().layer().maskedCorners, 3u);
}

TEST_F(DropDownTest, LayoutWithoutAnchorCentresAndWithoutWindowHides) {
    auto list = DropDownZQ::make();
    list->setDataSource({std::string(20, 'x'), "y"});  // fitting width 180
    // Has no effect here: without an anchor there is no side to choose and the list is centred.
    list->setDirection(Direction::top);
    auto layout = list->computeLayout();
    EXPECT_DOUBLE_EQ(layout.width, 180);
    // Half the window less half the list: the width is 20 × 7.5 + 30 = 180, and the two rows are
    // 88 high.
    EXPECT_DOUBLE_EQ(layout.x, 187.5 - 90);
    EXPECT_DOUBLE_EQ(layout.y, 333.5 - 44);

    // After the reset no window is found to place the list in, although the fixture still holds
    // its own. Layout and show must then report a list that cannot be displayed, instead of
    // failing.
    plat::testing::resetProcessState();
    layout = list->computeLayout();
    EXPECT_FALSE(layout.canBeDisplayed);
    EXPECT_EQ(layout.width, 0);
    EXPECT_EQ(list->show().canBeDisplayed, false);
    EXPECT_EQ(list->show().offscreenHeight, 0);
}

// Showing applies the layout to the container (no solver: the frames follow the constants).
TEST_F(DropDownTest, ShowPlacesTheContainerAndGrowsItIn) {
    auto list = listAt({20, 560, 200, 40}, rows(3));
    list->setDirection(Direction::bottom);
    // The list would end at 560 + 132 = 692 and the limit is 647, so 45 is hidden and the
    // container's height is 87.
    const auto result = list->show();
    EXPECT_TRUE(result.canBeDisplayed);
    EXPECT_DOUBLE_EQ(*result.offscreenHeight, 45);
    EXPECT_EQ(list->superview(), window.get());
    // The list itself covers the whole window, and only the container inside it takes the computed
    // place.
    EXPECT_EQ(list->frame(), window->bounds());
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->alpha(), 1);
    EXPECT_EQ(parts(*list).xConstraint()->constant, 20);
    EXPECT_EQ(parts(*list).heightConstraint()->constant, 87);
    EXPECT_EQ(parts(*list).tableViewContainer().frame(), Rect(20, 560, 200, 87));
    EXPECT_TRUE(parts(*list).tableView().isScrollEnabled()) << "the list overflows";
    EXPECT_TRUE(list->accessibilityViewIsModal());
    EXPECT_EQ(DropDownZQ::visibleDropDown(), list);
    const auto& entrance = driver.animations().back();
    EXPECT_DOUBLE_EQ(entrance.duration, 0.15);
    EXPECT_EQ(entrance.options, DPDConstant::Animation::EntranceOptions);
    // A list already on screen is not laid out again: the call reports it as shown with nothing
    // hidden, not the 45 of the first call.
    const auto again = list->show();
    EXPECT_TRUE(again.canBeDisplayed);
    EXPECT_EQ(again.offscreenHeight, 0.0);
}

TEST_F(DropDownTest, CallbackOrder) {
    std::vector<std::string> log;
    auto a = listAt({20, 100, 200, 40}, rows(3));
    auto b = listAt({20, 300, 200, 40}, rows(3));
    for (auto& [list, name] : {std::pair{a, std::string("A")}, std::pair{b, std::string("B")}}) {
        // Copied so that each callback owns its name; the pairs being looped over are gone once
        // the loop ends, while the callbacks run later.
        std::string n = name;
        list->setWillShowAction([&log, n] { log.push_back(n + ".willShow"); });
        list->setCancelAction([&log, n] { log.push_back(n + ".cancel"); });
        list->setSelectionAction([&log, n](int, const std::string&) { log.push_back(n + ".select"); });
    }
    a->show();
    b->show();
    // Showing b cancels a first, and only then is b's own willShow called.
    EXPECT_EQ(log, (std::vector<std::string>{"A.willShow", "A.cancel", "B.willShow"}));
    EXPECT_EQ(DropDownZQ::visibleDropDown(), b);

    log.clear();
    const auto again = b->show();
    EXPECT_TRUE(again.canBeDisplayed);
    EXPECT_EQ(again.offscreenHeight, 0.0);
    EXPECT_TRUE(log.empty()) << "a second show calls nothing";

    drain();  // A's exit animation ends: A leaves the window
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_TRUE(a->isHidden());
    // a is already hidden at this point. The call still reports a cancel but must leave the record
    // of the visible list alone, because that is now b.
    a->cancel();
    EXPECT_EQ(log, std::vector<std::string>{"A.cancel"}) << "cancel on a hidden list still calls cancelAction";
    EXPECT_EQ(DropDownZQ::visibleDropDown(), b) << "hiding A does not clear B";

    log.clear();
    EXPECT_TRUE(driver.tapView(parts(*b).dismissableView()));
    EXPECT_EQ(log, std::vector<std::string>{"B.cancel"});
    EXPECT_EQ(DropDownZQ::visibleDropDown(), nullptr);
}

TEST_F(DropDownTest, TapRecogniserIsReplacedNotAdded) {
    int cancels = 0;
    auto list = listAt({20, 100, 200, 40}, rows(3));
    list->setCancelAction([&] { ++cancels; });
    // A new list already has one tap recogniser. Setting the mode twice more must replace it each
    // time; if recognisers added up, the single tap below would cancel more than once.
    list->setDismissMode(DropDownZQ::DismissMode::onTap);
    list->setDismissMode(DropDownZQ::DismissMode::onTap);
    EXPECT_EQ(parts(*list).dismissableView().gestureRecognizers().size(), 1u);
    list->show();
    driver.tapView(parts(*list).dismissableView());
    EXPECT_EQ(cancels, 1) << "one tap cancels once";

    list->setDismissMode(DropDownZQ::DismissMode::manual);
    EXPECT_TRUE(parts(*list).dismissableView().gestureRecognizers().empty());
    // The tap above hid the list, so it is shown again before the escape gesture is tried in
    // manual mode.
    list->show();
    EXPECT_FALSE(driver.performEscape(*list)) << "manual refuses the escape gesture";
    EXPECT_EQ(DropDownZQ::visibleDropDown(), list);
    // The mode can change while the list is open; the same gesture now closes it and counts as the
    // second cancel.
    list->setDismissMode(DropDownZQ::DismissMode::automatic);
    EXPECT_TRUE(driver.performEscape(*list));
    EXPECT_EQ(cancels, 2);
}

TEST_F(DropDownTest, AutomaticModeLetsTheTouchThrough) {
    int cancels = 0;
    auto list = listAt({20, 100, 200, 40}, rows(3));
    list->setCancelAction([&] { ++cancels; });
    list->setDismissMode(DropDownZQ::DismissMode::automatic);
    list->show();
    // Brings the frames up to date first, since the hit test decides by the table's position.
    list->layoutIfNeeded();
    // The table covers x 20 to 220 and y 100 to 232, so this point is outside it. The hit test
    // itself cancels the list and returns null, which lets the views underneath receive the touch.
    EXPECT_EQ(list->hitTest({300, 600}, nullptr), nullptr) << "the touch goes beneath";
    EXPECT_EQ(cancels, 1);
    // The hit test above closed the list, so it has to be opened again before a touch on the table
    // can be tried.
    list->show();
    EXPECT_NE(list->hitTest({30, 110}, nullptr), nullptr) << "a touch on the table is the table's";
    EXPECT_EQ(cancels, 1);
}

TEST_F(DropDownTest, SingleSelection) {
    auto list = listAt({20, 100, 200, 40}, {"zero", "one", "two", "three", "four", "five"});
    std::vector<std::pair<int, std::string>> chosen;
    int cancels = 0;
    list->setSelectionAction([&](int index, const std::string& item) { chosen.emplace_back(index, item); });
    list->setCancelAction([&] { ++cancels; });
    // Selections made in code add up, even before the list has been shown. The data source has
    // rows 0 to 5, so 9 and -1 change nothing.
    list->selectRow(0);
    list->selectRow(5);
    list->selectRow(9);  // not a row of the data source: ignored
    list->selectRow(-1);
    EXPECT_EQ(list->selectedRowIndices(), (std::set<int>{0, 5}));

    list->show();
    // A user's choice replaces the whole selection instead of joining it, so 0 and 5 are dropped.
    // Closing this way is not a cancel, which is why cancels stays at 0.
    ASSERT_TRUE(driver.selectRow(parts(*list).tableView(), IndexPath{0, 2}));
    EXPECT_EQ(list->selectedRowIndices(), std::set<int>{2});
    EXPECT_EQ(chosen, (std::vector<std::pair<int, std::string>>{{2, "two"}}));
    EXPECT_EQ(DropDownZQ::visibleDropDown(), nullptr) << "hidden after the choice";
    EXPECT_EQ(cancels, 0);
    // Lets the exit animation finish, so that the next show() is a real reopening.
    drain();

    list->show();
    EXPECT_EQ(list->indexForSelectedRow(), 2) << "selected again at the next opening";
    EXPECT_EQ(list->selectedItem(), "two");
    auto cell = std::dynamic_pointer_cast<DropDownCell>(parts(*list).tableView().cellForRow({0, 2}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isSelected());

    list->setDataSource({"x", "y"});
    EXPECT_TRUE(list->selectedRowIndices().empty()) << "a new data source clears the selection";
    EXPECT_EQ(list->indexForSelectedRow(), std::nullopt);

    list->selectRow(1);
    // Acts on the table's row alone and leaves the remembered set as it was, unlike deselectRow.
    list->deselectRowInTableOnly(1);
    EXPECT_EQ(list->selectedRowIndices(), std::set<int>{1}) << "remembered for the next opening";
    // Neither an empty index nor a negative one names a row, so both calls leave the selection as
    // it is.
    list->deselectRow(std::nullopt);
    list->deselectRow(-1);
    EXPECT_EQ(list->selectedRowIndices(), std::set<int>{1});
    list->clearSelection();
    EXPECT_TRUE(list->selectedRowIndices().empty());
}

TEST_F(DropDownTest, MultipleSelection) {
    auto list = listAt({20, 100, 200, 40}, {"a", "b", "c"});
    std::vector<std::string> log;
    list->setSelectionAction([&](int index, const std::string&) { log.push_back("select " + std::to_string(index)); });
    // The two vectors run in parallel: items[i] is the text of row indices[i].
    list->setMultiSelectionAction([&](const std::vector<int>& indices, const std::vector<std::string>& items) {
        std::string entry = "multi";
        for (size_t i = 0; i < indices.size(); ++i) entry += " " + std::to_string(indices[i]) + items[i];
        log.push_back(entry);
    });
    list->show();
    driver.selectRow(parts(*list).tableView(), {0, 0});
    driver.selectRow(parts(*list).tableView(), {0, 2});
    // The second tap on row 0 deselects it. Only the multi-selection callback runs then, with what
    // remains, so the log has three multi entries but two select entries.
    driver.selectRow(parts(*list).tableView(), {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"select 0", "multi 0a", "select 2", "multi 0a 2c", "multi 2c"}));
    EXPECT_EQ(DropDownZQ::visibleDropDown(), list) << "stays open";
}

TEST_F(DropDownTest, RowsConfigurationAndPlaceholder) {
    auto list = listAt({20, 100, 200, 40}, {"Choose", "VISA", "AMEX"});
    list->setLabelText("Choose");
    list->setColorForLabelText(Color::rgb(0.3, 0.3, 0.3));
    list->setTextColor(Color::black());
    // Fills the data source from the keys and also remembers them as row identifiers. The
    // setDataSource call below replaces the texts but not the keys, so rows 0 and 1 have an
    // identifier and row 2 has none.
    list->setLocalizationKeysDataSource({"k0", "k1"});  // no app table: the keys themselves
    EXPECT_EQ(list->dataSource(), (std::vector<std::string>{"k0", "k1"}));
    list->setDataSource({"Choose", "VISA", "AMEX"});
    std::vector<int> hooked;
    list->setCustomCellConfiguration([&](int index, const std::string&, DropDownCell&) { hooked.push_back(index); });
    list->show();
    // The section number plays no part: section 7 reports the same three rows as section 0 would.
    EXPECT_EQ(list->numberOfRows(parts(*list).tableView(), 7), 3);
    auto cell0 = std::dynamic_pointer_cast<DropDownCell>(parts(*list).tableView().cellForRow({0, 0}));
    auto cell2 = std::dynamic_pointer_cast<DropDownCell>(parts(*list).tableView().cellForRow({0, 2}));
    ASSERT_TRUE(cell0 && cell2);
    EXPECT_EQ(cell0->normalTextColor(), Color::rgb(0.3, 0.3, 0.3)) << "the placeholder row";
    EXPECT_EQ(cell2->normalTextColor(), Color::black());
    EXPECT_EQ(cell0->accessibilityIdentifier(), "k0");
    EXPECT_EQ(cell2->accessibilityIdentifier(), "") << "beyond the keys: no identifier";
    EXPECT_EQ(cell2->optionLabel()->text(), "AMEX");
    EXPECT_FALSE(hooked.empty());

    // Makes the VISA row display the placeholder's text. Its data is still VISA, so the
    // placeholder colour shows that the label text is compared after this conversion.
    list->setCellConfiguration([](int, const std::string& item) { return item == "VISA" ? "Choose" : item; });
    auto cell1 = std::dynamic_pointer_cast<DropDownCell>(parts(*list).tableView().cellForRow({0, 1}));
    ASSERT_TRUE(cell1);
    EXPECT_EQ(cell1->normalTextColor(), Color::rgb(0.3, 0.3, 0.3)) << "compared with the displayed text";
}

TEST_F(DropDownTest, AppearanceValuesReplayedOnEnteringAWindow) {
    plat::ui::appearance<DropDownZQ>().set("backgroundColor", &DropDownZQ::setBackgroundColor, Color::white());
    plat::ui::appearance<DropDownZQ>().set("cellHeight", &DropDownZQ::setCellHeight, 45.0);
    plat::ui::appearance<DropDownZQ>().set("shadowOpacity", &DropDownZQ::setShadowOpacity, 0.3f);
    auto list = listAt({20, 100, 200, 40}, rows(3));
    list->setShadowOpacity(0.1f);  // the owner's own value is kept
    // Registered values wait for the list to enter a window. show() puts it into one, after which
    // the height is 45 and the table follows.
    EXPECT_EQ(list->cellHeight(), 44);
    list->show();
    EXPECT_EQ(list->cellHeight(), 45);
    EXPECT_EQ(parts(*list).tableView().rowHeight(), 45);
    EXPECT_EQ(parts(*list).tableView().backgroundColor(), Color::white());
    EXPECT_FLOAT_EQ(list->shadowOpacity(), 0.1f);
}

TEST_F(DropDownTest, KeyboardListener) {
    auto& keyboard = KeyboardListener::sharedInstance();
    EXPECT_FALSE(keyboard.isVisible());
    EXPECT_EQ(keyboard.keyboardFrame(), Rect{});
    // Two lists are made so that one can be released later while the other still depends on the
    // shared listener.
    auto first = DropDownZQ::make();
    auto second = DropDownZQ::make();
    // A notification that carries no frame still marks the keyboard as visible.
    plat::ui::Keyboard::post(plat::ui::kKeyboardWillShowNotification, std::nullopt);
    EXPECT_TRUE(keyboard.isVisible());
    EXPECT_EQ(keyboard.keyboardFrame(), Rect{}) << "no user info: zero frame";
    driver.keyboardWillHide(Rect(0, 667, 375, 260));
    EXPECT_FALSE(keyboard.isVisible());
    EXPECT_EQ(keyboard.keyboardFrame(), Rect(0, 667, 375, 260)) << "the frame the hiding keyboard carried";
    driver.keyboardWillShow(Rect(0, 407, 375, 260));
    EXPECT_EQ(keyboard.keyboardFrame(), Rect(0, 407, 375, 260));
    // Releases one list. The hide sent next must still reach the listener, or it would go on
    // reporting the keyboard as visible for the other list.
    first.reset();
    driver.keyboardWillHide(Rect(0, 667, 375, 260));
    EXPECT_FALSE(keyboard.isVisible()) << "still listening for the remaining lists";
}

TEST_F(DropDownTest, CellLooks) {
    // The cell comes from the library's nib, as its first top-level object, so its label is
    // connected by the nib and not by the test.
    auto objects = libraryNib("DropDownCell")->instantiate(nullptr);
    auto cell = std::dynamic_pointer_cast<DropDownCell>(objects.front());
    ASSERT_TRUE(cell && cell->optionLabel());
    EXPECT_EQ(cell->View::backgroundColor(), Color::clear()) << "a fresh cell is clear";

    // The selected trait is set even though no colour is available to show it.
    cell->setSelected(true, false);
    EXPECT_EQ(cell->accessibilityTraits(), uint64_t(plat::ui::kTraitSelected));
    EXPECT_EQ(cell->View::backgroundColor(), Color::clear()) << "without a selection colour nothing changes";

    cell->setSelectedBackgroundColor(Color::white(0.89));
    cell->setHighlightTextColor(Color::white());
    cell->setNormalTextColor(Color::black());
    cell->setHighlighted(true, false);
    EXPECT_EQ(cell->View::backgroundColor(), Color::white(0.89));
    EXPECT_EQ(cell->optionLabel()->textColor(), Color::white());
    // The cell was selected above, yet ending the highlight drops both the colour and the selected
    // trait: the last call decides the look, not a mix of the two states.
    cell->setHighlighted(false, false);
    EXPECT_EQ(cell->View::backgroundColor(), Color::clear()) << "un-highlighting shows the unselected look";
    EXPECT_EQ(cell->accessibilityTraits(), uint64_t(plat::ui::kTraitNone));
    // Counted just before the animated call, so that exactly one new animation can be put down to
    // it.
    const size_t before = driver.animations().size();
    cell->setSelected(true, true);
    ASSERT_EQ(driver.animations().size(), before + 1);
    EXPECT_DOUBLE_EQ(driver.animations().back().duration, 0.3);
}

TEST_F(DropDownTest, WindowHelpers) {
    EXPECT_EQ(visibleWindow(), window.get()) << "the key window";
    auto inner = plat::ui::View::make({10, 20, 100, 100});
    auto leaf = plat::ui::View::make({5, 5, 10, 10});
    // A view outside any window has no window frame, which is reported as an empty value and not
    // as a zero rectangle.
    EXPECT_EQ(windowFrame(*leaf), std::nullopt);
    window->addSubview(inner);
    inner->addSubview(leaf);
    EXPECT_EQ(windowFrame(*inner), Rect(10, 20, 100, 100));
    // The origins add up through the superview: 10 + 5 across and 20 + 5 down.
    EXPECT_EQ(windowFrame(*leaf), Rect(15, 25, 10, 10));
    auto container = plat::ui::View::make();
    auto table = plat::ui::View::make();
    container->addSubview(table);
    // The format pins two edges and is applied both horizontally and vertically, which gives the
    // four constraints counted below. The name in brackets must be a key of the map.
    addUniversalConstraints(*container, "|[tableView]|", {{"tableView", table}});
    EXPECT_EQ(container->constraints().size(), 4u);

    // Drops the fixture's key window, so that the choice falls to the window levels.
    plat::testing::resetProcessState();
    auto back = plat::ui::Window::make();
    auto front = plat::ui::Window::make();
    auto alert = plat::ui::Window::make();
    // The alert window is made last and would be the front-most, but its level rules it out, and
    // of the two normal windows the later one wins.
    alert->setLevel(plat::ui::kWindowLevelAlert);
    EXPECT_EQ(visibleWindow(), front.get()) << "no key window: the front-most normal one";
    // With both raised, no window is left at the normal level and none is returned.
    front->setLevel(plat::ui::kWindowLevelStatusBar);
    back->setLevel(plat::ui::kWindowLevelStatusBar);
    EXPECT_EQ(visibleWindow(), nullptr);
}

}  // namespace
}  // namespace vemo::viewstest
