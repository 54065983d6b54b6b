// Every field of the card form showing its error at once, reached by real input (a wrong value
// typed or nothing typed, and the field left), at several widths and in every language: each
// error's text is drawn below its own field, in the error colour, and above whatever follows it
// (the next field, its name, the next row's controls), never over them.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/ui/Button.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Switch.h"
#include "tests/display/CardFormFixture.h"
#include "tests/display/DrawnLayout.h"

namespace vemo::test {
namespace {

using namespace cardform;

class ErrorRowTest : public SettingCardFormTest {
protected:
    // The shop's card form with every text field it can show: the holder's name (required), the
    // holder's e-mail and the identity document's number below the card's own fields.
    std::string dnaJson() const override {
        return testing::editedDna("five-cards.json", [](plat::Dict& dna) {
            dna.erase("tokens");
            dna.erase("categories");
            auto& fields = testing::dictAt(testing::dictAt(testing::dictAt(dna, "cards"), "DEFAULT"), "fields");
            testing::dictAt(fields, "cardHolderName")["required"] = plat::Any(true);
            testing::dictAt(fields, "cardHolderMail")["hidden"] = plat::Any(false);
            testing::dictAt(fields, "identityDocumentNumber")["hidden"] = plat::Any(false);
        });
    }

    // Each error drawn in the frame: below its field, in the error colour, over nothing else.
    void checkErrors(const std::vector<ErrorTextField*>& fields) {
        for (auto* field : fields)
            EXPECT_TRUE(field->isErrorRevealed()) << field->accessibilityIdentifier() << " shows no error";
        const Pixels frame = nextFrame(*window);
        ASSERT_GT(frame.width, 0);

        // What a person reads or touches besides the errors.
        std::vector<View*> others;
        std::function<void(View&)> collect = [&](View& v) {
            if (!visible(v)) return;
            if (auto* kit = dynamic_cast<ErrorTextField*>(&v)) {
                others.push_back(kit);
                if (visible(kit->placeholderLabel())) others.push_back(&kit->placeholderLabel());
                return;
            }
            const bool control =
                dynamic_cast<TextField*>(&v) || dynamic_cast<Switch*>(&v) ||
                (dynamic_cast<ImageView*>(&v) && static_cast<ImageView&>(v).image()) ||
                (dynamic_cast<Button*>(&v) &&
                 (static_cast<Button&>(v).currentTitle() || static_cast<Button&>(v).currentImage())) ||
                (dynamic_cast<Label*>(&v) && static_cast<Label&>(v).text() && !static_cast<Label&>(v).text()->empty());
            if (control) others.push_back(&v);
            for (auto& sub : v.subviews()) collect(*sub);
        };
        collect(*window);

        for (ErrorTextField* field : fields) {
            SCOPED_TRACE(field->accessibilityIdentifier());
            Label& error = field->errorLabel();
            const auto label = Display::drawnRect(error);
            const auto box = Display::drawnRect(*field);
            ASSERT_TRUE(label && box);
            const Rect inked = inkedText(error, *label);
            EXPECT_GE(inked.minY(), box->maxY() - 1)
                << "the error " << show(inked) << " starts above its field's bottom";
            // The error's colour is drawn there.
            const Color red = field->errorColor().value_or(Color::black());
            int inkedPixels = 0;
            for (int y = int(inked.minY()); y < int(inked.maxY()) && y < frame.height; ++y)
                for (int x = int(inked.minX()); x < int(inked.maxX()) && x < frame.width; ++x)
                    if (distance(frame.at(x, y), red) < 0.2) ++inkedPixels;
            EXPECT_GT(inkedPixels, 10) << "no error text drawn at " << show(inked);
            for (View* other : others) {
                if (other == field) continue;
                const auto rect = Display::drawnRect(*other);
                if (!rect || rect->width() <= 0 || rect->height() <= 0) continue;
                EXPECT_LE(overlapArea(inked, *rect), 1) << "the error '" << error.text().value_or("") << "' drawn at "
                                                        << show(inked) << " runs over " << describe(*other);
            }
            // Nor over another field's error.
            for (ErrorTextField* next : fields) {
                if (next == field) continue;
                const auto rect = Display::drawnRect(next->errorLabel());
                if (!rect) continue;
                EXPECT_LE(overlapArea(inked, inkedText(next->errorLabel(), *rect)), 1)
                    << "the error at " << show(inked) << " runs over the error of " << next->accessibilityIdentifier();
            }
        }
    }

