/*
 * Covers drop-down behaviour that depends on where the anchor sits, which thread is calling and
 * when an animation ends. The tests drive a real list in a 375-point-wide key window and read its
 * inner views through parts(). Work queued for the main thread runs only on drain(), and in the
 * animator's clock mode time moves only through advance(), so each step in between can be checked.
 */
#include "sdk/View/DropDown/src/DropDownZQ.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Toolbar.h"
#include "tests/support/DropDownZQTestAccess.h"
#include "tests/views/ViewsFixture.h"

#include <thread>

namespace vemo::viewstest {
namespace {

using plat::ui::IndexPath;
using plat::ui::Rect;

// Makes the key window after the base set-up has run; the lists are placed in it and shown over
// it.
class DropDownMoreTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        window = keyWindow();
    }
    plat::Ref<plat::ui::Window> window;
};

// A bar-button anchor in the right half of the window right-aligns the list with the item, and a
// choice made from it is not remembered.
TEST_F(DropDownMoreTest, BarButtonAnchor) {
    auto bar = plat::ui::Toolbar::make({0, 100, 375, 44});
    window->addSubview(bar);
    std::vector<plat::Ref<plat::ui::BarButtonItem>> items;
    // Three items are enough to put the first in the left half of the bar and the last in the
    // right half.
    for (const char* title : {"one", "two", "three"})
        items.push_back(plat::ui::BarButtonItem::make(title, plat::ui::BarButtonItemStyle::plain, {}, {}));
    bar->setItems(items);
    auto* itemView = items[2]->view();
    ASSERT_NE(itemView, nullptr);
    // 187.5 is half of the 375-point window. The assertion guards the test's premise: an item
    // further left would take the other branch.
    ASSERT_GT(itemView->frame().minX(), 187.5);

    auto list = DropDownZQ::make();
    list->setAnchorView(items[2]);
    list->setWidth(100);
    list->setDataSource({"a", "b", "c"});
    EXPECT_TRUE(list->anchorView().isBarButtonItem());
    EXPECT_EQ(list->anchorView().plainView(), itemView);
    // Values that computeLayout must replace for an item on the right. The new x, item width minus
    // list width, makes both right edges meet: an item 40 wide gives 40 - 100 = -60.
    list->setBottomOffset({7, 9});
    list->computeLayout();
    EXPECT_EQ(list->bottomOffset().x, itemView->frame().width() - 100);
    EXPECT_EQ(list->bottomOffset().y, 0);

    list->show();
    ASSERT_TRUE(driver.selectRow(parts(*list).tableView(), IndexPath{0, 1}));
    EXPECT_TRUE(list->selectedRowIndices().empty()) << "not remembered";
    EXPECT_EQ(list->indexForSelectedRow(), std::nullopt);

    auto left = DropDownZQ::make();
    left->setAnchorView(items[0]);
    left->setDataSource({"a"});
    left->setBottomOffset({7, 9});
    left->computeLayout();
    EXPECT_EQ(left->bottomOffset().x, 7) << "left half: the offset is the caller's";
}

// The long initialiser stores what it is given without the setters' effects.
TEST_F(DropDownMoreTest, LongInitialiserAndReloadFromAnotherThread) {
    auto anchor = plat::ui::View::make({20, 100, 200, 40});
    window->addSubview(anchor);
    int cancels = 0;
    auto list = DropDownZQ::make(
        anchor, [](int, const std::string&) {}, {"a", "b", "c"}, std::nullopt, plat::ui::Point{1, 2},
        [](int, const std::string& item) { return item + "!"; }, [&] { ++cancels; });
    EXPECT_EQ(list->topOffset(), plat::ui::Point{});
    EXPECT_EQ(list->bottomOffset(), (plat::ui::Point{1, 2}));
    EXPECT_EQ(list->dataSource().size(), 3u);
    EXPECT_EQ(parts(*list).tableView().numberOfRows(0), 0) << "not reloaded";

    // join() ends the thread before the check, so the zero rows below come from the queueing and
    // not from a thread that has yet to run.
    std::thread([&] { list->reloadAllComponents(); }).join();
    EXPECT_EQ(parts(*list).tableView().numberOfRows(0), 0) << "queued for the main thread";
    drain();
    EXPECT_EQ(parts(*list).tableView().numberOfRows(0), 3);

    list->reloadAllComponents();  // on the main thread: at once
    list->cancel();
    EXPECT_EQ(cancels, 1);
}

// Shown again while its exit animation runs: the end of that animation leaves it on screen.
TEST_F(DropDownMoreTest, ShownAgainWhileFadingOut) {
    // Ties animations to the test's clock, so that the exit can be interrupted halfway.
    plat::ui::Animator::setMode(plat::ui::Animator::Mode::clock);
    auto anchor = plat::ui::View::make({20, 100, 200, 40});
    window->addSubview(anchor);
    auto list = DropDownZQ::make();
    list->setAnchorView(anchor);
    list->setDataSource({"a", "b"});
    list->show();
    // The list stops being the visible one at once, while its view stays in the window until the
    // exit animation ends.
    list->hide();
    EXPECT_EQ(DropDownZQ::visibleDropDown(), nullptr);
    // Part of the way through the exit. The completion of that animation is still to come when the
    // list is shown again, and it must not remove it.
    advance(0.05);
    list->show();
    advance(0.2);  // both animations have ended
    EXPECT_EQ(list->superview(), window.get());
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->alpha(), 1);
    EXPECT_EQ(DropDownZQ::visibleDropDown(), list);

    list->hide();
    advance(0.2);
    // This time nothing interrupts the exit, so its end does detach and hide the list.
    EXPECT_EQ(list->superview(), nullptr);
    EXPECT_TRUE(list->isHidden());
    const auto& last = plat::ui::Accessibility::posts().back();
    EXPECT_EQ(last.notification, plat::ui::AccessibilityNotification::screenChanged);
    EXPECT_EQ(last.argument, nullptr);
}

}  // namespace
}  // namespace vemo::viewstest
