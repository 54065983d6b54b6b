/*
 * A keyboard for card expiry dates, with twelve month buttons and a table of years, is tested
 * against a fixed clock. Validating a value such as "03/2027" works crosswise: the month decides
 * whether this year's row can be picked, and the year decides which month buttons can. Taps and
 * row selections mark the choice and reach a recording delegate, while preset values mark without
 * reporting. Each test calls `start` first, because the keyboard and its delegate do not exist
 * before that.
 */
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "tests/renderers/RendererFixture.h"

namespace vemo::rendertest {
namespace {

using plat::ui::IndexPath;

// Seconds since 1970 at midnight UTC: 1810339200 is 20953 days of 86400 seconds.
constexpr plat::Date kMay15th2027 = 1810339200;
constexpr plat::Date kJanuary10th2027 = 1799539200;
constexpr plat::Date kDecember31st2026 = 1798675200;

// Months and years go into one list with a prefix, so the order between the two kinds of pick can
// be checked as well.
class RecordingKeyboardDelegate : public ExpiryDateKeyboardProtocol {
public:
    void didSelectMonth(const std::string& month) override { picks.push_back("month " + month); }
    void didSelectYear(const std::string& year) override { picks.push_back("year " + year); }
    std::vector<std::string> picks;
};

class ExpiryDateKeyboardTest : public RendererTest {
protected:
    // The clock is set before the keyboard is made, because the list of years is built then and
    // does not move afterwards. Calling this again replaces keyboard and delegate, which gives
    // each row of a table test a fresh state.
    void start(plat::Date date) {
        env->clock().set(date);
        // The device calendar is not the Gregorian one: the keyboard must not use it.
        env->locale().setCalendarIdentifier("japanese");
        keyboard = ExpiryDateKeyboard::make({0, 0, 0, 300});
        delegate = std::make_shared<RecordingKeyboardDelegate>();
        keyboard->setDelegate(delegate);
    }
    plat::ui::TableView& table() { return *keyboard->tbYears(); }
    plat::Ref<plat::ui::TableViewCell> row(int index) { return table().cellForRow({0, index}); }
    // The months (1-12) whose buttons are disabled.
    std::vector<int> disabledMonths() {
        // Button tags are 100 plus the month, so January is 101 and December 112.
        std::vector<int> out;
        for (int m = 1; m <= 12; ++m) {
            if (!keyboard->monthButton(100 + m)->isEnabled()) out.push_back(m);
        }
        return out;
    }
    bool rowEnabled(int index) { return row(index)->isUserInteractionEnabled(); }

