/*
 * Exercises the choice of a language from the user's preferred list and the lookup of texts in
 * that language's string tables. The tests set the preferred languages or install a throw-away
 * bundle, then read table names, texts and installment labels. The first reads fix the tables, so
 * the setup has to come before a text is read; installing a bundle forgets what was fixed and
 * allows a fresh start within one test.
 */
#include "sdk/Util/LanguageUtil.h"

#include "tests/core/CoreFixture.h"
#include "tests/core/TempBundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vemo::LanguageUtil;

class LanguageUtilTest : public vemo::test::CoreFixture {};

TEST_F(LanguageUtilTest, LanguageTable) {
    struct Case {
        std::vector<std::string> preferred;
        std::string language;
    };
    // Only the first entry counts, so {"de", "fr"} gives "en" although French is on the list. The
    // part before the first "-" is compared without regard to case; "fr_FR" has no "-" and "-fr"
    // has nothing before it, so both fall to English.
    const std::vector<Case> cases = {
        {{"en-US"}, "en"},    {{"fr-CA"}, "fr"},    {{"es-419"}, "es"}, {{"de-DE"}, "en"}, {{"zh-Hans-CN"}, "en"},
        {{"pt"}, "en"},       {{"EN-GB"}, "en"},    {{"FR"}, "fr"},     {{"Es-MX"}, "es"}, {{"fr_FR"}, "en"},
        {{"fr", "en"}, "fr"}, {{"de", "fr"}, "en"}, {{}, "en"},         {{""}, "en"},      {{"-fr"}, "en"},
    };
    for (const auto& c : cases) {
        setLanguages(c.preferred);
        EXPECT_EQ(LanguageUtil::getLanguage(), c.language) << testing::PrintToString(c.preferred);
    }
}

TEST_F(LanguageUtilTest, TableNamesUseTheLowerCaseCode) {
    setLanguages({"EN-GB"});
    EXPECT_EQ(vemo::kGetLocalizable(), "en_Localizable");
    EXPECT_EQ(vemo::kErrorGetLocalizable(), "error_en_Localizable");
}

TEST_F(LanguageUtilTest, TextsFollowTheFirstLanguageAndAreFrozen) {
    setLanguages({"fr-CA", "en"});
    EXPECT_EQ(vemo::kGetLocalizable(), "fr_Localizable");
    EXPECT_EQ(vemo::kLangPayButton(), "Payer");
    EXPECT_EQ(LanguageUtil::getLocalizedStringForKey("kLangField_pan_Key"), "Numéro de carte");
    EXPECT_EQ(LanguageUtil::getLocalizedErrorStringForKey("kError_PSP_108"), "Le formulaire de paiement a expiré");

    // A later change of the preferred languages changes neither the tables nor the texts.
    setLanguages({"es-ES"});
    // The language itself is read live, unlike the tables, so the two can differ after a switch.
    EXPECT_EQ(LanguageUtil::getLanguage(), "es");
    EXPECT_EQ(vemo::kLangPayButton(), "Payer");
    // This text is first asked for after the switch and still comes from the table fixed earlier.
    EXPECT_EQ(vemo::kLangDone(), "OK");
    EXPECT_EQ(vemo::kErrorGetLocalizable(), "error_fr_Localizable");
}

TEST_F(LanguageUtilTest, MissingKeysGiveTheKey) {
    setLanguages({"es"});
    EXPECT_EQ(LanguageUtil::getLocalizedStringForKey("kLangValue_UNKNOWN_Key"), "kLangValue_UNKNOWN_Key");
    EXPECT_EQ(LanguageUtil::getLocalizedStringForKey(""), "");
    EXPECT_EQ(LanguageUtil::getLocalizedErrorStringForKey("kError_PSP_777"), "kError_PSP_777");
    // A missing installment key comes back without any attempt to put in the arguments.
    EXPECT_EQ(LanguageUtil::getLocalizedStringForInstallment("kLangNoSuchInstallmentKey", 3, "EUR", "33,34"),
              "kLangNoSuchInstallmentKey");
}

TEST_F(LanguageUtilTest, MissingTablesOrBundleGiveTheKey) {
    vemo::test::TempBundle bundle;  // no string tables at all
    bundle.install();
    EXPECT_EQ(vemo::kLangPayButton(), "kLangPayButtonKey");
    EXPECT_EQ(LanguageUtil::getLocalizedStringForKey("kLangField_pan_Key"), "kLangField_pan_Key");

    // No language is set here, so the test relies on the fixture's starting preference resolving
    // to English, the only tables written.
    vemo::test::TempBundle broken;
    broken.write("Strings/en_Localizable.json", "{ not json");
    // This file parses, but its value is a number, which counts as a missing text.
    broken.write("Strings/error_en_Localizable.json", R"({"kError_MOB_001": 5})");
    broken.install();
    EXPECT_EQ(vemo::kLangPayButton(), "kLangPayButtonKey");
    EXPECT_EQ(LanguageUtil::getLocalizedErrorStringForKey("kError_MOB_001"), "kError_MOB_001");
}

TEST_F(LanguageUtilTest, InstallmentArgumentsInOrder) {
    vemo::test::TempBundle bundle;
    // Argument 1 is the count, 2 the currency and 3 the amount. Numbered conversions pick by
    // position, so "%1$d x %3$@ %2$@" becomes "3 x 33.34 EUR"; unnumbered ones take the arguments
    // in turn.
    bundle.write("Strings/en_Localizable.json",
                 R"({"kAll":"%1$d x %3$@ %2$@","kCountOnly":"%d payments","kUnordered":"%@ / %@ / %@",)"
                 R"("kTooMany":"%d %@ %@ %@"})");
    bundle.install();
    EXPECT_EQ(LanguageUtil::getLocalizedStringForInstallment("kAll", 3, "EUR", "33.34"), "3 x 33.34 EUR");
    EXPECT_EQ(LanguageUtil::getLocalizedStringForInstallment("kUnordered", 3, "EUR", "33.34"), "3 / EUR / 33.34");
    EXPECT_EQ(LanguageUtil::getLocalizedStringForInstallment("kCountOnly", 6, "EUR", std::nullopt), "6 payments");
    // Without the amount only the count is given: the other conversions stay as written.
    EXPECT_EQ(LanguageUtil::getLocalizedStringForInstallment("kAll", 6, "EUR", std::nullopt), "6 x %3$@ %2$@");
    // There are three arguments for four conversions, so the last one stays as written.
    EXPECT_EQ(LanguageUtil::getLocalizedStringForInstallment("kTooMany", 2, "USD", "5.00"), "2 USD 5.00 %@");
}

TEST_F(LanguageUtilTest, ShippedInstallmentTexts) {
    setLanguages({"en"});
    EXPECT_EQ(LanguageUtil::getLocalizedStringForInstallment(
                  "kLangFieldInstallmentNumberOccurrences1MoreYesNoItemLabelKey", 3, "EUR", "33.34"),
              "3 payments of 33.34 EUR");
    // An empty amount, unlike an absent one, is still an argument; here it leaves no trace in the
    // text.
    EXPECT_EQ(LanguageUtil::getLocalizedStringForInstallment(
                  "kLangFieldInstallmentNumberOccurrences1MoreNo0ItemLabelKey", 12, "EUR", ""),
              "12 payments without interest");
}

}  // namespace
