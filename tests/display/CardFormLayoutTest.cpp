// The card form laid out by the solver at phone and tablet sizes, upright and on its side, in
// English, Spanish and French: no two visible sibling controls overlap, nothing visible lies
// outside the window (across, for what scrolls), and every one-line label's text, measured with the
// real fonts, fits its frame.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/ui/Button.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/DrawnLayout.h"
#include "tests/display/PassWait.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/PaymentPlayer.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::display::Display;

// A control a person reads or touches.
bool isControl(const View& v) {
    if (auto* label = dynamic_cast<const Label*>(&v)) return label->text() && !label->text()->empty();
    if (auto* image = dynamic_cast<const ImageView*>(&v)) return image->image() != nullptr;
    if (auto* button = dynamic_cast<const Button*>(&v))
        return (button->currentTitle() && !button->currentTitle()->empty()) || button->currentImage();
    return dynamic_cast<const TextField*>(&v) != nullptr;
}

class CardFormLayoutTest : public FlowFixture, public ::testing::WithParamInterface<LayoutSetting> {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        useSetting(GetParam(), *window, *app->view(), *env);
        display_.emplace();
        ASSERT_TRUE(display_->started());
        Vemo::initialize(kFlowPublicKey);
        process(answerFor(dnaJson()));
        ASSERT_NE(player.form(), nullptr);
        ASSERT_TRUE(settle([&] { return Display::framesDrawn(*window) > 0; }));
    }
    void TearDown() override {
        display_.reset();
        FlowFixture::TearDown();
    }
    // The payment description the form is made from.
    virtual std::string dnaJson() const { return readDnaFixture("cobadged.json"); }

    void check(View& view, bool scrolls, std::vector<std::string>& faults) {
        if (!visible(view)) return;
        const Rect r = placed(view);
        const Size w = window->frame().size;
        if (r.width() > 0 && r.height() > 0 && isControl(view)) {
            const bool across = r.minX() >= -0.5 && r.maxX() <= w.width + 0.5;
            const bool down = scrolls || (r.minY() >= -0.5 && r.maxY() <= w.height + 0.5);
            if (!across || !down) faults.push_back("outside the window: " + describe(view));
        }
        if (auto* label = dynamic_cast<Label*>(&view); label && isControl(view) && label->numberOfLines() == 1) {
            const Size text = textSize(*label, *label->text(), -1);
            if (text.width > r.width() + 1) {
                std::ostringstream out;
                out << "text " << text.width << " wide does not fit: " << describe(view);
                faults.push_back(out.str());
            }
        }
        std::vector<View*> controls;
        for (auto& sub : view.subviews())
            if (visible(*sub) && isControl(*sub)) controls.push_back(sub.get());
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                if (overlapArea(controls[i]->frame(), controls[j]->frame()) > 1)
                    faults.push_back("overlap: " + describe(*controls[i]) + " and " + describe(*controls[j]));
        const bool inner = scrolls || dynamic_cast<ScrollView*>(&view) != nullptr;
        for (auto& sub : view.subviews()) check(*sub, inner, faults);
    }

    std::optional<DisplayScope> display_;
    PaymentPlayer player{driver};
};

TEST_P(CardFormLayoutTest, NoOverlapsNothingOutsideEveryLabelFits) {
    std::vector<std::string> faults;
    check(*window, false, faults);
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << all;
}

// The expiry and the security code left empty show their errors, side by side on the first row
// under the number: each error is drawn under its field and clear of every other field and button
// (a long one, as in French at phone width, once wrapped onto the holder's field below).
// The same form with the holder's name on the row below the expiry and the security code.
class HolderFieldLayoutTest : public CardFormLayoutTest {
protected:
    static constexpr const char* kShopName = "Maison Exemple - Boutique en ligne de la rue des Lilas";
    static constexpr const char* kOrderReference = "ORDER-2026-12-14-0000451";
    std::string dnaJson() const override {
        auto dna = nlohmann::json::parse(readDnaFixture("cobadged.json"));
        dna["cards"]["DEFAULT"]["fields"]["cardHolderName"] = {
            {"hidden", false}, {"clearOnError", false}, {"sensitive", false}, {"required", false}, {"maxLength", 40}};
        // Longer than the header's line at phone width.
        dna["shopName"] = kShopName;
        dna["orderId"] = kOrderReference;
        return dna.dump();
    }
};

