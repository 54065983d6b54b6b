// Tab and Shift+Tab out of an editing field in a real window, by real X input (XTest): a field is
// left without its return (which may submit), unless it asks to check its value before a keyboard
// move; then Tab presses its return once, and a field answering false keeps the focus. Shift+Tab
// never presses a return: it goes back to the previous field.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/FieldWindowFixture.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;

// Counts the returns a field is asked for, and answers them as set.
class ReturnCounter : public TextFieldDelegate {
public:
    explicit ReturnCounter(bool leaves) : leaves_(leaves) {}
    bool textFieldShouldReturn(TextField&) override {
        ++returns;
        return leaves_;
    }
    int returns = 0;

private:
    bool leaves_;
};

// Three fields, one above the other: a plain one whose return would submit, one that checks its
// value before a keyboard move and refuses to be left, and one that checks its value and lets go.
class TabReturnTest : public FieldWindowFixture {
protected:
    void addViews(View& root) override {
        for (int i = 0; i < 3; ++i) {
            fields_[i] = TextField::make({20, 40.0 + 80 * i, 335, 44});
            fields_[i]->setDelegate(delegates_[i]);
            root.addSubview(fields_[i]);
        }
        fields_[1]->setChecksValueBeforeKeyboardMove(true);
        fields_[2]->setChecksValueBeforeKeyboardMove(true);
    }
    // Which of the fields edits ("none" when none does).
    std::string editing() const {
        for (int i = 0; i < 3; ++i)
            if (Responder::current() == fields_[i].get()) return names_[i];
        return "none";
    }
    const char* names_[3] = {"plain", "keeping", "leaving"};
    Ref<ReturnCounter> delegates_[3] = {std::make_shared<ReturnCounter>(true), std::make_shared<ReturnCounter>(false),
                                        std::make_shared<ReturnCounter>(true)};
    Ref<TextField> fields_[3];
};

TEST_F(TabReturnTest, OnlyAFieldThatAsksIsCheckedBeforeTabLeavesIt) {
    struct Case {
        int from;
        const char* keys;
        int returned;  // the field whose return was pressed once, or -1: none
        int focus;  // the field that edits afterwards
    };
    const Case cases[] = {
        {0, "Tab", -1, 1},  // the plain field is left without its return
        {1, "Tab", 1, 1},  // checked, refuses: keeps the focus
        {2, "Tab", 2, 0},  // checked, lets go: the next stop (round to the first)
        {1, "shift+Tab", -1, 0},  // back without a check
        {2, "shift+Tab", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(names_[c.from]) + " " + c.keys);
        for (auto& d : delegates_) d->returns = 0;
        const Rect at = placed(*fields_[c.from]);
        input_->click({at.midX(), at.midY()});
        ASSERT_TRUE(settle([&] { return Responder::current() == fields_[c.from].get(); }))
            << "the field does not edit: " << editing();
        input_->keys(c.keys);
        // What shows the key was handled: the focus moved, or the return was asked for.
        const bool handled = settle([&] {
            return Responder::current() != fields_[c.from].get() ||
                   (c.returned >= 0 && delegates_[c.returned]->returns > 0);
        });
        ASSERT_TRUE(handled) << "the key changed nothing";
        EXPECT_EQ(editing(), names_[c.focus]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(delegates_[i]->returns, i == c.returned ? 1 : 0) << "returns of the " << names_[i] << " field";
    }
}

}  // namespace
}  // namespace vemo::test
