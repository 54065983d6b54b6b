/*
 * Drives text fields through focus changes, edits, edit menus and the keyboard, and checks what
 * their delegates are asked and in which order. Each field made by the fixture gets its own
 * logging delegate; the delegates share one log, so the calls of several fields appear in a single
 * sequence. Proposed edits are kept per delegate instead of in that log. Tests steer the outcome
 * through the delegate's allow flags and its begin and end hooks, which can move the focus from
 * inside a callback.
 */
#include "UiFixture.h"

#include "platform/testing/Driver.h"
#include "platform/testing/NotificationRecorder.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"

using namespace plat::ui;
using plat::Ref;

namespace {

// A delegate that logs every call as "<field>.<call>" and answers as configured.
class LogDelegate : public TextFieldDelegate {
public:
    // The log is borrowed, not owned: it must outlive every call made to the delegate.
    explicit LogDelegate(std::vector<std::string>* log) : log_(log) {}
    bool textFieldShouldBeginEditing(TextField& f) override {
        log_->push_back(name(f) + ".shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField& f) override {
        log_->push_back(name(f) + ".didBegin");
        if (onBegin) onBegin(f);
    }
    bool textFieldShouldEndEditing(TextField& f) override {
        log_->push_back(name(f) + ".shouldEnd");
        return allowEnd;
    }
    void textFieldDidEndEditing(TextField& f) override {
        log_->push_back(name(f) + ".didEnd");
        // Runs after the entry is logged, so whatever the hook triggers appears later in the log
        // than this didEnd.
        if (onEnd) onEnd(f);
    }
    bool shouldChangeCharacters(TextField& f, Utf16Range range, const std::string& replacement) override {
        // Recorded before the answer is given, so refused edits are listed too. Nothing goes to
        // the shared log, which keeps the focus sequences free of typing.
        edits.push_back({range, replacement});
        (void)f;
        return allowChange;
    }
    bool textFieldShouldReturn(TextField& f) override {
        log_->push_back(name(f) + ".shouldReturn");
        return true;
    }
    static std::string name(TextField& f) { return f.accessibilityIdentifier(); }

    bool allowBegin = true, allowEnd = true, allowChange = true;
    std::function<void(TextField&)> onBegin, onEnd;
    std::vector<std::pair<Utf16Range, std::string>> edits;

private:
    std::vector<std::string>* log_;
};

class ResponderTest : public UiTest {
protected:
    Ref<TextField> field(const std::string& id) {
        auto f = TextField::make({0, 0, 200, 40});
        f->setAccessibilityIdentifier(id);
        auto d = std::make_shared<LogDelegate>(&log);
        // Delegates are stored in the order the fields are made, so delegateOf(0) belongs to a
        // test's first field and delegateOf(1) to its second.
        delegates.push_back(d);
        f->setDelegate(d);
        return f;
    }
    LogDelegate& delegateOf(size_t i) { return *delegates[i]; }
    std::vector<std::string> log;
    std::vector<Ref<LogDelegate>> delegates;
    plat::Driver driver;
};

}  // namespace

TEST_F(ResponderTest, FocusMoveOrderIsShouldBeginNewDidEndOldDidBeginNew) {
    auto a = field("A"), b = field("B");
    ASSERT_TRUE(a->becomeFirstResponder());
    // Drops A's own begin calls, so that the comparison below sees the move alone.
    log.clear();
    EXPECT_TRUE(b->becomeFirstResponder());
    // The new field is asked before the old one, so a refusal by B would leave A undisturbed. B's
    // didBegin comes only once A has ended.
    EXPECT_EQ(log, (std::vector<std::string>{"B.shouldBegin", "A.shouldEnd", "A.didEnd", "B.didBegin"}));
    EXPECT_EQ(driver.firstResponder(), b.get());
    log.clear();
    EXPECT_TRUE(b->becomeFirstResponder());  // already first: no callbacks
    EXPECT_TRUE(log.empty());
}

TEST_F(ResponderTest, RefusalsLeaveTheFocusWhereItWas) {
    auto a = field("A"), b = field("B");
    ASSERT_TRUE(a->becomeFirstResponder());
    delegateOf(1).allowBegin = false;
    EXPECT_FALSE(b->becomeFirstResponder());
    EXPECT_TRUE(a->isEditing());
    // B agrees again, so from here on only A's refusal to end can stop the move.
    delegateOf(1).allowBegin = true;
    delegateOf(0).allowEnd = false;
    EXPECT_FALSE(b->becomeFirstResponder());
    EXPECT_FALSE(a->resignFirstResponder());
    EXPECT_TRUE(a->isEditing());
    EXPECT_TRUE(a->resignFirstResponder(true));  // forced: ends anyway
    EXPECT_FALSE(a->isEditing());
}

TEST_F(ResponderTest, DisabledFieldNeverBecomesFirstResponder) {
    auto a = field("A");
    a->setEnabled(false);
    EXPECT_FALSE(a->becomeFirstResponder());
    EXPECT_FALSE(driver.tapTextField(*a));
    // A disabled field is turned down before its delegate is asked: not even shouldBegin is
    // logged.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(driver.firstResponder(), nullptr);
}

TEST_F(ResponderTest, NestedResignInsideDidEndIsANoOpAndEndRunsOnce) {
    auto a = field("A");
    int ends = 0;
    delegateOf(0).onEnd = [&](TextField& f) {
        ++ends;
        EXPECT_FALSE(f.isEditing());  // state cleared before didEnd
        // Returns true although there is nothing to resign. If it ran the ending again, this hook
        // would call itself without end.
        EXPECT_TRUE(f.resignFirstResponder());  // not first any more: nothing happens
    };
    ASSERT_TRUE(a->becomeFirstResponder());
    EXPECT_TRUE(a->resignFirstResponder());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(a->resignFirstResponder());
    EXPECT_EQ(ends, 1);
}

TEST_F(ResponderTest, AFocusMoveMadeInsideDidEndStands) {
    auto a = field("A"), b = field("B"), c = field("C");
    ASSERT_TRUE(a->becomeFirstResponder());
    // C takes the focus while B's request is still under way, between A.didEnd and the point where
    // B would begin.
    delegateOf(0).onEnd = [&](TextField&) { c->becomeFirstResponder(); };
    log.clear();
    // B reports failure because the focus is no longer free when A's ending returns. B.didBegin is
    // never sent, and C's calls finish before this one returns.
    EXPECT_FALSE(b->becomeFirstResponder());
    EXPECT_EQ(driver.firstResponder(), c.get());
    EXPECT_EQ(log,
              (std::vector<std::string>{"B.shouldBegin", "A.shouldEnd", "A.didEnd", "C.shouldBegin", "C.didBegin"}));
}

TEST_F(ResponderTest, TypingGoesThroughTheDelegateWithUtf16RangesAndMovesTheCaret) {
    auto a = field("A");
    a->setText("ab");
    EXPECT_TRUE(delegateOf(0).edits.empty());  // setting text in code asks nothing
    // Setting the text puts the caret at its end, here after two units.
    EXPECT_EQ(a->selectedTextRange()->start.offset, 2u);

    EXPECT_TRUE(driver.type(*a, "c😀"));
    EXPECT_EQ(*a->text(), "abc😀");
    // Typing is split into characters, each offered to the delegate separately: "c" at 2, then the
    // emoji at 3.
    ASSERT_EQ(delegateOf(0).edits.size(), 2u);
    EXPECT_EQ(delegateOf(0).edits[1].first, (Utf16Range{3, 0}));
    EXPECT_EQ(a->selectedTextRange()->start.offset, 5u);  // the emoji is two UTF-16 units

    EXPECT_TRUE(driver.backspace(*a));  // removes the whole emoji
    // The range starts at 3 and covers both units of the emoji, so a deletion never leaves half a
    // surrogate pair behind.
    EXPECT_EQ(delegateOf(0).edits.back().first, (Utf16Range{3, 2}));
    EXPECT_EQ(*a->text(), "abc");

    // A caret in the middle: the edit lands there and the caret follows it.
    ASSERT_TRUE(driver.select(*a, *a->textRange({1}, {1})));
    EXPECT_TRUE(driver.paste(*a, "XY"));
    EXPECT_EQ(*a->text(), "aXYbc");
    // The caret was at 1 and two units went in, so it ends at 3, between Y and b.
    EXPECT_EQ(a->selectedTextRange()->start.offset, 3u);

    // A refusing delegate: nothing applied.
    delegateOf(0).allowChange = false;
    EXPECT_FALSE(driver.type(*a, "z"));
    EXPECT_EQ(*a->text(), "aXYbc");

    // The library calling the delegate method itself changes nothing either.
    delegateOf(0).allowChange = true;
    // The delegate only gives an answer; applying the edit is up to the caller, so even a yes for
    // the whole text leaves it as it was.
    EXPECT_TRUE(a->delegate()->shouldChangeCharacters(*a, {0, 5}, ""));
    EXPECT_EQ(*a->text(), "aXYbc");

    EXPECT_TRUE(driver.replaceAll(*a, "new"));
    // Replacing everything is offered as one range over the whole old text, five units for
    // "aXYbc".
    EXPECT_EQ(delegateOf(0).edits.back().first, (Utf16Range{0, 5}));
    EXPECT_EQ(*a->text(), "new");
}

TEST_F(ResponderTest, CaretPositionsStayInsideTheText) {
    auto a = field("A");
    a->setText("1234");
    EXPECT_EQ(a->position(a->beginningOfDocument(), 2), TextPosition{2});
    // The end itself is a valid position: with four units, offsets 0 to 4 are allowed and 5 is
    // not.
    EXPECT_EQ(a->position(a->endOfDocument(), 0), TextPosition{4});
    EXPECT_FALSE(a->position(a->endOfDocument(), 1));
    EXPECT_FALSE(a->position(a->beginningOfDocument(), -1));
    a->setSelectedTextRange(TextRange{{9}, {9}});  // out of range: ignored
    // Still 4, where setText left the caret: the bad range is dropped, not clamped.
    EXPECT_EQ(a->selectedTextRange()->start.offset, 4u);
}

TEST_F(ResponderTest, EditMenuHonoursTheClassWideHook) {
    auto a = field("A");
    a->setText("secret");
    a->setSecureTextEntry(true);
    // Selects all six units, so the missing copy action is not merely due to an empty selection.
    driver.select(*a, *a->textRange({0}, {6}));
    auto actions = driver.editMenuActions(*a);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), EditAction::copy), 0);  // secure: no copy
    TextField::setCanPerformActionHook([](TextField&, EditAction action) -> std::optional<bool> {
        if (action == EditAction::paste) return false;
        // An empty answer leaves the decision to the field's own rules, which is why selectAll is
        // still offered below while paste is gone.
        return std::nullopt;
    });
    actions = driver.editMenuActions(*a);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), EditAction::paste), 0);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), EditAction::selectAll), 1);
}

