#pragma once
// The month-and-year panel that stands in for the system keyboard in the expiry-date field: twelve
// month buttons (tags 101-112, titles "01"-"12") and a list of 31 years, this year first. It reports
// each pick to its delegate and never writes the field itself; after every pick the renderer hands
// the new text back to `validateKeyboardValues`, which bars the choices that would make the date
// earlier than the current month:
//  - the row of this year is disabled while the picked month lies before the current month;
//  - the buttons of the months before the current one are disabled while this year is picked
//    (none in January); another year or no year enables all twelve.
// "This year" and "the current month" come from the Gregorian calendar at the injected clock's
// time, whatever calendar the device uses; the year list is fixed when the keyboard is built (a
// keyboard built in December keeps its list across New Year), the month is read at every
// validation. A reused year cell gets its row's enabled state again when it is configured.
// Marking: a picked month button and year row take the SDK primary colour as background.
// Texts split at "/" into a month part and a year part; a missing part counts as the mask's
// placeholder for it (see `splitValue`).
// Layout: the nib "ExpiryDateKeyboard" (outlets tbYears, lbYear, lbMonth, viewMonthsContainer; every
// month button's action "selectMonth"), its content pinned to the keyboard's edges; the table's
// data source and delegate are the keyboard.
// The class name "ExpiryDateKeyboard" lets the text-field code refuse every edit-menu action on a
// field that uses it as input view.
// Ownership: the renderer owns the keyboard; the keyboard holds its delegate and outlets weakly.
// Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vemo {

class ExpiryDateKeyboardProtocol {
public:
    virtual ~ExpiryDateKeyboardProtocol() = default;
    // The title of the pressed month button ("01"-"12").
    virtual void didSelectMonth(const std::string& month) = 0;
    // The picked row's year (four digits).
    virtual void didSelectYear(const std::string& year) = 0;
};

class ExpiryDateKeyboard : public plat::ui::View,
                           public plat::ui::TableViewDataSource,
                           public plat::ui::TableViewDelegate {
public:
    static constexpr int kSupportedYearsCount = 30;
    static constexpr const char* kContentXibName = "ExpiryDateKeyboard";
    static constexpr const char* kYearCellIdentifier = "Cell";

    // A screen shorter than this gives the keyboard a system keyboard's height there.
    static constexpr double kShortScreenHeight = 600;
    static constexpr double kShortScreenKeyboardHeight = 216;

    // Builds the keyboard and loads its nib (the renderer uses width 0, height 300; a screen
    // shorter than kShortScreenHeight gives it kShortScreenKeyboardHeight at most).
    static plat::Ref<ExpiryDateKeyboard> make(plat::ui::Rect frame);
    // Use `make`.
    explicit ExpiryDateKeyboard(plat::ui::Rect frame);
    std::string className() const override { return "ExpiryDateKeyboard"; }

    // A value split at "/": the month part before it, the year part after it; a part that is
    // missing or empty is absent ("05/" has no year, "/2027" no month, "" neither).
    struct Parts {
        std::optional<std::string> month;
        std::optional<std::string> year;
    };
    static Parts splitValue(const std::string& value);

    // Told of each pick (weak).
    void setDelegate(plat::Weak<ExpiryDateKeyboardProtocol> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::string>& yearsList() const { return yearsList_; }
    // The marked month button's tag (-1: none) and the marked year ("": none).
    int lastSelectedMonthTag() const { return lastSelectedMonthTag_; }
    const std::string& lastSelectedYear() const { return lastSelectedYear_; }

    // The action of every month button.
    virtual void selectMonth(plat::ui::Button& sender);
    // Enables and disables the choices for the field's text (the mask text changes nothing).
    virtual void validateKeyboardValues(const std::string& value);
    // Marks the month of a preset value (nothing for an empty month or the mask's placeholder).
    virtual void configureKeyboardMonth(const std::string& month);
    // Remembers the year of a preset value; its row shows marked when next configured.
    virtual void configureKeyboardYear(const std::string& year);
    // Marks exactly this month and year, as picks of them would (an empty one: none marked); for
    // a value typed on a computer's keyboard.
    void markValue(const std::string& month, const std::string& year);

    // --- the year table -----------------------------------------------------------------------
    int numberOfSections(plat::ui::TableView&) override { return 1; }
    int numberOfRows(plat::ui::TableView&, int section) override;
    plat::Ref<plat::ui::TableViewCell> cellForRow(plat::ui::TableView& table, plat::ui::IndexPath indexPath) override;
    void didSelectRow(plat::ui::TableView& table, plat::ui::IndexPath indexPath) override;
    void didDeselectRow(plat::ui::TableView& table, plat::ui::IndexPath indexPath) override;

    plat::ui::TableView* tbYears() const { return tbYears_.lock().get(); }
    plat::ui::Label* lbYear() const { return lbYear_.lock().get(); }
    plat::ui::Label* lbMonth() const { return lbMonth_.lock().get(); }
    plat::ui::StackView* viewMonthsContainer() const { return viewMonthsContainer_.lock().get(); }
    // The month button of that tag inside the months container, or null.
    plat::ui::Button* monthButton(int tag) const;

private:
    friend struct ExpiryDateKeyboardNibs;  // assigns the outlets and binds the month buttons

    static std::vector<std::string> getAvailableYearsList();
    void initializeSubviews();
    void enableMonthBtn(plat::ui::Button& button);
    void disableMonthBtn(plat::ui::Button& button);
    // Sets the touch setting and text colour of `year`'s row (remembered for later configurations).
    void changeYearInteractionCapacity(const std::string& year, bool enabled);
    void applyYearRowState(plat::ui::TableViewCell& cell, bool enabled);

    plat::Weak<ExpiryDateKeyboardProtocol> delegate_;
    int lastSelectedMonthTag_ = -1;
    std::string lastSelectedYear_;
    plat::Weak<plat::ui::TableView> tbYears_;
    plat::Weak<plat::ui::Label> lbYear_;
    plat::Weak<plat::ui::Label> lbMonth_;
    plat::Weak<plat::ui::StackView> viewMonthsContainer_;
    std::vector<std::string> yearsList_;
    std::map<std::string, bool> yearRowEnabled_;
};

}  // namespace vemo
