/*
 * Checks the behaviour of the toolkit's controls and services: actions and taps, table cells and
 * selection, animations, text sizes, web view messages, camera access and the tree dump. Tests act
 * as the program through direct calls and as the user or platform through a Driver, and several
 * compare the two because their effects differ. Work that the platform finishes later is released
 * by hand with drain(), env->advance() or a Driver call, so a test can look at the state both
 * before and after it. The table tests share one Source, whose log mixes cell and delegate events
 * in the order they happen.
 */
#include "UiFixture.h"

#include <thread>

#include "platform/camera/CaptureDevice.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/testing/Driver.h"
#include "platform/testing/ManualQueue.h"
#include "platform/testing/ProcessState.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

using namespace plat::ui;
using plat::Ref;

namespace {
// An action receiver with no behaviour; what matters is its lifetime, which decides whether the
// actions registered with it still run.
struct Target : plat::Object {
    std::string className() const override { return "Target"; }
};
}  // namespace

using Controls = UiTest;

// sendActions() ignores the enabled state, while a driver's tap respects that of the button and
// the visibility and interaction flags of its ancestor. The "third:" action is registered for
// another event, so "changed" must not appear in the calls.
TEST_F(Controls, SendActionsFiresWhateverTheStateButAUserTapDoesNot) {
    auto holder = View::make();
    auto button = Button::make(ButtonType::system, {0, 0, 44, 44});
    holder->addSubview(button);
    auto target = std::make_shared<Target>();
    std::vector<std::string> calls;
    button->addTarget(
        target, [&](plat::Object* sender) { calls.push_back(sender == button.get() ? "a" : "?"); },
        "first:", kTouchUpInside);
    button->addTarget(
        target, [&](plat::Object*) { calls.push_back("b"); }, "second:", kTouchUpInside);
    button->addTarget(
        target, [&](plat::Object*) { calls.push_back("changed"); }, "third:", kValueChanged);
    plat::Driver driver;

    button->setEnabled(false);
    EXPECT_FALSE(driver.tap(*button));
    EXPECT_TRUE(calls.empty());
    button->sendActions(kTouchUpInside);  // programmatic: fires anyway, in registration order
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    calls.clear();
    button->setEnabled(true);
    holder->setHidden(true);  // a hidden ancestor blocks the tap
    EXPECT_FALSE(driver.tap(*button));
    holder->setHidden(false);
    holder->setUserInteractionEnabled(false);
    // An ancestor that refuses interaction blocks the tap although the button itself is enabled.
    EXPECT_FALSE(driver.tap(*button));
    holder->setUserInteractionEnabled(true);
    EXPECT_TRUE(driver.tap(*button));
    // One pair of calls after three taps shows that the two refused taps fired nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    // Targets are not retained: once gone, their actions are skipped.
    calls.clear();
    // Drops the only strong reference, so the button is left with registrations whose target has
    // expired.
    target.reset();
    button->sendActions(kTouchUpInside);
    EXPECT_TRUE(calls.empty());
}

// The title label shows the title of the current state, so disabling the button changes "Pay" to
// "Wait" with no further call. A state without its own title uses the normal one.
TEST_F(Controls, ButtonTitlesFollowTheState) {
    auto button = Button::make();
    button->setTitle("Pay", kStateNormal);
    button->setTitle("Wait", kStateDisabled);
    EXPECT_EQ(button->titleLabel().text(), "Pay");
    button->setEnabled(false);
    EXPECT_EQ(button->titleLabel().text(), "Wait");
    EXPECT_EQ(button->title(kStateHighlighted), "Pay");  // falls back to normal
    EXPECT_EQ(button->imageView(), nullptr);
    button->setImage(Image::make({10, 10}, RenderingMode::alwaysTemplate));
    // The image view exists only once an image has been set, so this check must stop the test
    // before the pointer is used.
    ASSERT_NE(button->imageView(), nullptr);
    EXPECT_EQ(button->imageView()->image()->size(), (Size{10, 10}));
}