TEST_F(ResponderTest, PressReturnAsksTheDelegate) {
    auto a = field("A");
    EXPECT_TRUE(driver.pressReturn(*a));
    // The only entry: pressing return on a field that was not focused does not begin editing it.
    EXPECT_EQ(log, std::vector<std::string>{"A.shouldReturn"});
}

// --- keyboard ------------------------------------------------------------------------------------

TEST_F(ResponderTest, DriverPostsKeyboardNotificationsWithTheFrame) {
    // Created before the driver acts, since the posts are read by position below.
    plat::NotificationRecorder recorder;
    driver.showKeyboard({0, 407, 375, 260});
    driver.hideKeyboard();
    driver.keyboardDidShow(std::nullopt);  // without user info
    auto names = recorder.names();
    EXPECT_EQ(names, (std::vector<std::string>{kKeyboardWillShowNotification, kKeyboardDidShowNotification,
                                               kKeyboardWillHideNotification, kKeyboardDidHideNotification,
                                               kKeyboardDidShowNotification}));
    auto frame = recorder.posts()[0].value(kKeyboardFrameEndUserInfoKey)->as<Rect>();
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, Rect(0, 407, 375, 260));
    // The last post was made without a frame, so the lookup gives null instead of an empty
    // rectangle.
    EXPECT_EQ(recorder.posts()[4].value(kKeyboardFrameEndUserInfoKey), nullptr);
}

