/*
 * Shows the installments field in a window and checks its rows, the key it binds and the brand it
 * announces. The fixture builds a renderer from a map of entry texts, attaches its view and drains
 * pending work; choose then opens the drop-down and selects a row. Row 0 is the label row, so the
 * first entry is row 1. When the entries cannot be shown the view stays empty, the field counts as
 * valid and "1" is bound.
 */
#include "sdk/Engine/PaymentForm/Renderer/InstallmentsRenderer.h"
#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"
#include "tests/core/TempBundle.h"
#include "tests/renderers/RendererFixture.h"
#include "tests/support/DropDownZQTestAccess.h"
#include "tests/support/InstallmentsRendererTestAccess.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace vemo::rendertest {
namespace {

using Values = std::map<std::string, std::string>;

class InstallmentsRendererTest : public RendererTest {
protected:
    // The currency is set before getView, because the row texts are built with it and its absence
    // can hide the field. The window is made once and reused when a test shows several renderers
    // in turn.
    plat::Ref<InstallmentsRenderer> show(Values values, std::optional<bool> required = std::nullopt,
                                         std::optional<std::string> value = std::nullopt,
                                         std::optional<std::string> currency = std::string("EUR")) {
        auto field = makeField("installmentNumber", {std::make_shared<VemoNonEmptyRule>("empty")}, std::move(values),
                               std::move(value));
        field->isRequired = required;
        renderer = InstallmentsRenderer::make(field, binderFor(*field), 8);
        renderer->setCurrency(std::move(currency));
        renderer->connectEditing();
        if (!window) window = keyWindow();
        view = renderer->getView();
        window->addSubview(view);
        drain();
        return renderer;
    }
    // The recorder is cleared between opening and selecting, so posts caused by the opening do not
    // mix with those of the choice. Work is drained after each step before anything is compared.
    void choose(int row) {
        ASSERT_TRUE(driver.tap(*renderer->overlayButton()));
        drain();
        recorder->clear();
        ASSERT_TRUE(driver.selectRow(parts(*parts(*renderer).dropDown()).tableView(), {0, row}));
        drain();
    }
    std::vector<std::string> rows() const { return parts(*renderer).dropDown()->dataSource(); }
    // Keeps the posts that begin with "installment(", in order, so focus and validation posts do
    // not disturb the comparison.
    std::vector<std::string> installmentPosts() const {
        std::vector<std::string> out;
        for (auto& p : posts()) {
            if (p.rfind("installment(", 0) == 0) out.push_back(p);
        }
        return out;
    }