// The logo covers 10 to 60 on both axes, so a tap at (20, 20) reaches it, while (300, 600) finds
// no recogniser and returns false. Disabling the recogniser also makes the tap report false, and
// the count stays at 1.
TEST_F(Controls, TapViewFiresEnabledRecognisersAndTapAtHitTests) {
    auto window = Window::make();
    window->makeKeyAndVisible();
    auto logo = View::make({10, 10, 50, 50});
    window->addSubview(logo);
    int taps = 0;
    auto r = TapGestureRecognizer::make({}, [&](plat::Object*) { ++taps; });
    logo->addGestureRecognizer(r);
    plat::Driver driver;
    EXPECT_TRUE(driver.tapAt({20, 20}));
    r->setEnabled(false);
    EXPECT_FALSE(driver.tapView(*logo));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(driver.tapAt({300, 600}));
}

// --- table view ----------------------------------------------------------------------------------

namespace {
// Logs each selection change with its row number. `row` and `log` must be set before the cell is
// selected, because setSelected() uses the log pointer without a check.
class Cell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    std::string className() const override { return "Cell"; }
    void setSelected(bool selected, bool animated) override {
        TableViewCell::setSelected(selected, animated);
        log->push_back("cell" + std::to_string(row) + (selected ? ".select" : ".deselect"));
    }
    // Counts only and resets nothing, so whatever a screen changed on the cell is still there when
    // it is used again.
    void prepareForReuse() override { ++reuses; }
    int row = -1;
    int reuses = 0;
    std::vector<std::string>* log = nullptr;
};

// Serves as data source and delegate together, so cell changes and delegate calls land in one list
// and their relative order can be compared.
class Source : public TableViewDataSource, public TableViewDelegate {
public:
    int rows = 10;
    std::optional<int> selectInside;
    std::vector<std::string> log;
    int numberOfRows(TableView&, int) override { return rows; }
    Ref<TableViewCell> cellForRow(TableView& table, IndexPath path) override {
        // The cast holds because the fixture registers a factory for Cell under this identifier.
        auto cell = std::static_pointer_cast<Cell>(table.dequeueReusableCell("Cell", path));
        cell->row = path.row;
        cell->log = &log;
        cell->textLabel().setText(std::to_string(path.row));
        // Comes after `row` and `log` are set, since selecting may log through the cell. An empty
        // selectInside equals no row, so nothing is selected by default.
        if (selectInside == path.row) table.selectRow(path, false, ScrollPosition::none);
        return cell;
    }
    void willDisplay(TableView&, TableViewCell&, IndexPath path) override {
        log.push_back("display" + std::to_string(path.row));
    }
    void didSelectRow(TableView&, IndexPath path) override { log.push_back("didSelect" + std::to_string(path.row)); }
    void didDeselectRow(TableView&, IndexPath path) override {
        log.push_back("didDeselect" + std::to_string(path.row));
    }
};

class TableTest : public UiTest {
protected:
    // The table is set up but not loaded, so a test can still change the source before its first
    // reloadData(). The height of 132 fits rows 0 to 2 at 44 points each.
    void SetUp() override {
        UiTest::SetUp();
        table = TableView::make({0, 0, 300, 132});  // three 44-point rows
        table->registerClass([] { return std::make_shared<Cell>(CellStyle::default_, "Cell"); }, "Cell");
        table->setDataSource(source);
        table->setDelegate(source);
    }
    Ref<TableView> table;
    Ref<Source> source = std::make_shared<Source>();
    plat::Driver driver;
};
}  // namespace

// Cells exist only for rows on screen: rows 0 to 2 are displayed, and row 3 has none. Moving the
// visible range and reloading returns those cells to the pool and builds rows 5 to 7 from it.
TEST_F(TableTest, OnlyVisibleRowsHaveCellsAndReloadReusesThem) {
    table->reloadData();
    EXPECT_EQ(source->log, (std::vector<std::string>{"display0", "display1", "display2"}));
    EXPECT_NE(table->cellForRow({0, 2}), nullptr);
    EXPECT_EQ(table->cellForRow({0, 3}), nullptr);  // off screen

    auto first = std::static_pointer_cast<Cell>(table->cellForRow({0, 0}));
    first->setUserInteractionEnabled(false);  // state a screen left on the cell
    table->setVisibleRows(5, 3);
    table->reloadData();
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
    auto reused = table->cellForRow({0, 5});
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(first->reuses, 1);
    // Reused cells keep their old state (the pool is last in, first out).
    int kept = 0;
    // Adds 1 for each row that shows the very same cell object. The sum must be 1, whichever of
    // the three rows received it.
    for (int r = 5; r < 8; ++r) kept += table->cellForRow({0, r}) == first;
    EXPECT_EQ(kept, 1);
    EXPECT_FALSE(first->isUserInteractionEnabled());
}

