// The payment-method selector in a real window, played by real X clicks (XTest): going back to it
// from a category's form, and what counts as a click on its tiles.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/SignalConnection.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorViewController.h"
#include "sdk/Model/Brand.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "tests/display/CardFormFixture.h"
#include "tests/display/PaymentRestart.h"
#include "tests/display/PresentationSupport.h"
#include "tests/support/PaymentSelectorTestAccess.h"

namespace vemo::test {
namespace {

using namespace cardform;

// Two categories and no saved card: the selector opens first.
class SelectorWindowTest : public CardFormTest {
protected:
    bool startsOnTheSelector() const override { return true; }
    std::string dnaJson() const override {
        return testing::editedDna("full.json", [](plat::Dict& dna) { dna.erase("tokens"); });
    }
    // The selector shown and drawn: its heading, its ✕ and the tile of `name` have a place in the
    // window, and the window drew a frame since.
    bool selectorDrawn(const std::string& name) {
        return waitForDisplay([&] {
            auto* screen = player.selector();
            if (!screen || player.form() || !categoryTile(name)) return false;
            auto heading = parts(*screen).lbOthersPaymentModes();
            auto cancel = parts(*screen).btnCancelPaymentSelector();
            return heading && cancel && Display::drawnRect(*heading) && Display::drawnRect(*cancel) &&
                   Display::drawnRect(*categoryTile(name));
        });
    }
    // The payment ended with the selector's ✕ and its dialog's accept button, and a new one started
    // in a window of `size`.
    bool reopenAt(Size size) {
        const size_t ended = callbacks.total();
        if (!selectorDrawn("creditCards")) return false;
        input->click(*parts(*player.selector()).btnCancelPaymentSelector());
        auto* payment = static_cast<GtkWindow*>(Display::nativeWindow(*window));
        GtkWidget* accept = nullptr;
        settle([&] {
            for (GtkWindow* dialog : otherToplevels(payment))
                for (GtkWidget* w : widgetsUnder(GTK_WIDGET(dialog), [](GtkWidget* w) { return GTK_IS_BUTTON(w); }))
                    if (gtk_widget_get_mapped(w) && kLangAcceptActionText() == gtk_button_get_label(GTK_BUTTON(w)))
                        accept = w;
            return accept != nullptr;
        });
        if (!XInput::clickWidget(accept) || !settle([&] { return callbacks.total() > ended && !player.selector(); })) {
            ADD_FAILURE() << "the selector's ✕ did not end the payment";
            return false;
        }
        return restartPaymentAt(size, display_, input, *window, *app->view(), [&] {
            process(answerFor(dnaJson()));
            return true;
        });
    }
    // The brands whose logos the form shows (pictures tagged with their brand's id).
    std::vector<int> formLogos() {
        std::vector<int> logos;
        std::function<void(View&)> find = [&](View& v) {
            if (auto* logo = dynamic_cast<ImageView*>(&v);
                logo && logo->tag() > 0 && logo->image() && !logo->isHidden())
                logos.push_back(logo->tag());
            for (auto& sub : v.subviews()) find(*sub);
        };
        if (player.form()) find(*player.form()->view());
        return logos;
    }
    bool formShown() {
        return waitForDisplay([&] {
            auto* form = player.form();
            View* quit = form ? driver.find(AccessibilityIdentifiersConstant::btnQuitPaymentId) : nullptr;
            return quit && Display::drawnRect(*quit).has_value();
        });
    }
};

// Selector, a category, the form's ✕: the selector comes back whole (heading, tiles and ✕ drawn
// with their ink) and takes clicks again; twice in a row.
TEST_F(SelectorWindowTest, GoingBackFromACategorysFormShowsAWorkingSelector) {
    ASSERT_TRUE(selectorDrawn("creditCards")) << "the selector at first";
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        input->click(*categoryTile("creditCards"));
        ASSERT_TRUE(formShown()) << "the category's form opens";
        input->click(*driver.find(AccessibilityIdentifiersConstant::btnQuitPaymentId));
        ASSERT_TRUE(selectorDrawn("creditCards")) << "the selector comes back";
        const Pixels shot = nextFrame(*window);
        auto* screen = player.selector();
        const auto inked = [&](View& view) {
            const Rect drawn = Display::drawnRect(view).value_or(Rect{});
            return inkIn(shot, drawn, 0.2);
        };
        EXPECT_GT(inked(*parts(*screen).lbOthersPaymentModes()), 30) << "the heading's text is drawn";
        EXPECT_GT(inked(*parts(*screen).btnCancelPaymentSelector()), 10) << "the ✕ is drawn";
        EXPECT_GT(inked(*categoryTile("creditCards")), 100) << "the tile's picture and text are drawn";
        EXPECT_EQ(callbacks.total(), 0u) << "the payment goes on";
    }
    // And a click on a tile still opens its form.
    input->click(*categoryTile("debitCards"));
    EXPECT_TRUE(formShown()) << "the selector took the click";
}

// What the window holds once it is back on the selector: views alive in the process, the
// display's signal connections, and its solvers' views, constraints, variables and widgets.
struct Held {
    size_t views, connections, solved, constraints, variables, widgets;
    static Held now(const Window& window) {
        const auto display = Display::holdings(window);
        return {View::liveCount(), plat::display::SignalConnection::liveCount(),
                display.views,     display.constraints,
                display.variables, display.widgets};
    }
    std::string differences(const Held& later) const {
        std::string out;
        const auto compare = [&](const char* what, size_t first, size_t then) {
            if (first != then)
                out += std::string(" ") + what + " " + std::to_string(first) + " -> " + std::to_string(then);
        };
        compare("views alive", views, later.views);
        compare("signal connections", connections, later.connections);
        compare("views solved", solved, later.solved);
        compare("constraints", constraints, later.constraints);
        compare("variables", variables, later.variables);
        compare("widgets", widgets, later.widgets);
        return out;
    }
};

// Selector, "Credit cards", the form's ✕, again and again: what the form added goes with it, so
// the window holds after the sixth round trip what it held after the first (a screen change then
// costs the same however often a person went back and forth).
TEST_F(SelectorWindowTest, RoundTripsToACategorysFormLeaveNothingBehind) {
    ASSERT_TRUE(selectorDrawn("creditCards")) << "the selector at first";
    std::optional<Held> first;
    std::vector<std::weak_ptr<View>> forms;  // each round's form
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        input->click(*categoryTile("creditCards"));
        ASSERT_TRUE(formShown()) << "the category's form opens";
        forms.push_back(player.form()->view()->ref());
        input->click(*driver.find(AccessibilityIdentifiersConstant::btnQuitPaymentId));
        ASSERT_TRUE(selectorDrawn("creditCards")) << "the selector comes back";
        if (!first) first = Held::now(*window);
    }
    const auto alive = std::count_if(forms.begin(), forms.end(), [](const auto& form) { return !form.expired(); });
    EXPECT_LE(alive, 1) << alive << " of the 6 forms dismissed are still alive";
    const std::string grown = first->differences(Held::now(*window));
    EXPECT_TRUE(grown.empty()) << "after 6 round trips against 1:" << grown;
}