    // Clicks the field, types `typed` (nothing: the field left empty).
    void enter(ErrorTextField& field, const std::string& typed) {
        ASSERT_TRUE(clickShown(*input, field, *window)) << field.accessibilityIdentifier() << " is not shown";
        ASSERT_TRUE(settle([&] { return Responder::current() == &field; }))
            << field.accessibilityIdentifier() << " took no focus";
        input->type(typed);
        ASSERT_TRUE(settle([&] { return field.textOrEmpty().size() >= typed.size(); }))
            << field.accessibilityIdentifier() << " shows \"" << field.textOrEmpty() << "\"";
    }
};

TEST_P(ErrorRowTest, EachErrorIsDrawnBelowItsFieldAndAboveWhatFollows) {
    ASSERT_TRUE(atTheSettingsSize());
    ASSERT_TRUE(acceptCardNumber());
    // Wrong values typed in (or nothing), each field left for the next, the last one with Enter.
    struct Entry {
        const char* field;
        const char* typed;
    };
    const std::vector<Entry> entries = {
        {"expiryDate", ""},
        {AccessibilityIdentifiersConstant::cvvField, "1"},
        {"cardHolderMail", "jane@"},
        {"identityDocumentNumber", "12"},
    };
    std::vector<ErrorTextField*> fields;
    for (const Entry& entry : entries) {
        auto* field = driver.findAs<ErrorTextField>(entry.field);
        ASSERT_NE(field, nullptr) << "the form shows no " << entry.field;
        fields.push_back(field);
        enter(*field, entry.typed);
    }
    input->keys("Return");
    ASSERT_TRUE(settle([&] { return Responder::current() != fields.back(); })) << "the last field is still edited";
    {
        SCOPED_TRACE("the card's fields in error");
        checkErrors(fields);
    }
    // The number with its last digit taken back fails its check digit when left (the card's
    // other fields go with the brand).
    auto* number = dynamic_cast<ErrorTextField*>(cardNumber);
    ASSERT_NE(number, nullptr);
    enter(*number, "");
    input->keys("End");
    input->keys("BackSpace");
    ASSERT_TRUE(settle([&] { return cardNumber->textOrEmpty() == "4111 1111 1111 111"; }))
        << "the field shows \"" << cardNumber->textOrEmpty() << "\"";
    // Enter checks it: the number keeps the focus, to be put right, and shows its error.
    input->keys("Return");
    ASSERT_TRUE(settle([&] { return number->isErrorRevealed(); })) << "the number shows no error";
    SCOPED_TRACE("the card number in error");
    checkErrors({number});
}

// The form of a saved card: its security code, the only field a person fills there.
class SavedCardErrorRowTest : public ErrorRowTest {
protected:
    std::string dnaJson() const override {
        return testing::editedDna("five-cards.json", [](plat::Dict& dna) {
            dna.erase("categories");
            testing::dictAt(dna, "tokens")["forced"] = plat::Any(true);
        });
    }
};

TEST_P(SavedCardErrorRowTest, TheSecurityCodesErrorIsDrawnBelowItAndAboveWhatFollows) {
    ASSERT_TRUE(atTheSettingsSize());
    auto* code = driver.findAs<ErrorTextField>(AccessibilityIdentifiersConstant::cvvField);
    ASSERT_NE(code, nullptr) << "the saved card's form shows no security code";
    enter(*code, "1");
    input->keys("Return");
    ASSERT_TRUE(settle([&] { return Responder::current() != code; })) << "the security code is still edited";
    checkErrors({code});
}

INSTANTIATE_TEST_SUITE_P(Widths, ErrorRowTest,
                         ::testing::Values(LayoutSetting{320, 568, "en"}, LayoutSetting{320, 568, "es"},
                                           LayoutSetting{320, 568, "fr"}, LayoutSetting{375, 667, "en"},
                                           LayoutSetting{375, 667, "es"}, LayoutSetting{375, 667, "fr"},
                                           LayoutSetting{768, 1024, "fr"}),
                         settingName);

INSTANTIATE_TEST_SUITE_P(Widths, SavedCardErrorRowTest,
                         ::testing::Values(LayoutSetting{320, 568, "en"}, LayoutSetting{320, 568, "es"},
                                           LayoutSetting{320, 568, "fr"}, LayoutSetting{375, 667, "fr"},
                                           LayoutSetting{768, 1024, "fr"}),
                         settingName);

}  // namespace
}  // namespace vemo::test