TEST_P(HolderFieldLayoutTest, ErrorsUnderTheFirstRowStayClearOfTheRowsBelow) {
    auto* number = driver.findAs<TextField>(vemo::AccessibilityIdentifiersConstant::cardNumberField);
    ASSERT_NE(number, nullptr);
    ASSERT_TRUE(driver.tapTextField(*number));
    driver.type(*number, "4111111111111111");
    window->endEditing(true);
    std::vector<ErrorTextField*> rowFields;
    for (const std::string id : {"expiryDate", vemo::AccessibilityIdentifiersConstant::cvvField}) {
        auto* field = driver.findAs<ErrorTextField>(id);
        ASSERT_NE(field, nullptr) << id;
        ASSERT_TRUE(driver.tapTextField(*field)) << id;
        window->endEditing(true);
        rowFields.push_back(field);
    }
    // Laid out and drawn by the display's own pass after the edits, as a window is when its host
    // gives the loop back.
    ASSERT_TRUE(afterDisplayPass());
    std::vector<View*> others;
    std::function<void(View&)> collect = [&](View& v) {
        if (!visible(v)) return;
        const bool field = dynamic_cast<TextField*>(&v) != nullptr;
        const bool button = dynamic_cast<Button*>(&v) != nullptr && isControl(v);  // not a bare touch area
        if ((field || button) && std::find(rowFields.begin(), rowFields.end(), &v) == rowFields.end()) {
            others.push_back(&v);
            // The field's name above it, floating once the field is filled.
            if (auto* kit = dynamic_cast<ErrorTextField*>(&v); kit && visible(kit->placeholderLabel()))
                others.push_back(&kit->placeholderLabel());
        }
        if (!field)
            for (auto& sub : v.subviews()) collect(*sub);
    };
    collect(*window);
    for (ErrorTextField* field : rowFields) {
        SCOPED_TRACE(field->accessibilityIdentifier());
        ASSERT_TRUE(field->isErrorRevealed()) << "the empty field shows its error";
        const auto error = Display::drawnRect(field->errorLabel());
        const auto box = Display::drawnRect(*field);
        ASSERT_TRUE(error && box);
        EXPECT_GE(error->minY(), box->maxY() - 1) << "under its field";
        const auto drawn = Display::drawnText(field->errorLabel());
        ASSERT_TRUE(drawn);
        EXPECT_TRUE(drawn->whole) << "the error shows only \"" << drawn->shown << "\" of \""
                                  << field->errorLabel().text().value_or("") << "\"";
        // Its lines break between words: only a word wider than the line may be broken.
        const std::string& shown = drawn->shown;
        for (size_t end = shown.find('\n'); end != std::string::npos; end = shown.find('\n', end + 1)) {
            if (end == 0 || end + 1 == shown.size() || shown[end - 1] == ' ' || shown[end + 1] == ' ') continue;
            const size_t from = shown.find_last_of(" \n", end - 1), to = shown.find_first_of(" \n", end + 1);
            std::string word =
                shown.substr(from == std::string::npos ? 0 : from + 1, (to == std::string::npos ? shown.size() : to) -
                                                                           (from == std::string::npos ? 0 : from + 1));
            word.erase(std::remove(word.begin(), word.end(), '\n'), word.end());
            EXPECT_GT(textWidth(field->errorLabel(), word), error->width())
                << "the line ends inside \"" << word << "\", which fits the line: \"" << shown << "\"";
        }
        const Rect inked = inkedText(field->errorLabel(), *error);
        for (View* other : others) {
            const auto rect = Display::drawnRect(*other);
            if (!rect || rect->width() <= 0 || rect->height() <= 0) continue;
            EXPECT_LE(overlapArea(inked, *rect), 1) << "the error's text " << show(inked) << " (its label at "
                                                    << show(*error) << ") runs over " << describe(*other);
        }
        // Its own name, floating above the field, is clear of it too.
        if (const auto name = Display::drawnRect(field->placeholderLabel())) {
            EXPECT_LE(overlapArea(inked, *name), 1)
                << "the error's text " << show(inked) << " runs over its own name " << show(*name);
        }
    }
}

// The header's shop name and order reference, too long for their line at phone width, show what
// tells them apart: the shop's name its start, the order reference its end.
TEST_P(HolderFieldLayoutTest, TheHeaderShowsTheShopNamesStartAndTheOrderReferencesEnd) {
    auto* shop = driver.findAs<Label>(vemo::AccessibilityIdentifiersConstant::shopNameField);
    auto* order = driver.findAs<Label>(vemo::AccessibilityIdentifiersConstant::orderIdField);
    ASSERT_TRUE(shop && order);
    const auto shopShown = Display::drawnText(*shop), orderShown = Display::drawnText(*order);
    ASSERT_TRUE(shopShown && orderShown);
    const std::string reference = kOrderReference;
    EXPECT_EQ(shopShown->shown.rfind("Maison Exemple", 0), 0u) << "the shop name shows \"" << shopShown->shown << "\"";
    const std::string end = reference.substr(reference.size() - 10);
    EXPECT_TRUE(orderShown->shown.size() >= end.size() &&
                orderShown->shown.compare(orderShown->shown.size() - end.size(), end.size(), end) == 0)
        << "the order reference shows \"" << orderShown->shown << "\"";
    EXPECT_NE(orderShown->shown.find(' '), std::string::npos)
        << "the word before the reference stays: \"" << orderShown->shown << "\"";
}

INSTANTIATE_TEST_SUITE_P(Sizes, CardFormLayoutTest,
                         ::testing::Values(LayoutSetting{375, 667, "en"}, LayoutSetting{667, 375, "en"},
                                           LayoutSetting{768, 1024, "en"}, LayoutSetting{1024, 768, "en"},
                                           LayoutSetting{375, 667, "es"}, LayoutSetting{667, 375, "es"},
                                           LayoutSetting{768, 1024, "es"}, LayoutSetting{1024, 768, "es"},
                                           LayoutSetting{375, 667, "fr"}, LayoutSetting{667, 375, "fr"},
                                           LayoutSetting{768, 1024, "fr"}, LayoutSetting{1024, 768, "fr"}),
                         settingName);

INSTANTIATE_TEST_SUITE_P(Phone, HolderFieldLayoutTest,
                         ::testing::Values(LayoutSetting{375, 667, "en"}, LayoutSetting{375, 667, "es"},
                                           LayoutSetting{375, 667, "fr"}, LayoutSetting{320, 568, "fr"},
                                           LayoutSetting{320, 568, "es"}),
                         settingName);

}  // namespace
}  // namespace vemo::test