// The selection made while row 1's cell is still being built must survive the reload. Selecting
// row 2 then deselects row 1 first. The cells log these changes but no didSelect or didDeselect
// entry appears, as the delegate hears only of picks by the user.
TEST_F(TableTest, SelectRowIsSilentAndAllowedInsideCellForRow) {
    source->selectInside = 1;
    table->reloadData();
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(table->cellForRow({0, 1})->isSelected());
    source->log.clear();
    table->selectRow(IndexPath{0, 2}, false, ScrollPosition::none);
    table->deselectRow({0, 2}, false);
    EXPECT_EQ(source->log, (std::vector<std::string>{"cell1.deselect", "cell2.select", "cell2.deselect"}));
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

// Unlike selectRow() on the table, a pick through the driver tells the delegate. Going from row 0
// to row 2 finishes the old row's deselection, in the cell and then the delegate, before the new
// row is selected.
TEST_F(TableTest, UserPickDeselectsThePreviousRowFirst) {
    table->reloadData();
    EXPECT_TRUE(driver.selectRow(*table, {0, 0}));
    source->log.clear();
    EXPECT_TRUE(driver.selectRow(*table, {0, 2}));
    EXPECT_EQ(source->log, (std::vector<std::string>{"cell0.deselect", "didDeselect0", "cell2.select", "didSelect2"}));
    source->log.clear();
    EXPECT_TRUE(driver.selectRow(*table, {0, 2}));  // again: didSelect again, no deselect
    EXPECT_EQ(source->log, (std::vector<std::string>{"cell2.select", "didSelect2"}));

    table->cellForRow({0, 1})->setUserInteractionEnabled(false);
    EXPECT_FALSE(driver.selectRow(*table, {0, 1}));
    EXPECT_FALSE(driver.selectRow(*table, {0, 7}));  // not visible
    // The refused picks, one on a cell without interaction and one off screen, leave the earlier
    // selection as it was.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
}

// An unknown identifier gives null instead of a default cell, so an identifier must be registered
// before cells are dequeued with it.
TEST_F(TableTest, DequeueWithoutRegistrationGivesNull) {
    EXPECT_EQ(table->dequeueReusableCell("Other"), nullptr);
    EXPECT_NE(table->dequeueReusableCell("Cell"), nullptr);
}

// --- animations ----------------------------------------------------------------------------------

TEST_F(Controls, AnimationsApplyAtOnceAndCompleteLater) {
    auto view = View::make();
    std::vector<bool> finished;
    // The changes block runs inside the call, and only the completion is deferred, so code that
    // reads the view right afterwards already sees the final value.
    View::animate(
        0.3, [&] { view->setAlpha(0); }, [&](bool f) { finished.push_back(f); });
    EXPECT_EQ(view->alpha(), 0);  // final value at once
    EXPECT_TRUE(finished.empty());  // never inside the call
    drain();
    EXPECT_EQ(finished, std::vector<bool>{true});
    // A newly made Driver sees the record, so the history does not belong to one driver object.
    ASSERT_EQ(plat::Driver().animations().size(), 1u);
    EXPECT_EQ(plat::Driver().animations()[0].duration, 0.3);
}

// The duration doubles as a serial number from 1 to 3000, which lets the kept records prove which
// calls they came from. The history is bounded between 512 and 1024 entries.
TEST_F(Controls, AnimationRecordsKeepTheLatestAndDoNotGrowWithUse) {
    auto view = View::make();
    for (int i = 1; i <= 3000; ++i) View::animate(i, [&] { view->setAlpha(i % 2); });
    drain();
    const auto& records = plat::Driver().animations();
    EXPECT_GE(records.size(), 512u);
    EXPECT_LE(records.size(), 1024u);
    ASSERT_FALSE(records.empty());
    // The latest, in the order they ran.
    EXPECT_EQ(records.back().duration, 3000);
    // With n records left, the oldest must be number 3000 - n + 1; if 512 were kept, that would be
    // 2489.
    EXPECT_EQ(records.front().duration, double(3000 - records.size() + 1));
}

TEST_F(Controls, ClockModeCompletesAtDelayPlusDurationAndCutShortReportsUnfinished) {
    Animator::setMode(Animator::Mode::clock);
    auto view = View::make(), other = View::make();
    auto child = View::make();
    view->addSubview(child);
    std::vector<std::string> done;
    View::animate(
        0.5, 0.1, kCurveEaseIn, [&] { child->setAlpha(0.5); },
        [&](bool f) { done.push_back(f ? "a:finished" : "a:cut"); });
    View::animateSpring(
        1.0, 0, 0.7, 0.2, kAnimationNone,
        [&] {
            other->setCenter({5, 5});
        },
        [&](bool f) { done.push_back(f ? "b:finished" : "b:cut"); });
    // In clock mode drain() alone completes nothing; time has to be advanced.
    drain();
    EXPECT_TRUE(done.empty());
    env->advance(0.59);
    EXPECT_TRUE(done.empty());
    // Only one is cut, as the spring moved `other`, which is not below `view`.
    EXPECT_EQ(plat::Driver().cutShortAnimations(*view), 1u);  // the animation touched a descendant
    EXPECT_TRUE(done.empty());  // still deferred
    drain();
    EXPECT_EQ(done, std::vector<std::string>{"a:cut"});
    // Brings the clock to 1.59, past the spring's end at 1.0. The first animation must not report
    // a second time.
    env->advance(1.0);
    EXPECT_EQ(done, (std::vector<std::string>{"a:cut", "b:finished"}));
    EXPECT_EQ(Animator::pendingCount(), 0u);
    // Records are in starting order, so the spring is at index 1.
    auto spring = plat::Driver().animations()[1];
    EXPECT_EQ(spring.kind, AnimationKind::spring);
    EXPECT_EQ(spring.damping, 0.7);
}

// --- text measurement ----------------------------------------------------------------------------

TEST_F(Controls, TextMeasurementUsesFixedMetrics) {
    Font f = Font::system(10);  // 5 points per grapheme, 12-point lines
    struct Case {
        std::string text;
        double width;
        Size expected;
    };
    // Widths follow from 5 points per grapheme. "hello world" needs 55, so at 40 it becomes two
    // lines, the longer being 5 graphemes: 25 by 24. A width of 0 means no limit, and an empty
    // text has no height either.
    std::vector<Case> cases = {
        {"", 100, {0, 0}},
        {"hello", 0, {25, 12}},
        {"hello world", 40, {25, 24}},  // wraps at the space
        {"a\nbc", 100, {10, 24}},  // hard break
        {"abcdefghij", 20, {20, 36}},  // a long word breaks by grapheme (4+4+2)
        {"e\u0301\u00e9", 100, {10, 12}},  // letter + combining mark counts once
    };
    // The height of 1000 leaves ample room, so only the width shapes the result. The text is
    // printed to tell which case failed.
    for (auto& c : cases) EXPECT_EQ(boundingRect(c.text, {c.width, 1000}, f).size, c.expected) << c.text;
    auto label = Label::make({0, 0, 40, 0});
    label->setFont(f);
    label->setText("hello world");
    // A label has one line by default, so its own size ignores the 40-point frame: 11 graphemes
    // give 55 by 12. With 0 lines, meaning no limit, the text wraps at 40 and gives 25 by 24.
    EXPECT_EQ(label->intrinsicContentSize(), (Size{55, 12}));
    label->setNumberOfLines(0);
    EXPECT_EQ(label->systemLayoutSizeFitting({}), (Size{25, 24}));
}

// --- web view ------------------------------------------------------------------------------------

namespace {
// Stores a copy of each message, so its body and frame can be examined after delivery has
// returned.
class Handler : public plat::web::ScriptMessageHandler {
public:
    std::vector<plat::web::ScriptMessage> messages;
    void didReceive(plat::web::UserContentController&, const plat::web::ScriptMessage& m) override {
        messages.push_back(m);
    }
};
}  // namespace

TEST_F(Controls, WebViewRecordsLoadsAnswersScriptsAndDeliversMessagesWithTheirFrame) {
    using namespace plat::web;
    auto handler = std::make_shared<Handler>();
    WebViewConfiguration config;
    config.userContentController->add(handler, "authenticationSuccess");
    // A name can have only one handler; a second registration throws, even for the same object.
    EXPECT_THROW(config.userContentController->add(handler, "authenticationSuccess"), std::logic_error);
    auto web = WebView::make({0, 0, 300, 400}, config);

    web->loadHTMLString("<p>one</p>", plat::Url::parse("file:///bundle/"));
    // A later load replaces both the text and the base address, so the address of the first load
    // must not linger.
    web->loadHTMLString("<p>two</p>", std::nullopt);
    EXPECT_EQ(web->lastLoadedHtml(), "<p>two</p>");
    EXPECT_FALSE(web->lastBaseUrl());

    std::optional<std::string> agent;
    WebView::setUserAgent("TestAgent/1");
    web->evaluateJavaScript("navigator.userAgent", [&](std::optional<plat::Any> r, std::optional<ScriptError>) {
        agent = r->as<std::string>();
    });
    // The script's callback waits for completePendingScripts(), so code cannot count on the answer
    // when evaluateJavaScript() returns.
    EXPECT_FALSE(agent);  // completes later
    plat::Driver driver;
    driver.completePendingScripts();
    EXPECT_EQ(agent, "TestAgent/1");

    // Describes a frame that is not the main one. The message is still delivered, and the handler
    // receives the frame's origin with it, so telling frames apart is up to the handler.
    FrameInfo frame{false, "https://evil.example", plat::Url::parse("https://evil.example/x")};
    EXPECT_TRUE(driver.deliverScriptMessage(*web, "authenticationSuccess", plat::Any("ok"), frame));
    // A name without a handler is reported as false and adds nothing, which the count of 1 below
    // confirms.
    EXPECT_FALSE(driver.deliverScriptMessage(*web, "unknown", plat::Any(), {}));
    ASSERT_EQ(handler->messages.size(), 1u);
    EXPECT_FALSE(handler->messages[0].frame.isMainFrame);
    EXPECT_EQ(handler->messages[0].frame.securityOrigin, "https://evil.example");
    EXPECT_EQ(handler->messages[0].webView.lock(), web);

    // Handlers are held strongly until removed.
    plat::Weak<Handler> weak = handler;
    handler.reset();
    EXPECT_FALSE(weak.expired());
    // The controller held the last strong reference, so removing the name frees the handler at
    // once.
    config.userContentController->removeScriptMessageHandler("authenticationSuccess");
    EXPECT_TRUE(weak.expired());
}

// --- camera --------------------------------------------------------------------------------------

TEST_F(Controls, CameraRequestIsAnsweredOnTheChosenQueueNotTheMainOne) {
    using namespace plat::camera;
    plat::Driver driver;
    EXPECT_EQ(CaptureDevice::authorizationStatus(MediaType::video), AuthorizationStatus::notDetermined);
    std::optional<bool> answer;
    // Starts as true, so a false at the end can only have been written by the callback on another
    // thread.
    bool onMain = true;
    CaptureDevice::requestAccess(MediaType::video, [&](bool granted) {
        answer = granted;
        onMain = plat::MainQueue::isMainThread();
    });
    // The answer changes the authorization status immediately, while the callback stays queued
    // until cameraQueue() is run.
    driver.answerCameraRequest(false);
    EXPECT_EQ(CaptureDevice::authorizationStatus(MediaType::video), AuthorizationStatus::denied);
    EXPECT_FALSE(answer);  // waits for its queue
    std::thread worker([&] { driver.cameraQueue().runAll(); });
    // The join must come before the checks: it ends the worker's writes to `answer` and `onMain`,
    // which have no lock.
    worker.join();
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(onMain);
    // The status belongs to the process, not to this test, and would otherwise carry over to later
    // ones.
    plat::testing::resetProcessState();
    EXPECT_EQ(CaptureDevice::authorizationStatus(MediaType::video), AuthorizationStatus::notDetermined);
}

// --- dump ----------------------------------------------------------------------------------------

TEST_F(Controls, DumpShowsTheTreeIndented) {
    auto root = View::make();
    root->setAccessibilityIdentifier("form");
    auto label = Label::make();
    label->setText("Total");
    label->setTag(3);
    auto button = Button::make();
    button->setTitle("Pay");
    button->setEnabled(false);
    button->setHidden(true);
    root->addSubview(label);
    root->addSubview(button);
    // Children are indented by two spaces and listed in the order they were added. Attributes
    // appear only when they differ from the default, so the root shows no tag and the label says
    // nothing about being visible.
    EXPECT_EQ(plat::Driver().dump(*root),
              "View id=\"form\"\n  Label tag=3 text=\"Total\"\n  Button hidden title=\"Pay\" disabled\n");
}
