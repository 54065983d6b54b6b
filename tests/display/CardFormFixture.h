#pragma once
// The library's card form shown in a real window for the display tests: the payment started through
// the public entry points with a payment description (a fixture or its edited text), the window
// drawn once, real X input ready (XTest), and the steps a person takes on it (focus the card number,
// type and accept a test card, resize the window); with the pixel measures the tests read back from
// the window's frames. Main thread only.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/display/Display.h"
#include "platform/display/Screenshot.h"
#include "platform/foundation/Once.h"
#include "platform/ui/Color.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/PaymentPlayer.h"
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
        plat::resetAllStaticsForTests();
    }
    bool focusCardNumber() {
        input->click(*cardNumber);
        return settle([&] { return Responder::current() == cardNumber; });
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

    // The window resized by the window manager to `size`, and the form synchronised with it; a
    // failure says the size the window has instead.
    bool resizeWindow(const Size& size) {
        input->resize(int(size.width), int(size.height));
        if (settle([&] {
                Display::syncNow();
                return window->frame().size == size;
            }))
            return true;
        ADD_FAILURE() << "the window is " << window->frame().width() << "x" << window->frame().height();
        return false;
    }

    std::optional<DisplayScope> display_;
    std::optional<XInput> input;
    TextField* cardNumber = nullptr;
    PaymentPlayer player{driver};
    std::filesystem::path themeDir;
};

}  // namespace cardform
}  // namespace vemo::test
