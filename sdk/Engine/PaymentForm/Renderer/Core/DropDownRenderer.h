#pragma once
// The text-field renderer of fields picked from a list (base of the list and installments
// renderers). The text field shows the chosen row's text and never brings up a keyboard or the
// Close/Done bar; a transparent overlay button (tag `kDropDownTag`, which the form screen "taps"
// to open the list when it moves the focus here) and an arrow button open the anchored drop-down
// list. Rows:
//  - a field that is not required gets its label as first row, drawn in the disabled colour;
//    choosing it empties the field and binds "";
//  - subclasses append value rows with `appendRow(text, value)`; `dataSource()` maps each row text
//    to its value (a later equal text replaces the earlier value there), while the chosen row is
//    resolved by its index, so two rows with equal texts bind their own values.
// Choosing a row: auto-focus back on, the text shown and bound through the text-field change
// operation, the error shown or hidden, one next-focus request (and a second one when the field's
// resignation ends its editing again), then the row's value bound. Dismissing the list re-applies
// the current text (or the label) without moving the focus; the cancel flag stays true until a
// row is chosen, so no other end of editing moves the focus either.
// Nothing else edits the text: pastes and hardware-keyboard input are refused.
// A read-only field, and a required field with exactly one value (shown greyed, shrinking to fit
// down to 10 points), never open. `cleanOnError` (field marked clearOnError) re-applies the row of
// the field's default value, or the label, then asks the form to revalidate.
// Building one sets the class-wide list look (white rows 45 high); this list's shadow is 0.1.
// Ownership: the renderer owns its list; the list's callbacks and the buttons' actions hold the
// renderer weakly. Main thread only.

#include "platform/ui/Button.h"
#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"
#include "sdk/View/DropDown/src/DropDownZQ.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vemo {

class DropDownRenderer : public TextFieldRenderer {
public:
    static constexpr int kDropDownTag = 333;

    // Use a subclass's `make`.
    DropDownRenderer(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag);
    std::string className() const override { return "DropDownRenderer"; }

    // The text-field container with the overlay and arrow buttons and the list's callbacks.
    plat::Ref<plat::ui::View> getView() override;
    void cleanOnError() override;
    bool textFieldShouldBeginEditing(plat::ui::TextField& textField) override;
    // The focus also opens the list (the overlay button's action); a field that does not take the
    // focus (a person moving it elsewhere with the keyboard) keeps its list closed.
    bool takeFocus() override;
    void textFieldDidEndEditing(plat::ui::TextField& textField) override;
    // Only a choice changes the field: it goes through the text-field change operation; any other
    // edit (a paste, a hardware keyboard) is refused and changes nothing.
    bool shouldChangeCharacters(plat::ui::TextField& textField, plat::ui::Utf16Range range,
                                const std::string& replacement) override;

    // Applies a row by its text (or the label): shows it, runs the editing path, binds its value.
    virtual void selectValue(const std::string& value);
    // Opens the list while the text field is enabled.
    virtual void buttonAction();
    // The value to bind for the current choice: the chosen row's, else the value of the chosen
    // text, else the field's default value, else "".
    virtual std::string getSelectedItem();

    // Applies the row at `index` of the list (as a choice in the list does).
    void selectRow(size_t index);

    // The buttons of the last view built (null before `getView`).
    plat::ui::Button* overlayButton() const { return overlayButton_.lock().get(); }
    plat::ui::Button* arrowButton() const { return arrowButton_.lock().get(); }

protected:
    // The text of the row applied last ("" for the label row); none before any choice.
    const std::optional<std::string>& selectedDropDownItem() const { return selectedDropDownItem_; }
    // Row text -> value bound for it.
    const std::map<std::string, std::string>& dataSource() const { return dataSource_; }
    // Appends a value row.
    void appendRow(const std::string& text, const std::string& value);
    // Forgets the value rows (the label row stays).
    void removeValueRows();
    // The value of the chosen row, when a row (not the label) was chosen by index and still shows.
    std::optional<std::string> chosenRowValue() const;
    // The row texts with their values (none for the label row), in list order.
    struct Row {
        std::string text;
        std::optional<std::string> value;
    };
    const std::vector<Row>& rows() const { return rows_; }
    // Applies every value row whose value is `value`.
    void selectRowsWithValue(const std::string& value);

private:
    friend class DropDownRendererTestAccess;  // tests/support: reads the list and the choice state

    void appendListRow(Row row);
    void installListCallbacks();

    plat::Ref<DropDownZQ> dropDown_;
    std::optional<std::string> selectedDropDownItem_;
    // Set while the list is shown and when it is dismissed, cleared by a choice: no end of editing
    // moves the focus meanwhile.
    bool isCancelAction_ = false;
    std::map<std::string, std::string> dataSource_;
    std::vector<Row> rows_;
    std::optional<size_t> pendingRow_;  // the row being applied by index
    std::optional<size_t> chosenRow_;  // the row applied last by index
    bool applyingChoice_ = false;
    plat::Weak<plat::ui::Button> overlayButton_;
    plat::Weak<plat::ui::Button> arrowButton_;
};

}  // namespace vemo
