/*
 * Builds the month-and-year panel and keeps its marks and its disabled choices in step with the
 * field. A tap is recorded in `lastSelectedMonthTag_` or `lastSelectedYear_`, coloured, and then
 * reported to the delegate; `validateKeyboardValues` takes the resulting text and decides which
 * choices stay enabled. Year cells are reused, so their state is kept in `lastSelectedYear_` and
 * `yearRowEnabled_` and applied again in `cellForRow`, while the month buttons carry their own.
 * Outlets are weak and are locked at each use; a null one is skipped.
 */
#include "sdk/View/ExpiryDateKeyboard.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberParse.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/LibraryNibs.h"

#include <algorithm>

namespace vemo {

namespace {

using namespace plat::ui;

// A month button's tag is 100 plus its month, so May is 105; the marking and validation code below
// computes tags this way.
constexpr int kFirstMonthTag = 101;
constexpr int kLastMonthTag = 112;

struct YearMonth {
    int year;
    int month;
};

// Year and month come from one clock reading, so the pair stays consistent even when midnight on
// New Year's Eve passes during the call.
YearMonth today() {
    const auto calendar = plat::Calendar::gregorian();
    const plat::Date now = plat::now();
    return {calendar.year(now), calendar.month(now)};
}

// The placeholder parts of the mask ("MM" and "YYYY" in "MM/YYYY").
ExpiryDateKeyboard::Parts maskParts() { return ExpiryDateKeyboard::splitValue(kLangExpiryDateMask()); }

}  // namespace

// Text without a "/" is all month: "05" gives month "05" and no year.
ExpiryDateKeyboard::Parts ExpiryDateKeyboard::splitValue(const std::string& value) {
    const auto slash = value.find('/');
    Parts parts;
    if (slash == std::string::npos) {
        if (!value.empty()) parts.month = value;
        return parts;
    }
    // The pieces on either side of the first "/", further empty pieces dropped ("05//2027").
    const std::string month = value.substr(0, slash);
    const auto rest = plat::split(value.substr(slash + 1), "/", true);
    if (!month.empty()) parts.month = month;
    if (!rest.empty()) parts.year = rest.front();
    return parts;
}

plat::Ref<ExpiryDateKeyboard> ExpiryDateKeyboard::make(Rect frame) {
    // On a short screen (a small phone) it is as high as a system keyboard there, so that the field
    // being edited and the one above it still show over it.
    if (Screen::main().bounds().height() < kShortScreenHeight)
        frame.size.height = std::min(frame.size.height, kShortScreenKeyboardHeight);
    // Two steps, because `initializeSubviews` calls `shared_from_this`, which needs a shared owner
    // and so cannot run inside the constructor.
    auto keyboard = std::make_shared<ExpiryDateKeyboard>(frame);
    keyboard->initializeSubviews();
    return keyboard;
}

ExpiryDateKeyboard::ExpiryDateKeyboard(Rect frame) : View(frame), yearsList_(getAvailableYearsList()) {}

// Both ends of the loop are included: starting in 2025 it gives "2025" to "2055", 31 entries.
std::vector<std::string> ExpiryDateKeyboard::getAvailableYearsList() {
    const int year = today().year;
    std::vector<std::string> years;
    for (int offset = 0; offset <= kSupportedYearsCount; ++offset) years.push_back(std::to_string(year + offset));
    return years;
}

void ExpiryDateKeyboard::initializeSubviews() {
    const auto objects = loadLibraryNib(kContentXibName, this);
    if (!objects.empty()) {
        if (auto content = std::dynamic_pointer_cast<View>(objects.front())) {
            addSubview(content);
            content->setFrame(bounds());
            // The keyboard takes the width of the screen it is shown on: the content follows it.
            addUniversalConstraints(*this, {content});
        }
    }
    auto self = std::static_pointer_cast<ExpiryDateKeyboard>(shared_from_this());
    if (auto table = tbYears_.lock()) {
        table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    }
    auto year = lbYear_.lock();
    auto month = lbMonth_.lock();
    if (year) year->setText(kLangYear());
    if (month) month->setText(kLangMonth());
    // Only the typeface changes; each label keeps the point size it already had.
    if (const auto fontName = ThemeResource::getPreferredFontName()) {
        for (const auto& label : {year, month}) {
            if (label) label->setFont(Font::named(*fontName, label->effectiveFont().pointSize));
        }
    }
    if (auto table = tbYears_.lock()) table->reloadData();
}

Button* ExpiryDateKeyboard::monthButton(int tag) const {
    auto container = viewMonthsContainer_.lock();
    if (!container) return nullptr;
    return dynamic_cast<Button*>(container->viewWithTag(tag));
}

// --- the year table ---------------------------------------------------------------------------------

int ExpiryDateKeyboard::numberOfRows(TableView&, int) { return static_cast<int>(yearsList_.size()); }

// A reused cell may still show another year's colour and enabled state, so everything that varies
// by row is set again here.
plat::Ref<TableViewCell> ExpiryDateKeyboard::cellForRow(TableView& table, IndexPath indexPath) {
    auto cell = table.dequeueReusableCell(kYearCellIdentifier);
    if (!cell) cell = std::make_shared<TableViewCell>(CellStyle::default_, kYearCellIdentifier);
    // A negative row becomes a huge `size_t`, so this one comparison catches both ends; such a row
    // gets an empty text.
    const size_t row = static_cast<size_t>(indexPath.row);
    const std::string year = row < yearsList_.size() ? yearsList_[row] : std::string();
    auto& label = cell->textLabel();
    label.setText(year);
    cell->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::expiryYearRowId(year));
    label.setTextAlignment(TextAlignment::center);
    setFontSize(label, 15);
    cell->setBackgroundColor(Color::clear());
    cell->setSelectionStyle(CellSelectionStyle::none);
    // A year that was never validated has no entry and counts as enabled.
    const auto state = yearRowEnabled_.find(year);
    applyYearRowState(*cell, state == yearRowEnabled_.end() || state->second);
    // The row is selected in the table as well as coloured, because `markValue` finds the old row
    // through the table's selection. The empty check matters since "" means no marked year.
    if (!year.empty() && year == lastSelectedYear_) {
        cell->setBackgroundColor(ThemeResource::getSdkPrimaryColor());
        table.selectRow(indexPath, true, ScrollPosition::none);
    }
    return cell;
}