TEST_F(ResponderTest, AutomaticKeyboardFollowsFocus) {
    Keyboard::setAutomatic(true);
    plat::NotificationRecorder recorder;
    auto a = field("A"), b = field("B");
    auto accessory = View::make({0, 0, 375, 50});
    a->setInputAccessoryView(accessory);
    a->becomeFirstResponder();
    // Only the will-show is posted during the focus call; the did-show waits in the queue until
    // drain runs it.
    EXPECT_EQ(recorder.names(), std::vector<std::string>{kKeyboardWillShowNotification});
    drain();
    EXPECT_EQ(recorder.names().back(), kKeyboardDidShowNotification);
    // The accessory's 50 points are part of the frame: 260 + 50 = 310 high, and the top moves up
    // from 407 to 357 while the bottom stays at 667.
    EXPECT_EQ(*recorder.posts()[0].value(kKeyboardFrameEndUserInfoKey)->as<Rect>(), Rect(0, 357, 375, 310));
    b->becomeFirstResponder();  // a move: no hide, no second show
    a->becomeFirstResponder();
    EXPECT_EQ(recorder.names().size(), 2u);
    a->resignFirstResponder();
    drain();
    // Two shows and two hides in all. As the queue has been drained, this also proves that the
    // moves between the fields left no late post behind.
    EXPECT_EQ(recorder.names().size(), 4u);
    EXPECT_EQ(recorder.names()[2], kKeyboardWillHideNotification);
    EXPECT_EQ(recorder.names()[3], kKeyboardDidHideNotification);
}