// A press on one tile released on another is no click, whether the tiles' row follows the pointer
// (a window narrower than the two tiles: the row is wider and scrolls sideways) or stays still (a
// tablet's, where it fits): nothing opens, so what follows, a press on the first tile released on that tile, opens its
// form (debit cards: its brands, not the credit cards'). On the still row that press moves within
// the tile before its release, and still counts.
TEST_F(SelectorWindowTest, APressReleasedOnAnotherTileOpensNothing) {
    for (const bool rowScrolls : {true, false}) {
        SCOPED_TRACE(rowScrolls ? "the row scrolls" : "the row stays still");
        ASSERT_TRUE(reopenAt(rowScrolls ? Size{300, 568} : Size{768, 1024}));
        ASSERT_TRUE(selectorDrawn("creditCards"));
        ASSERT_TRUE(selectorDrawn("debitCards"));
        const Rect from = Display::drawnRect(*categoryTile("debitCards")).value_or(Rect{});
        const Rect to = Display::drawnRect(*categoryTile("creditCards")).value_or(Rect{});
        input->drag({from.midX(), from.midY()}, {to.midX(), to.midY()});
        // The debit tile, shown whole where the row put it (a scrolling row followed the pointer).
        const double width = window->frame().width();
        Rect debit;
        ASSERT_TRUE(waitForDisplay([&] {
            if (player.form() || !categoryTile("debitCards")) return true;
            debit = Display::drawnRect(*categoryTile("debitCards")).value_or(Rect{});
            return debit.minX() >= 0 && debit.maxX() <= width && (debit != from) == rowScrolls;
        })) << "the debit tile at "
            << show(debit) << ", before the drag at " << show(from);
        ASSERT_EQ(player.form(), nullptr) << "the drag opened a form";
        if (rowScrolls)
            input->click({debit.midX(), debit.midY()});
        else
            input->drag({debit.midX() - 30, debit.midY()}, {debit.midX() + 30, debit.midY()});
        ASSERT_TRUE(formShown());
        const std::vector<int> logos = formLogos();
        const auto shows = [&](const char* brand) {
            return std::count(logos.begin(), logos.end(), int(Brand::getBrand(brand).id)) > 0;
        };
        EXPECT_TRUE(shows("CB") && !shows("MASTERCARD")) << "the credit cards' form opened";
        // Back to the selector.
        input->click(*driver.find(AccessibilityIdentifiersConstant::btnQuitPaymentId));
    }
}