void ExpiryDateKeyboard::didSelectRow(TableView& table, IndexPath indexPath) {
    if (auto cell = table.cellForRow(indexPath)) cell->setBackgroundColor(ThemeResource::getSdkPrimaryColor());
    const size_t row = static_cast<size_t>(indexPath.row);
    if (row >= yearsList_.size()) return;
    // The year is stored before the listener runs, so a listener that calls back into the keyboard
    // sees the new pick.
    lastSelectedYear_ = yearsList_[row];
    if (auto listener = delegate_.lock()) listener->didSelectYear(lastSelectedYear_);
}

void ExpiryDateKeyboard::didDeselectRow(TableView& table, IndexPath indexPath) {
    if (auto cell = table.cellForRow(indexPath)) cell->setBackgroundColor(Color::clear());
}

// --- picks and validation ---------------------------------------------------------------------------

void ExpiryDateKeyboard::selectMonth(Button& sender) {
    // The old mark is cleared before the new one is set; in the reverse order, pressing the marked
    // button again would leave it unmarked.
    if (lastSelectedMonthTag_ != -1) {
        if (auto* previous = monthButton(lastSelectedMonthTag_)) previous->setBackgroundColor(Color::clear());
    }
    sender.setBackgroundColor(ThemeResource::getSdkPrimaryColor());
    lastSelectedMonthTag_ = sender.tag();
    if (auto listener = delegate_.lock()) listener->didSelectMonth(sender.titleLabel().text().value_or(""));
}

// Adds a mark without removing an earlier one; `markValue` does that first.
void ExpiryDateKeyboard::configureKeyboardMonth(const std::string& month) {
    const auto placeholder = maskParts().month;
    if (month.empty() || month == placeholder) return;
    const auto number = plat::parseInt(month);
    // Month 5 gives tag 105. Non-numeric text gives 99 and month 13 gives 113, both refused by the
    // range check, which runs before the value is narrowed to `int`.
    const std::int64_t tag = 100 + (number ? *number : -1);
    if (tag < kFirstMonthTag || tag > kLastMonthTag) return;
    if (auto* button = monthButton(static_cast<int>(tag))) {
        button->setBackgroundColor(ThemeResource::getSdkPrimaryColor());
        lastSelectedMonthTag_ = button->tag();
    }
}

