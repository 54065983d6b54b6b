#pragma once
// The library's card form shown in a real window for the display tests: the payment started through
// the public entry points with a payment description (a fixture or its edited text), the window
// drawn once, real X input ready (XTest), and the steps a person takes on it (focus the card number,
// type and accept a test card, find a category's tile or choose a saved card on the selector, resize
// the window); with the
// pixel measures the tests read back from the window's frames, and GLib's loop driving the library as
// in a GTK host. Main thread only.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/display/Display.h"
#include "platform/display/GtkRuntime.h"
#include "platform/display/Screenshot.h"
#include "platform/foundation/Once.h"
#include "platform/testing/ProcessState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorViewController.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "tests/description/DnaFixtures.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/DrawnLayout.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/PaymentPlayer.h"
#include "tests/support/PaymentSelectorTestAccess.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {
namespace cardform {

using namespace plat::ui;
using plat::display::Display;
using plat::display::Pixels;

// How far a colour is from another (largest channel difference).
inline double distance(const Color& a, const Color& b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// Pixels of the rectangle (window coordinates) farther than `threshold` from white.
inline int inkIn(const Pixels& pixels, Rect rect, double threshold = 0.35) {
    int ink = 0;
    for (int y = int(rect.minY()); y < int(rect.maxY()); ++y)
        for (int x = int(rect.minX()); x < int(rect.maxX()); ++x)
            if (distance(pixels.at(x, y), Color::white()) > threshold) ++ink;
    return ink;
}

// Pixels of the rectangle that differ between two frames.
inline int changedIn(const Pixels& before, const Pixels& after, Rect rect) {
    int changed = 0;
    for (int y = int(rect.minY()); y < int(rect.maxY()); ++y)
        for (int x = int(rect.minX()); x < int(rect.maxX()); ++x)
            if (distance(before.at(x, y), after.at(x, y)) > 0.3) ++changed;
    return changed;
}

// How much the rectangle stands out from `background` (sum of the pixels' distances).
inline double contrast(const Pixels& pixels, Rect rect, const Color& background) {
    double sum = 0;
    for (int y = int(rect.minY()); y < int(rect.maxY()); ++y)
        for (int x = int(rect.minX()); x < int(rect.maxX()); ++x) sum += distance(pixels.at(x, y), background);
    return sum;
}

inline bool inside(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

inline bool overlap(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// GLib's loop drives the library from now on (the main loop drained from a GLib source, never by
// the test), as in a GTK host, until the end of the scope.
class HostLoop {
public:
    HostLoop() { plat::display::GtkRuntime::driveMainLoopFromGLib(true); }
    ~HostLoop() { plat::display::GtkRuntime::driveMainLoopFromGLib(false); }
};

class CardFormTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        display_.emplace();
        ASSERT_TRUE(display_->started());
        beforeInitialize();
        Vemo::initialize(kFlowPublicKey);
        process(answerFor(dnaJson()));
        if (startsOnTheSelector()) {
            ASSERT_NE(player.selector(), nullptr);
        } else {
            ASSERT_NE(player.form(), nullptr);
            cardNumber = driver.findAs<TextField>(AccessibilityIdentifiersConstant::cardNumberField);
            ASSERT_NE(cardNumber, nullptr);
        }
        // Shown and drawn at least once.
        ASSERT_TRUE(settle([&] { return Display::framesDrawn(*window) > 0; }));
        input.emplace(*window);
        ASSERT_TRUE(input->ready());
    }
    // The payment description the form is made from: a fixture, or its edited text.
    virtual std::string dna() const { return "minimal.json"; }
    virtual std::string dnaJson() const { return readDnaFixture(dna()); }
    // Whether the payment description opens the payment-method selector first (else the card form).
    virtual bool startsOnTheSelector() const { return false; }
    // What the application sets up before it initialises the library.
    virtual void beforeInitialize() {}
    void TearDown() override {
        input.reset();
        display_.reset();
        FlowFixture::TearDown();
        if (!themeDir.empty()) std::filesystem::remove_all(themeDir);
    }
    // The application's theme file (its main bundle's), read when the library initialises.
    void useTheme(const std::string& entries) {
        const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
                                entries + "</dict>\n</plist>\n";
        themeDir = std::filesystem::temp_directory_path() / ("vemo-display-theme-" + std::to_string(::getpid()));
        std::filesystem::create_directories(themeDir);
        std::ofstream(themeDir / "PaymentSdkTheme.plist") << xml;
        env->fileSystem().addFile((themeDir / "PaymentSdkTheme.plist").string(), xml);
        env->env().mainBundleDir = themeDir.string();
        plat::testing::forgetFrozenValues();
    }
    bool focusCardNumber() {
        return clickShown(*input, *cardNumber, *window) && settle([&] { return Responder::current() == cardNumber; });
    }
    // A test card's number typed and accepted with Enter (the bar's Done): the focus leaves the
    // number and the card's other fields show. A failure names the step that did not happen.
    bool acceptCardNumber() {
        if (!focusCardNumber()) {
            ADD_FAILURE() << "the card number did not take the focus";
            return false;
        }
        input->type("4111111111111111");
        if (!settle([&] { return cardNumber->textOrEmpty() == "4111 1111 1111 1111"; })) {
            ADD_FAILURE() << "the field shows \"" << cardNumber->textOrEmpty() << "\"";
            return false;
        }
        input->keys("Return");
        if (!settle([&] { return Responder::current() != cardNumber; })) {
            ADD_FAILURE() << "Enter did not move the focus on";
            return false;
        }
        return true;
    }
    // The tile of the category named `name` on the payment-method selector shown, or null.
    Button* categoryTile(const std::string& name) const {
        auto* screen = player.selector();
        if (!screen) return nullptr;
        const auto& categories = parts(*screen).categoryList();
        for (size_t index = 0; index < categories.size(); ++index)
            if (categories[index]->name == name)
                return dynamic_cast<Button*>(screen->view()->viewWithTag(screen->kCategoryButtonTag + int(index)));
        return nullptr;
    }
    // On the payment-method selector, the tile of the category named `name` clicked once it is drawn;
    // its form's card number once that is drawn, or null (and a failure naming the step that did not
    // happen).
    ErrorTextField* openCategoryForm(const std::string& name) {
        Button* tile = nullptr;
        if (!waitForDisplay([&] {
                tile = categoryTile(name);
                return tile && Display::drawnRect(*tile);
            })) {
            ADD_FAILURE() << "the selector's tile is not drawn";
            return nullptr;
        }
        input->click(*tile);
        ErrorTextField* number = nullptr;
        if (waitForDisplay([&] {
                number = player.form()
                             ? driver.findAs<ErrorTextField>(AccessibilityIdentifiersConstant::cardNumberField)
                             : nullptr;
                return number && Display::drawnRect(*number);
            }))
            return number;
        ADD_FAILURE() << "the category's form did not open";
        return nullptr;
    }
    // On the payment-method selector, the first saved card's tile (tiles are tagged from 600) clicked
    // once it is drawn; its form's security code once that is drawn, or null (and a failure naming the
    // step that did not happen).
    TextField* chooseFirstSavedCard() {
        auto* selector = player.selector();
        auto* tile = selector ? dynamic_cast<Button*>(selector->view()->viewWithTag(600)) : nullptr;
        if (!tile) {
            ADD_FAILURE() << "the selector shows no saved card";
            return nullptr;
        }
        if (!settle([&] { return Display::drawnRect(*tile).has_value(); })) {
            ADD_FAILURE() << "the saved card's tile is not drawn";
            return nullptr;
        }
        input->click(*tile);
        TextField* code = nullptr;
        if (waitForDisplay([&] {
                code = player.form() ? driver.findAs<TextField>(AccessibilityIdentifiersConstant::cvvField) : nullptr;
                return code && Display::drawnRect(*code).has_value();
            }))
            return code;
        ADD_FAILURE() << "the saved card's form does not show its security code";
        return nullptr;
    }

    // What holds the keyboard's focus: the control drawn with the focus ring, else the editing field.
    View* keyboardFocus() const {
        if (View* control = Display::keyboardFocus(*window)) return control;
        return Responder::current();
    }
    // Tab (or Shift+Tab) pressed; what took the focus, or null (and a failure) when it did not move.
    View* tab(bool forward = true) {
        View* before = keyboardFocus();
        input->keys(forward ? "Tab" : "shift+Tab");
        View* after = nullptr;
        if (waitForDisplay([&] {
                after = keyboardFocus();
                return after != nullptr && after != before;
            }))
            return after;
        ADD_FAILURE() << (forward ? "Tab" : "Shift+Tab") << " did not move the focus";
        return nullptr;
    }
    // Tab pressed until `view` holds the focus; false (and a failure) when a round passed without it.
    bool tabTo(const View& view) {
        for (int i = 0; i < 40 && keyboardFocus() != &view; ++i)
            if (!tab()) return false;
        if (keyboardFocus() == &view) return true;
        ADD_FAILURE() << "Tab never reached " << view.className() << " " << view.accessibilityIdentifier();
        return false;
    }
    // The stops met by Tab from the one holding the focus (first) until the focus comes back to one
    // met already.
    std::vector<View*> tabRound() {
        std::vector<View*> round{keyboardFocus() ? keyboardFocus() : tab()};
        for (int i = 0; i < 40; ++i) {
            View* next = tab();
            if (!next || std::find(round.begin(), round.end(), next) != round.end()) break;
            round.push_back(next);
        }
        return round;
    }

    // The window resized by the window manager to `size`, and the form synchronised with it; a
    // failure says the size the window has instead.
    bool resizeWindow(const Size& size) {
        input->resize(int(size.width), int(size.height));
        if (waitForDisplay([&] { return window->frame().size == size; })) return true;
        ADD_FAILURE() << "the window is " << window->frame().width() << "x" << window->frame().height();
        return false;
    }

    std::optional<DisplayScope> display_;
    std::optional<XInput> input;
    TextField* cardNumber = nullptr;
    PaymentPlayer player{driver};
    std::filesystem::path themeDir;
};

// The card form at the window size and in the language of the test's parameter.
class SettingCardFormTest : public CardFormTest, public ::testing::WithParamInterface<LayoutSetting> {
protected:
    void beforeInitialize() override { useSetting(GetParam(), *window, *app->view(), *env); }
    // The window at the setting's size (the toolkit's window was made before the screen's size was
    // set).
    bool atTheSettingsSize() {
        const Size size{GetParam().width, GetParam().height};
        if (window->frame().size == size) return true;
        return resizeWindow(size);
    }
};

// The payment-method selector first, with saved cards: the first asks for its security code.
class SavedCardSelectorTest : public CardFormTest {
protected:
    std::string dna() const override { return "five-cards.json"; }
    bool startsOnTheSelector() const override { return true; }
};

// The shop's test mode on the card form alone (no saved card, no category): the card number by
// itself until it is accepted, the test-card icon beside it.
class TestModeCardFormTest : public CardFormTest {
protected:
    std::string dnaJson() const override {
        return testing::editedDna("five-cards.json", [](plat::Dict& dna) {
            dna.erase("tokens");
            dna.erase("categories");
            dna["mode"] = plat::Any(std::string("TEST"));
        });
    }
};

// A view as a failure names it: its class and accessibility identifier, or "nothing".
inline std::string nameOf(const View* v) { return v ? v->className() + " " + v->accessibilityIdentifier() : "nothing"; }

// A form with a list, the identity-document types (shown once a card number is accepted), and the
// save-card switch.
class ListCardFormTest : public CardFormTest {
protected:
    std::string dnaJson() const override {
        return testing::editedDna("five-cards.json", [](plat::Dict& dna) {
            dna.erase("tokens");
            dna.erase("categories");
            auto& fields = testing::dictAt(testing::dictAt(testing::dictAt(dna, "cards"), "DEFAULT"), "fields");
            testing::dictAt(fields, "identityDocumentType")["hidden"] = plat::Any(false);
        });
    }
};

}  // namespace cardform
}  // namespace vemo::test