    plat::Ref<plat::ui::Window> window;
    plat::Ref<InstallmentsRenderer> renderer;
    plat::Ref<plat::ui::View> view;
};

// Each case gives the expected rows, or none for a hidden field. A whole-number amount is in the
// currency's smallest unit: 3334 reads 33.34 in EUR, but 1500 stays 1500 in JPY, which has no
// decimals. An amount that is no integer is shown as written. One bad entry hides the whole field,
// even when a good one stands before it.
TEST_F(InstallmentsRendererTest, EntriesTable) {
    struct Case {
        const char* name;
        Values values;
        std::optional<std::string> currency;
        std::vector<std::string> rows;  // after the label row
        const char* event;  // nullptr: none
    };
    const Case cases[] = {
        {"1 and 3", {{"3", "3:::"}, {"1", "1:::"}}, "EUR", {"1 payment", "3 payments"}, nullptr},
        {"9 before 10", {{"10", "10:::"}, {"9", "9:::"}}, "EUR", {"9 payments", "10 payments"}, nullptr},
        {"single payment", {{"-1", ":::"}}, "EUR", {"Single payment"}, nullptr},
        {"worked example", {{"3", "3:3334::"}}, "EUR", {"3 payments of 33.34 EUR"}, nullptr},
        {"variant flags",
         {{"2", "2:500:1:"}, {"4", "4::0:"}},
         "USD",
         {"2 payments of 5.00 USD with interest", "4 payments without interest"},
         nullptr},
        {"amount with a point", {{"2", "2:12.50::"}}, "EUR", {"2 payments of 12.50 EUR"}, nullptr},
        {"count 0: a key without a text shows the key",
         {{"5", "0:::"}},
         "EUR",
         {"kLangFieldInstallmentNumberOccurrencesNoNoItemLabelKey"},
         nullptr},
        {"label when the count is no integer", {{"7", "x:::Seven times"}}, "EUR", {"Seven times"}, nullptr},
        {"zero-decimal currency", {{"2", "2:1500::"}}, "JPY", {"2 payments of 1500 JPY"}, nullptr},
        // Hidden.
        {"two colons", {{"1", "1:::"}, {"3", "3::"}}, "EUR", {}, "Installment, an entry contains less than 3 colon"},
        {"no count and no label", {{"1", ":::"}}, "EUR", {}, nullptr},
        {"no entries", {}, "EUR", {}, nullptr},
        {"non-integer key", {{"one", "1:::"}}, "EUR", {}, "Installment, an entry key is not a decimal integer"},
        {"no currency for an amount",
         {{"-1", ":100::"}},
         std::nullopt,
         {},
         "Installment, no currency to format the amounts"},
        {"no currency for a counted entry",
         {{"2", "2:::"}},
         std::nullopt,
         {},
         "Installment, no currency to format the amounts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        payment = std::make_shared<Payment>();
        // Events pile up over the loop, so each case is judged by how many it adds.
        const size_t eventsBefore = eventsOf("<InstallmentsRenderer: ").size();
        show(c.values, std::nullopt, std::nullopt, c.currency);
        const bool shown = !c.rows.empty();
        EXPECT_EQ(parts(*renderer).isDisplayed(), shown);
        if (shown) {
            std::vector<std::string> expected{"Installments"};
            expected.insert(expected.end(), c.rows.begin(), c.rows.end());
            EXPECT_EQ(rows(), expected);
            EXPECT_FALSE(view->subviews().empty());
        } else {
            EXPECT_TRUE(view->subviews().empty());
            EXPECT_TRUE(view->constraints().empty());
            EXPECT_TRUE(renderer->isValid());
            // A hidden field still has to leave a usable value in the payment, here "1", whatever
            // keys the entries had.
            EXPECT_EQ(bound("installmentNumber"), "1");
        }
        const auto events = eventsOf("<InstallmentsRenderer: ");
        // This has to be an ASSERT: with the count confirmed, back() exists and is the event of
        // this case.
        ASSERT_EQ(events.size() - eventsBefore, c.event ? 1u : 0u);
        if (c.event) {
            EXPECT_EQ(events.back().message, c.event);
            EXPECT_EQ(events.back().level, 2);
        }
    }
}

// The post tells a missing brand from an empty one: "installment(-)" when the entry has no fourth
// colon, "installment()" when nothing follows it. The label row binds an empty string and names no
// brand.
TEST_F(InstallmentsRendererTest, ChosenKeysAndBrands) {
    struct Case {
        const char* name;
        Values values;
        int row;
        const char* bound;
        const char* notification;
    };
    const Case cases[] = {
        {"leading zero binds plain", {{"03", "3:::"}}, 1, "3", "installment(-)"},
        {"single payment", {{"-1", ":::"}, {"2", "2:::"}}, 1, "-1", "installment(-)"},
        {"brand with colons kept whole", {{"2", "2:100:0::VISA:DEBIT"}}, 1, "2", "installment(VISA:DEBIT)"},
        {"empty brand part", {{"2", "2:100:0::"}}, 1, "2", "installment()"},
        {"label row", {{"2", "2:::"}}, 0, "", "installment(-)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        payment = std::make_shared<Payment>();
        show(c.values);
        choose(c.row);
        EXPECT_EQ(bound("installmentNumber"), c.bound);
        EXPECT_EQ(installmentPosts(), (std::vector<std::string>{c.notification}));
    }
}

TEST_F(InstallmentsRendererTest, EqualRowTextsBindTheirOwnKeys) {
    // The counts "a" and "b" are no integers, so both rows fall back to the label "Plan". The
    // choice therefore has to be resolved by row index; a lookup by text would bind "2" for both.
    show({{"2", "a:::Plan"}, {"5", "b:::Plan"}});
    ASSERT_EQ(rows(), (std::vector<std::string>{"Installments", "Plan", "Plan"}));
    choose(1);
    EXPECT_EQ(bound("installmentNumber"), "2");
    choose(2);
    EXPECT_EQ(bound("installmentNumber"), "5");
    choose(1);
    EXPECT_EQ(bound("installmentNumber"), "2");
}

// A default value is selected at once, and so is the entry of a required field when it is the only
// one. With two entries and no default nothing is chosen, even if the field is required. A stored
// value that matches no row stays bound while the field shows nothing.
TEST_F(InstallmentsRendererTest, Preselection) {
    struct Case {
        const char* name;
        Values values;
        std::optional<bool> required;
        std::optional<std::string> defaultValue;
        std::optional<std::string> stored;
        const char* shown;
        const char* bound;
        // Counts the installment posts made while the field is set up: two where it selects a row
        // itself, one where it takes over a stored key.
        size_t notifications;
    };
    const Case cases[] = {
        {"default value", {{"1", "1:::"}, {"3", "3:::"}}, std::nullopt, "3", std::nullopt, "3 payments", "3", 2},
        {"required with one entry", {{"6", "6:::"}}, true, std::nullopt, std::nullopt, "6 payments", "6", 2},
        {"nothing", {{"1", "1:::"}, {"3", "3:::"}}, true, std::nullopt, std::nullopt, "", "<none>", 0},
        {"stored key", {{"1", "1:::"}, {"3", "3:::"}}, std::nullopt, std::nullopt, "1", "1 payment", "1", 1},
        {"stored value that is no row", {{"1", "1:::"}}, std::nullopt, std::nullopt, "x", "", "x", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        payment = std::make_shared<Payment>();
        if (c.stored) payment->paymentInfoDict["installmentNumber"] = *c.stored;
        // Cleared before show and not after it, because the posts of the preselection are the ones
        // being counted.
        recorder->clear();
        show(c.values, c.required, c.defaultValue);
        EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(), c.shown);
        EXPECT_EQ(bound("installmentNumber"), c.bound);
        EXPECT_EQ(installmentPosts().size(), c.notifications);
    }
}

TEST_F(InstallmentsRendererTest, CleanOnError) {
    // Hidden: the "1" stays bound.
    auto field = makeField("installmentNumber", {}, {{"1", "1::"}});
    field->clearOnError = true;
    auto hidden = InstallmentsRenderer::make(field, binderFor(*field), 8);
    hidden->setCurrency("EUR");
    hidden->getView();
    recorder->clear();
    hidden->cleanOnError();
    EXPECT_EQ(bound("installmentNumber"), "1");
    EXPECT_TRUE(posts().empty());

    // Shown: back to the label row, which names no brand.
    show({{"2", "2:::"}, {"3", "3::::VISA"}});
    // The mark is set after the view is shown, so it has to be read when cleanOnError runs and not
    // when the renderer is made.
    renderer->getField()->clearOnError = true;
    // Row 2 is key 3, whose fourth colon opens the brand VISA. A chosen brand is needed first, so
    // that the later "installment(-)" shows it being withdrawn.
    choose(2);
    EXPECT_EQ(installmentPosts(), (std::vector<std::string>{"installment(VISA)"}));
    recorder->clear();
    renderer->cleanOnError();
    EXPECT_EQ(bound("installmentNumber"), "");
    EXPECT_EQ(installmentPosts(), (std::vector<std::string>{"installment(-)"}));
    EXPECT_EQ(posts().back(), "validation(true)");
}

// An empty text is handled unlike a missing one: a key with no text is shown as the key itself, as
// in the count 0 case of EntriesTable, while an empty text hides the field and reports an event.
TEST_F(InstallmentsRendererTest, AnEmptyRowTextHidesTheField) {
    // The library's bundle with the text of one counted entry present but empty.
    const std::string key = "kLangFieldInstallmentNumberOccurrences1MoreNoNoItemLabelKey";
    vemo::test::TempBundle bundle;
    std::filesystem::copy(VEMO_BUNDLE_SOURCE_DIR, bundle.path(), std::filesystem::copy_options::recursive);
    nlohmann::json table;
    std::ifstream(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/Strings/en_Localizable.json") >> table;
    // Without this check a renamed key would go unnoticed, because the assignment below would
    // simply add it to the table.
    ASSERT_TRUE(table.contains(key));
    table[key] = "";
    bundle.write("Strings/en_Localizable.json", table.dump());
    bundle.install();
    ErrorTracker::initErrorTracker("69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5");

    // Only the row for 3 uses the emptied text, as a count of 1 has a key of its own. The field is
    // hidden all the same, so one unusable row is enough.
    show({{"1", "1:::"}, {"3", "3:::"}});
    EXPECT_FALSE(parts(*renderer).isDisplayed());
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_TRUE(renderer->isValid());
    EXPECT_EQ(bound("installmentNumber"), "1");
    const auto events = eventsOf("<InstallmentsRenderer: ");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, key + " doesn't exist in string resource");
    EXPECT_EQ(events[0].level, 2);
}

TEST_F(InstallmentsRendererTest, ViewTwiceKeepsOneSetOfRows) {
    show({{"1", "1:::"}, {"3", "3:::"}});
    // show has already asked for the view once. The second call must not add the entries to the
    // drop-down again.
    renderer->getView();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Installments", "1 payment", "3 payments"}));
}

TEST_F(InstallmentsRendererTest, FallbackKeyWithoutChoice) {
    show({{"1", "1:::"}});
    // A text that matches no row is not ignored: it still binds the fallback key.
    renderer->selectValue("not a row");
    EXPECT_EQ(bound("installmentNumber"), "1");  // no default value: "1"
}

// The key is put together from three parts. The count gives "1" for 1, "1More" above 1, "no" when
// absent and nothing for 0 or below. The amount gives "Yes" if it has text, else "No". The flag
// gives "0" or "1", "No" when absent and nothing for other numbers. So 3, "33.34" and 1 give
// Occurrences, 1More, Yes, 1.
TEST(InstallmentsKeyTest, ConstructKLangKey) {
    struct Case {
        std::optional<std::int64_t> count;
        std::optional<std::string> amount;
        std::optional<std::int64_t> flag;
        const char* key;
    };
    const Case cases[] = {
        {1, "", std::nullopt, "kLangFieldInstallmentNumberOccurrences1NoNoItemLabelKey"},
        {3, "33.34", 1, "kLangFieldInstallmentNumberOccurrences1MoreYes1ItemLabelKey"},
        {2, std::nullopt, 0, "kLangFieldInstallmentNumberOccurrences1MoreNo0ItemLabelKey"},
        {0, "1", 7, "kLangFieldInstallmentNumberOccurrencesYesItemLabelKey"},
        {-4, "", -1, "kLangFieldInstallmentNumberOccurrencesNoItemLabelKey"},
        {std::nullopt, "", std::nullopt, "kLangFieldInstallmentNumberOccurrencesnoNoNoItemLabelKey"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InstallmentsRenderer::constructKLangKey(c.count, c.amount, c.flag), c.key);
    }
}

}  // namespace
}  // namespace vemo::rendertest