// Opened 414 points wide, the window narrowed to 320 and widened back: the selector lays itself out
// again at each size, so each category tile lies in the window or comes into it when its row is
// turned sideways by the wheel (a row wider than the window scrolls), and a click on the last tile
// opens its form (debit cards: CB, no Mastercard).
// Two categories fit a phone's width side by side (2 × 155 points): at 320×568, 375×667 and on a
// tablet both tiles show whole in the window as it opens, with no scrolling, centred where the
// window leaves room for the rows' insets, and a click on each opens its form.
TEST_F(SelectorWindowTest, TwoCategoriesThatFitTheWidthShowWholeWithoutScrolling) {
    for (const Size size : {Size{375, 667}, Size{320, 568}, Size{768, 1024}}) {
        SCOPED_TRACE(std::to_string(int(size.width)) + " wide");
        ASSERT_TRUE(reopenAt(size));
        for (const char* name : {"debitCards", "creditCards"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(selectorDrawn("creditCards"));
            Rect credit, debit;
            const bool whole = waitForDisplay([&] {
                credit = Display::drawnRect(*categoryTile("creditCards")).value_or(Rect{});
                debit = Display::drawnRect(*categoryTile("debitCards")).value_or(Rect{});
                return credit.width() > 0 && debit.width() > 0 && credit.minX() >= 0 && debit.maxX() <= size.width;
            });
            EXPECT_TRUE(whole) << "credit cards at " << show(credit) << ", debit cards at " << show(debit);
            if (size.width >= 2 * 155 + 2 * PaymentSelectorViewController::kRowsInset) {
                EXPECT_NEAR(credit.minX(), size.width - debit.maxX(), 1) << "the row is not centred";
            }
            const Rect target = std::string(name) == "debitCards" ? debit : credit;
            input->click({target.midX(), target.midY()});
            ASSERT_TRUE(formShown()) << "the click at " << show(target) << " opened nothing";
            const std::vector<int> logos = formLogos();
            const bool showsCB = std::count(logos.begin(), logos.end(), int(Brand::getBrand("CB").id)) > 0;
            EXPECT_EQ(showsCB, std::string(name) == "debitCards") << "another category's form opened";
            input->click(*driver.find(AccessibilityIdentifiersConstant::btnQuitPaymentId));
        }
    }
}

TEST_F(SelectorWindowTest, AResizedWindowKeepsEveryTileInReach) {
    ASSERT_TRUE(reopenAt({414, 736}));
    for (const Size size : {Size{320, 568}, Size{414, 736}}) {
        SCOPED_TRACE(std::to_string(int(size.width)) + " wide");
        ASSERT_TRUE(resizeWindow(size));
        ASSERT_TRUE(selectorDrawn("debitCards"));
        for (const char* name : {"creditCards", "debitCards"}) {
            SCOPED_TRACE(name);
            Rect drawn;
            const auto inWindow = [&] {
                Button* button = categoryTile(name);
                drawn = button ? Display::drawnRect(*button).value_or(Rect{}) : Rect{};
                return drawn.width() > 0 && drawn.minX() >= 0 && drawn.maxX() <= size.width;
            };
            // The wheel turned over the row's right end until the tile shows whole (or the row
            // stops: the tile cannot be reached).
            EXPECT_TRUE(waitForDisplay([&] {
                if (inWindow()) return true;
                if (drawn.width() > 0) input->wheel({size.width - 20, drawn.midY()}, 7);
                return false;
            })) << "the tile stays at "
                << show(drawn);
        }
        const Rect last = Display::drawnRect(*categoryTile("debitCards")).value_or(Rect{});
        input->click({last.midX(), last.midY()});
        ASSERT_TRUE(formShown()) << "the click on the last tile at " << show(last) << " opened nothing";
        const std::vector<int> logos = formLogos();
        const auto shows = [&](const char* brand) {
            return std::count(logos.begin(), logos.end(), int(Brand::getBrand(brand).id)) > 0;
        };
        EXPECT_TRUE(shows("CB") && !shows("MASTERCARD")) << "the debit cards' form opened";
        input->click(*driver.find(AccessibilityIdentifiersConstant::btnQuitPaymentId));
    }
}

}  // namespace
}  // namespace vemo::test
