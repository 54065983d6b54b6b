// Typing into the card-number field: masking and caret, pastes of every kind, the maximum length,
// deletions and the end of editing at full length.
#include "tests/cardnumber/PanFixture.h"

#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/Notifications.h"

namespace vemo::test {
namespace {

class PanTyping : public PanFixture {};

// Each case types its starting digits, selects a range and makes one edit. Offsets count in the
// text as shown, separators included: 41235678 reads "4123 5678", so 4 is just before the space
// and 5 just behind it.
TEST_F(PanTyping, MaskAndCaretTable) {
    enum class Edit { type, paste, erase };
    struct Case {
        const char* name;
        std::string before;  // typed digit by digit first
        // A length of 0 is a bare caret; otherwise the range from location to location + length is
        // selected.
        size_t location, length;
        Edit edit;
        std::string input;
        std::string shown;
        std::optional<size_t> caret;  // none: not checked
        std::string bound;
    };
    // Typing 9 at offset 4 gives "4123 9567 8" with the caret at 6: one place for the digit and
    // one for the separator it crossed. A backspace at 5 removes the 3 in front of the space,
    // giving "4125 678". The pastes at 0 leave the caret at 1, however many digits came in.
    // Letters refuse a paste as a whole, whereas separators, emoji and non-ASCII digits are
    // dropped and the rest is used.
    const Case cases[] = {
        {"digit in the second place", "41235678", 2, 0, Edit::type, "9", "4192 3567 8", 3, "419235678"},
        {"digit before the separator", "41235678", 4, 0, Edit::type, "9", "4123 9567 8", 6, "412395678"},
        {"fifth digit", "4123", 4, 0, Edit::type, "5", "4123 5", 6, "41235"},
        {"fifth AMEX digit", "3782", 4, 0, Edit::type, "8", "3782 8", 6, "37828"},
        {"eleventh AMEX digit", "3782822463", 11, 0, Edit::type, "1", "3782 822463 1", 13, "37828224631"},
        {"16-digit paste", "", 0, 0, Edit::paste, "4111111111111111", "4111 1111 1111 1111", 1, "4111111111111111"},
        {"paste with dashes", "", 0, 0, Edit::paste, "4111-1111", "4111 1111", 1, "41111111"},
        {"deleting the selected separator", "41235678", 4, 1, Edit::erase, "", "41235678", std::nullopt, "41235678"},
        {"backspace behind the separator", "41235678", 5, 0, Edit::erase, "", "4125 678", 3, "4125678"},
        {"deleting a middle digit", "41235678", 6, 1, Edit::erase, "", "4123 578", std::nullopt, "4123578"},
        {"a letter refuses the paste", "4123", 4, 0, Edit::paste, "5a", "4123", std::nullopt, "4123"},
        {"non-Latin letters", "4123", 4, 0, Edit::paste, "\xd0\x96\xd0\x96", "4123", std::nullopt, "4123"},
        {"50 digits", "", 0, 0, Edit::paste, std::string(50, '4'), "", std::nullopt, "<none>"},
        {"non-ASCII digits are dropped", "4123", 4, 0, Edit::paste, "\xd9\xa4\xd9\xa1", "4123", std::nullopt, "4123"},
        {"an emoji is dropped", "4123", 4, 0, Edit::paste, "\xf0\x9f\x92\xb3", "4123", std::nullopt, "4123"},
        {"separators only", "4123", 4, 0, Edit::paste, " /.-", "4123", std::nullopt, "4123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        driver.type(text(), c.before);
        driver.select(text(), {{c.location}, {c.location + c.length}});
        switch (c.edit) {
        case Edit::type: driver.type(text(), c.input); break;
        case Edit::paste: driver.paste(text(), c.input); break;
        case Edit::erase: driver.backspace(text()); break;
        }
        EXPECT_EQ(shown(), c.shown);
        if (c.caret) {
            EXPECT_EQ(caret(), *c.caret);
        }
        EXPECT_EQ(bound(), c.bound);
    }
}

// A paste the number refuses (a letter in it, more digits than the brand's longest number) changes
// nothing and says why at once, with the field's own error; a refused key (a letter, a digit past a
// complete number) changes nothing, the field's looks included, as before.
TEST_F(PanTyping, ARefusedPasteShowsTheNumbersError) {
    struct Case {
        const char* name;
        std::string before;  // typed first
        bool paste;
        std::string input;
        bool error;
    };
    // The first paste holds no letter: it is refused for its 16 + 4 + 3 = 23 digits, more than the
    // maximum of 19. The next two are refused for their letters, although "Card:" is followed by a
    // complete number.
    const Case cases[] = {
        {"a number with its expiry and code", "", true, "5200 1200 0000 0011 12/30 123", true},
        {"a number after a word", "", true, "Card: 5200120000000011", true},
        {"a letter after digits", "4123", true, "5a", true},
        {"a typed letter", "4123", false, "a", false},
        {"a digit past a complete number", "6759120000000000018", false, "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        ASSERT_TRUE(text().becomeFirstResponder());
        driver.type(text(), c.before);
        const std::string before = shown();
        // The looks are compared with those just before the edit, not with a fixed state, because
        // typing the 19 digits of the last case has already ended editing and may have changed
        // them.
        const bool revealed = text().isErrorRevealed();
        const std::optional<std::string> error = text().errorText();
        if (c.paste)
            driver.paste(text(), c.input);
        else
            driver.type(text(), c.input);
        EXPECT_EQ(shown(), before);
        if (c.error) {
            EXPECT_TRUE(text().isErrorRevealed()) << "no error shown";
            EXPECT_EQ(text().errorText(), kLangInvalidCardError());
            // The field's general message has to agree with the one on screen, so a refused paste
            // sets both.
            EXPECT_EQ(renderer_->getErrorMessage(), kLangInvalidCardError());
        } else {
            EXPECT_EQ(text().isErrorRevealed(), revealed) << text().errorText().value_or("(no error)");
            EXPECT_EQ(text().errorText(), error);
        }
    }
}

TEST_F(PanTyping, NoDigitOfTheNumberReachesTheConsoleOrAnErrorEvent) {
    // Brand names the catalogue does not know are reported by name; the number never is.
    make(PanOptions().withCards({"VISA", "NOT_A_BRAND", "DEFAULT"}).withPriority({"NOT_A_BRAND"}));
    renderer_->setActiveDNAMode(PaymentMode::test);
    renderer_->forceBrands(Names{"ALSO_UNKNOWN", "VISA"});
    // The literal is split after the non-ASCII digit because a hex escape takes in every hex digit
    // that follows, and the zeros would become part of it. The x at the end makes the field refuse
    // this paste, so the refusal path is covered as well as the accepted paste below.
    driver.paste(text(),
                 "4970 1000-0000\xd9\xa4"
                 "0006x");
    driver.paste(text(), "4970100000000006");
    renderer_->textFieldDidEndEditing(text());
    // Five more digits on top of 16 make 21, which runs past the maximum of 19, so refused keys
    // are covered too.
    driver.type(text(), "12345");
    const std::string console = env->console().text();
    // The first four digits are searched for, so even a shortened or masked number that keeps its
    // beginning would be found.
    EXPECT_EQ(console.find("4970"), std::string::npos) << console;
    for (const auto& client : env->errorReporting().clients()) {
        for (const auto& event : client->events()) EXPECT_EQ(event.message.find("4970"), std::string::npos);
    }
}

TEST_F(PanTyping, TheMaximumRefusesTheNextDigitButTheEditCounts) {
    make();
    driver.type(text(), "675912000000000001");  // 18 digits of a 19-digit test number
    EXPECT_EQ(renderer_->getMode(), PANRenderer::EditMode::PAN);
    // One digit short of the maximum, nothing has asked for the next field yet, so the count of 1
    // after the next digit belongs to that digit alone.
    EXPECT_EQ(notes().count(NotificationName::DidNextFocusRequired), 0u);

    driver.type(text(), "8");  // the 19th: full length ends editing at once
    EXPECT_EQ(bound(), "6759120000000000018");
    EXPECT_EQ(renderer_->getMode(), PANRenderer::EditMode::FORM);
    EXPECT_EQ(notes().count(NotificationName::DidNextFocusRequired), 1u);
    EXPECT_EQ(delegate_->reports.back(), std::optional<std::string>("MAESTRO"));

    // Read after the 19th digit, so that the two refused keys can be told apart: a refused digit
    // still raises the count by one, a letter does not.
    const int counted = inside().characterCount();
    const std::string before = shown();
    driver.type(text(), "1");  // the 20th
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(bound(), "6759120000000000018");
    EXPECT_EQ(inside().characterCount(), counted + 1);
    driver.type(text(), "x");  // a letter is not counted
    EXPECT_EQ(inside().characterCount(), counted + 1);
}

TEST_F(PanTyping, WithoutMaximumTheMaskKeepsThirtyDigitsAndNeverValidates) {
    auto field = cardNumberField();
    // Removes index 1, the maximum in cardNumberField(), before make(), since the field takes its
    // own copies of the rules.
    field->validatorList.erase(field->validatorList.begin() + 1);  // no maximum
    make(PanOptions().withField(field));
    // With a maximum of 19, the 50-digit paste in the table is refused outright. Without one, the
    // first 30 of these 40 digits are kept, and as there is no full length to reach, editing does
    // not end by itself.
    driver.paste(text(), std::string(40, '4'));
    EXPECT_EQ(bound(), std::string(30, '4'));
    EXPECT_EQ(notes().count(NotificationName::DidNextFocusRequired), 0u);
}

TEST_F(PanTyping, ReplacingEverythingByNothingClearsTheBindingAndLetsTheFieldApplyIt) {
    make();
    driver.type(text(), "4111111111111111");
    driver.replaceAll(text(), "");
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(bound(), "");
    EXPECT_EQ(renderer_->activeCard(), Brand::kDefaultBrand);
    EXPECT_EQ(renderer_->getMode(), PANRenderer::EditMode::PAN);
}

TEST_F(PanTyping, CleaningAfterAFailedPaymentEmptiesTheNumberShownAndBound) {
    auto field = cardNumberField();
    // Set before make() so that the field is built with the mark; the second half uses the default
    // field, which does not have it.
    field->clearOnError = true;
    make(PanOptions().withField(field));
    driver.type(text(), "4111111111111111");
    renderer_->cleanOnError();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(bound(), "");
    // The brand has to go with the number, or the payment data would hold a brand without a card.
    EXPECT_EQ(bound("brand"), "");

    make();  // not marked: nothing changes
    driver.type(text(), "4111111111111111");
    renderer_->cleanOnError();
    EXPECT_EQ(shown(), "4111 1111 1111 1111");
}

}  // namespace
}  // namespace vemo::test