void ExpiryDateKeyboard::configureKeyboardYear(const std::string& year) { lastSelectedYear_ = year; }

// Does not notify the delegate, so marking a typed value is not reported as a pick.
void ExpiryDateKeyboard::markValue(const std::string& month, const std::string& year) {
    if (auto* previous = lastSelectedMonthTag_ != -1 ? monthButton(lastSelectedMonthTag_) : nullptr)
        previous->setBackgroundColor(Color::clear());
    lastSelectedMonthTag_ = -1;
    configureKeyboardMonth(month);
    if (year == lastSelectedYear_) return;
    auto table = tbYears_.lock();
    if (auto selected = table ? table->indexPathForSelectedRow() : std::nullopt) {
        table->deselectRow(*selected, false);
        if (auto cell = table->cellForRow(*selected)) cell->setBackgroundColor(Color::clear());
    }
    // Stored before the list lookup, so an empty or unlisted year still replaces the old one and
    // leaves no row marked.
    lastSelectedYear_ = year;
    const auto found = std::find(yearsList_.begin(), yearsList_.end(), year);
    if (!table || found == yearsList_.end()) return;
    const IndexPath row{0, static_cast<int>(found - yearsList_.begin())};
    table->selectRow(row, false, ScrollPosition::none);
    // If the table has no cell for this row now, `cellForRow` colours it from `lastSelectedYear_`
    // when it is configured.
    if (auto cell = table->cellForRow(row)) cell->setBackgroundColor(ThemeResource::getSdkPrimaryColor());
}

void ExpiryDateKeyboard::validateKeyboardValues(const std::string& value) {
    const YearMonth now = today();
    if (value == kLangExpiryDateMask()) return;
    const Parts parts = splitValue(value);
    // A missing or non-numeric part counts as the placeholder: month 13, year 0.
    const auto monthNumber = parts.month ? plat::parseInt(*parts.month) : std::nullopt;
    const auto yearNumber = parts.year ? plat::parseInt(*parts.year) : std::nullopt;
    const std::int64_t month = monthNumber.value_or(13);
    const std::int64_t year = yearNumber.value_or(0);
    const std::string thisYear = std::to_string(now.year);
    // In June 2025, "03/2027" disables the 2025 row because 3 < 6, and enables all twelve months.
    // With "/2025" the month counts as 13, so the row stays enabled while the buttons for January
    // to May are disabled.
    changeYearInteractionCapacity(thisYear, month >= now.month);
    if (year == now.year) {
        for (int m = now.month - 1; m >= 1; --m) {
            if (auto* button = monthButton(100 + m)) disableMonthBtn(*button);
        }
    } else {
        for (int tag = kLastMonthTag; tag >= kFirstMonthTag; --tag) {
            if (auto* button = monthButton(tag)) enableMonthBtn(*button);
        }
    }
}

// The state is recorded even when the table or cell is absent, so that `cellForRow` can apply it
// later; a year outside the list is ignored.
void ExpiryDateKeyboard::changeYearInteractionCapacity(const std::string& year, bool enabled) {
    const auto found = std::find(yearsList_.begin(), yearsList_.end(), year);
    if (found == yearsList_.end()) return;
    yearRowEnabled_[year] = enabled;
    auto table = tbYears_.lock();
    if (!table) return;
    const int row = static_cast<int>(found - yearsList_.begin());
    if (auto cell = table->cellForRow({0, row})) applyYearRowState(*cell, enabled);
}

void ExpiryDateKeyboard::applyYearRowState(TableViewCell& cell, bool enabled) {
    cell.setUserInteractionEnabled(enabled);
    cell.textLabel().setTextColor(enabled ? ThemeResource::getColorForBackground()
                                          : ThemeResource::getColorForDisableComponents());
}

void ExpiryDateKeyboard::enableMonthBtn(Button& button) {
    button.setEnabled(true);
    button.setTitleColor(ThemeResource::getColorForBackground(), kStateNormal);
}

// Leaves the background and `lastSelectedMonthTag_` alone, so a marked button keeps its mark while
// disabled.
void ExpiryDateKeyboard::disableMonthBtn(Button& button) {
    button.setEnabled(false);
    button.setTitleColor(ThemeResource::getColorForDisableComponents(), kStateDisabled);
}

}  // namespace vemo