    plat::Ref<ExpiryDateKeyboard> keyboard;
    std::shared_ptr<RecordingKeyboardDelegate> delegate;
};

TEST_F(ExpiryDateKeyboardTest, LayoutAndYears) {
    start(kMay15th2027);
    EXPECT_EQ(keyboard->className(), "ExpiryDateKeyboard");
    ASSERT_EQ(keyboard->subviews().size(), 1u);
    EXPECT_EQ(keyboard->subviews()[0]->frame().size.height, 300);
    EXPECT_EQ(keyboard->lbMonth()->text(), kLangMonth());
    EXPECT_EQ(keyboard->lbYear()->text(), kLangYear());
    EXPECT_EQ(table().numberOfSections(), 1);
    // This year and the thirty after it make 31 rows, 2027 to 2057.
    ASSERT_EQ(table().numberOfRows(0), 31);
    ASSERT_EQ(keyboard->yearsList().size(), 31u);
    EXPECT_EQ(keyboard->yearsList().front(), "2027");
    EXPECT_EQ(keyboard->yearsList().back(), "2057");
    EXPECT_EQ(row(0)->textLabel().text(), "2027");
    EXPECT_EQ(row(1)->accessibilityIdentifier(), "Expiration Date Year 2028");
    for (int m = 1; m <= 12; ++m) {
        auto* button = keyboard->monthButton(100 + m);
        ASSERT_TRUE(button) << m;
        // Titles have two digits, such as "05"; `stoi` drops the leading zero for the comparison
        // with the month number.
        EXPECT_EQ(button->title()->size(), 2u);
        EXPECT_EQ(std::stoi(*button->title()), m);
    }
}

TEST_F(ExpiryDateKeyboardTest, CurrentYearRowFollowsTheMonth) {
    struct Case {
        plat::Date today;
        const char* value;
        bool currentYearRowEnabled;
    };
    // The year in the value plays no part here. In May 2027, "03/2028" disables the 2027 row,
    // because March of this year is already over, while "05/2028" leaves it enabled since the
    // current month still counts. A month that is missing or not a number disables nothing, and in
    // January no month lies before the current one.
    const Case cases[] = {
        {kMay15th2027, "03/2028", false},
        {kMay15th2027, "03/2027", false},
        {kMay15th2027, "04/YYYY", false},
        {kMay15th2027, "05/2028", true},
        {kMay15th2027, "07/YYYY", true},
        {kMay15th2027, "MM/2028", true},
        {kMay15th2027, "xx/zz", true},
        // Missing parts count as the placeholders.
        {kMay15th2027, "03/", false},
        {kMay15th2027, "/2027", true},
        {kMay15th2027, "", true},
        {kJanuary10th2027, "01/2027", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        start(c.today);
        keyboard->validateKeyboardValues(c.value);
        EXPECT_EQ(rowEnabled(0), c.currentYearRowEnabled);
        EXPECT_TRUE(rowEnabled(1));  // only this year's row ever changes
        // The text colour has to follow the enabled state, so that a row that cannot be picked
        // also looks that way.
        EXPECT_EQ(row(0)->textLabel().textColor(), c.currentYearRowEnabled
                                                       ? ThemeResource::getColorForBackground()
                                                       : ThemeResource::getColorForDisableComponents());
        // The mask text changes nothing.
        keyboard->validateKeyboardValues(kLangExpiryDateMask());
        // The row keeps the state from the value before: the mask text neither enables it again
        // nor disables it.
        EXPECT_EQ(rowEnabled(0), c.currentYearRowEnabled);
    }
}

TEST_F(ExpiryDateKeyboardTest, MonthButtonsForThisYear) {
    struct Case {
        plat::Date today;
        const char* value;
        std::vector<int> disabled;
    };
    // Here the month plays no part. The year 2027 in May 2027 disables January to April, whereas a
    // later year or the placeholder "YYYY" leaves all twelve enabled. In January there is no
    // earlier month to disable.
    const Case cases[] = {
        {kMay15th2027, "MM/2027", {1, 2, 3, 4}},
        {kMay15th2027, "06/2028", {}},
        {kMay15th2027, "06/YYYY", {}},
        {kJanuary10th2027, "MM/2027", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        start(c.today);
        keyboard->validateKeyboardValues(c.value);
        EXPECT_EQ(disabledMonths(), c.disabled);
        // The first entry is the current year, so adding one below gives "01/2028" without writing
        // the year twice.
        const auto year = keyboard->yearsList()[0];
        if (!c.disabled.empty()) {
            // Month 1 is looked at because it is disabled in each case that disables anything.
            EXPECT_EQ(keyboard->monthButton(101)->titleColor(plat::ui::kStateDisabled),
                      ThemeResource::getColorForDisableComponents());
        }
        // The mask text changes nothing, whatever came before.
        keyboard->validateKeyboardValues(kLangExpiryDateMask());
        EXPECT_EQ(disabledMonths(), c.disabled);
        // Another year enables all twelve again.
        keyboard->validateKeyboardValues("01/" + std::to_string(std::stoi(year) + 1));
        EXPECT_TRUE(disabledMonths().empty());
        // December stands for the normal colour after the buttons are enabled again.
        EXPECT_EQ(keyboard->monthButton(112)->titleColor(), ThemeResource::getColorForBackground());
    }
}

TEST_F(ExpiryDateKeyboardTest, BuiltInDecemberKeptAcrossNewYear) {
    start(kDecember31st2026);
    ASSERT_EQ(keyboard->yearsList().front(), "2026");
    // 30 * 4 = 120 days after 10 January is 10 May 2027, so the year has changed while the
    // keyboard stayed open.
    env->clock().set(kJanuary10th2027 + 30 * 86400.0 * 4);  // May 2027
    keyboard->validateKeyboardValues("03/2028");
    EXPECT_EQ(keyboard->yearsList().front(), "2026");  // the list does not move
    EXPECT_TRUE(rowEnabled(0));
    // The current year is read anew at each validation and looked up in the old list. Treating row
    // 0 as this year would disable 2026 by mistake.
    EXPECT_FALSE(rowEnabled(1));  // 2027, this year now, second row
    keyboard->validateKeyboardValues("MM/2027");
    // The month buttons follow the new year too: 2027 is now the current one, and January to April
    // are over.
    EXPECT_EQ(disabledMonths(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ExpiryDateKeyboardTest, PicksAndMarks) {
    start(kMay15th2027);
    const auto primary = ThemeResource::getSdkPrimaryColor();
    // A second pick must clear the mark of the first, so that one month at most is marked; July is
    // picked only to be replaced by March.
    ASSERT_TRUE(driver.tap(*keyboard->monthButton(107)));
    ASSERT_TRUE(driver.tap(*keyboard->monthButton(103)));
    EXPECT_EQ(keyboard->monthButton(107)->backgroundColor(), plat::ui::Color::clear());
    EXPECT_EQ(keyboard->monthButton(103)->backgroundColor(), primary);
    EXPECT_EQ(keyboard->lastSelectedMonthTag(), 103);
    ASSERT_TRUE(driver.tap(*keyboard->monthButton(103)));  // again: stays marked, reported again

    ASSERT_TRUE(driver.selectRow(table(), {0, 1}));
    // Row 3 is 2027 + 3 = 2030, and the mark moves there from row 1, as it does for the months.
    ASSERT_TRUE(driver.selectRow(table(), {0, 3}));
    EXPECT_EQ(row(1)->backgroundColor(), plat::ui::Color::clear());
    EXPECT_EQ(row(3)->backgroundColor(), primary);
    EXPECT_EQ(keyboard->lastSelectedYear(), "2030");
    // The delegate gets the two-digit month text and the four-digit year, in the order of the
    // picks, including the repeated March.
    EXPECT_EQ(delegate->picks,
              (std::vector<std::string>{"month 07", "month 03", "month 03", "year 2028", "year 2030"}));

    // A disabled month or year row cannot be picked.
    keyboard->validateKeyboardValues("03/2027");
    // Emptied after validation, so anything recorded from here on would come from the two refused
    // picks.
    delegate->picks.clear();
    EXPECT_FALSE(driver.tap(*keyboard->monthButton(102)));
    EXPECT_FALSE(driver.selectRow(table(), {0, 0}));
    EXPECT_TRUE(delegate->picks.empty());

    // Without a delegate a pick still marks.
    keyboard->setDelegate({});
    ASSERT_TRUE(driver.tap(*keyboard->monthButton(112)));
    EXPECT_EQ(keyboard->lastSelectedMonthTag(), 112);
}

TEST_F(ExpiryDateKeyboardTest, PresetValues) {
    start(kMay15th2027);
    // Empty text, the placeholder, a month above 12 and plain letters are ignored. The tag stays
    // at -1, which means that no month is marked.
    for (const char* month : {"", "MM", "13", "x"}) {
        keyboard->configureKeyboardMonth(month);
        EXPECT_EQ(keyboard->lastSelectedMonthTag(), -1) << month;
    }
    keyboard->configureKeyboardMonth("05");
    EXPECT_EQ(keyboard->lastSelectedMonthTag(), 105);
    EXPECT_EQ(keyboard->monthButton(105)->backgroundColor(), ThemeResource::getSdkPrimaryColor());

    // 2029 is row 2 of a list starting at 2027. Setting the year does not repaint a cell already
    // on screen, so the colour appears once the table builds its cells again.
    keyboard->configureKeyboardYear("2029");
    EXPECT_EQ(row(2)->backgroundColor(), plat::ui::Color::clear());  // shown as marked once configured
    table().reloadData();
    EXPECT_EQ(row(2)->backgroundColor(), ThemeResource::getSdkPrimaryColor());
    EXPECT_EQ(table().indexPathForSelectedRow(), (IndexPath{0, 2}));
    // Presets come from the program and not from the user, so the delegate must not hear of them.
    EXPECT_TRUE(delegate->picks.empty());
}

TEST_F(ExpiryDateKeyboardTest, ReusedCellGetsItsRowStateAgain) {
    start(kMay15th2027);
    // Three visible rows are fewer than the 31 years, so scrolling has to reuse cells.
    table().setVisibleRows(0, 3);
    table().reloadData();
    keyboard->validateKeyboardValues("03/2028");
    EXPECT_FALSE(rowEnabled(0));
    // Scroll the disabled row away and back: the cells are reused for other rows and for it.
    table().setVisibleRows(10, 3);
    table().reloadData();
    // A cell that showed the disabled 2027 row may now show one of these years. The enabled state
    // must be set for each row whenever its cell is filled, or the old state would carry over.
    for (int r = 10; r < 13; ++r) EXPECT_TRUE(rowEnabled(r)) << r;
    table().setVisibleRows(0, 3);
    table().reloadData();
    // Coming back, row 0 is disabled again although its cell was used elsewhere, so the state is
    // kept by the keyboard and not by the cell.
    EXPECT_FALSE(rowEnabled(0));
    EXPECT_TRUE(rowEnabled(1));
    // June is not before May, so the new value lifts the restriction.
    keyboard->validateKeyboardValues("06/2028");
    EXPECT_TRUE(rowEnabled(0));
}

TEST_F(ExpiryDateKeyboardTest, SplitValue) {
    struct Case {
        const char* value;
        std::optional<std::string> month, year;
    };
    // The month is the text before the first slash and the year the next stretch that is not
    // empty, ending at a further slash. So "05//2027" gives 05 and 2027, and "05/20/27" gives 05
    // and 20. A leading slash leaves the month absent and does not move the year into its place.
    // Empty parts are absent rather than empty strings, and neither part is checked for being a
    // number.
    const Case cases[] = {
        {"05/2027", "05", "2027"},       {"MM/YYYY", "MM", "YYYY"},        {"05/", "05", std::nullopt},
        {"/2027", std::nullopt, "2027"}, {"", std::nullopt, std::nullopt}, {"/", std::nullopt, std::nullopt},
        {"0527", "0527", std::nullopt},  {"05//2027", "05", "2027"},       {"05/20/27", "05", "20"},
    };
    for (const auto& c : cases) {
        const auto parts = ExpiryDateKeyboard::splitValue(c.value);
        EXPECT_EQ(parts.month, c.month) << c.value;
        EXPECT_EQ(parts.year, c.year) << c.value;
    }
}

}  // namespace
}  // namespace vemo::rendertest
