#pragma once
// An editable one-line text field and the focus rules of the app's single first responder.
//
// What the library relies on:
//  - setting `text` in code calls no delegate method and puts the caret at the end;
//  - `becomeFirstResponder`: already first → true, no callbacks; disabled → false; asks
//    shouldBegin(new); then the current first responder's shouldEnd, clears it and delivers its
//    didEnd synchronously; if a callback meanwhile made some field first responder, stops and
//    answers whether that is this field; otherwise becomes first and delivers didBegin. Order of
//    a move from A to B: shouldBegin(B), didEnd(A), didBegin(B). No window is needed. While a
//    person moves the focus with the keyboard (Responder::KeyboardMove) only the field chosen
//    becomes first responder: any other refuses (false, no callbacks);
//  - `resignFirstResponder`: not first → true and nothing else (a nested resign inside didEnd is a
//    no-op); else asks shouldEnd, clears the state, then delivers didEnd synchronously;
//  - user edits (the driver's typing) go through `applyUserEdit`: the delegate's
//    shouldChangeCharacters decides; true (or no delegate) applies the edit and puts the caret
//    after the inserted text, false applies nothing;
//  - `canPerformAction` consults the class-wide hook first (the library installs one for its own
//    field classes).
// The delegate is held weakly. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextInput.h"

namespace plat::ui {

class BarButtonItem;

// The shortcut bar above the keyboard; the library empties both groups.
struct PLAT_EXPORT InputAssistantItem {
    std::vector<Ref<BarButtonItem>> leadingBarButtonGroups;
    std::vector<Ref<BarButtonItem>> trailingBarButtonGroups;
};

class PLAT_EXPORT TextField : public Control {
public:
    using Control::Control;
    ~TextField() override;
    static Ref<TextField> make(Rect frame = {});
    std::string className() const override { return "TextField"; }

    // --- content --------------------------------------------------------------------------
    const std::optional<std::string>& text() const { return text_; }
    // No delegate call; the caret moves to the end.
    void setText(std::optional<std::string> text);
    // "" when there is no text.
    std::string textOrEmpty() const { return text_.value_or(""); }
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> placeholder);
    // Whether the field's own text area shows the placeholder while it is empty (false for a field
    // that shows it through a label of its own).
    virtual bool showsPlaceholderInText() const { return true; }

    // --- looks and input traits ---------------------------------------------------------------
    std::optional<Color> textColor() const { return textColor_; }
    void setTextColor(std::optional<Color> color);
    const std::optional<Font>& font() const { return font_; }
    void setFont(std::optional<Font> font);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style) { borderStyle_ = style; }
    AutocorrectionType autocorrectionType() const { return autocorrection_; }
    void setAutocorrectionType(AutocorrectionType type) { autocorrection_ = type; }
    SpellCheckingType spellCheckingType() const { return spellChecking_; }
    void setSpellCheckingType(SpellCheckingType type) { spellChecking_ = type; }
    const std::optional<std::string>& textContentType() const { return contentType_; }
    void setTextContentType(std::optional<std::string> type) { contentType_ = std::move(type); }
    InputAssistantItem& inputAssistantItem() { return assistant_; }
    const Ref<View>& inputView() const { return inputView_; }
    void setInputView(Ref<View> view) { inputView_ = std::move(view); }
    const Ref<View>& inputAccessoryView() const { return accessoryView_; }
    void setInputAccessoryView(Ref<View> view) { accessoryView_ = std::move(view); }
    template <class T> bool inputViewIs() const { return kindOf<T>(inputView_.get()) != nullptr; }
    // Room kept free at the trailing end of the text area for what is drawn over the field's end (a
    // logo, a button): the text is laid out, and scrolled to its caret, within the rest.
    double trailingTextInset() const { return trailingTextInset_; }
    void setTrailingTextInset(double inset) { trailingTextInset_ = inset > 0 ? inset : 0; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { adjustsFontSize_ = adjusts; }
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size) { minimumFontSize_ = size; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure) { secure_ = secure; }

    // Held weakly (see above).
    Ref<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(Weak<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    // --- focus ----------------------------------------------------------------------------
    // True while first responder.
    bool isEditing() const;
    bool isFirstResponder() const { return isEditing(); }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    // `force`: ends editing even when the delegate's shouldEnd refuses (view removal, endEditing(true)).
    bool resignFirstResponder(bool force);
    // A click or the keyboard's focus on the field: it becomes first responder.
    bool accessibilityActivate() override { return becomeFirstResponder(); }

    // --- caret (UTF-16 offsets) ---------------------------------------------------------------
    TextPosition beginningOfDocument() const { return {0}; }
    TextPosition endOfDocument() const;
    // None outside [0, length].
    std::optional<TextPosition> position(TextPosition from, int offset) const;
    std::optional<TextRange> textRange(TextPosition from, TextPosition to) const;
    const std::optional<TextRange>& selectedTextRange() const { return selection_; }
    // Out-of-range ranges are ignored.
    void setSelectedTextRange(std::optional<TextRange> range);
    // The offset of `position` from `from` (for tests and the library's caret arithmetic).
    int offset(TextPosition from, TextPosition to) const { return int(to.offset) - int(from.offset); }

    // --- the platform's edit path (the driver's typing, pasting, backspace) -------------------
    // Asks the delegate; applies `replacement` over `range` when allowed. Returns whether the
    // text changed hands to the edit (true = applied). An out-of-range edit applies nothing.
    bool applyUserEdit(Utf16Range range, const std::string& replacement);
    // The selection as a UTF-16 range (caret at the end when no selection is set).
    Utf16Range selectionRange() const;
    // The return key: asks textFieldShouldReturn; returns its answer (true without delegate).
    bool userPressedReturn();
    // Whether a person's keyboard move forward out of the field (Tab) first presses its return, so
    // that the field checks its value and may keep the focus (showing why). Off by default: Tab
    // leaves a field without its return, which may submit (the display's InputRouter).
    bool checksValueBeforeKeyboardMove() const { return checksValueBeforeKeyboardMove_; }
    void setChecksValueBeforeKeyboardMove(bool checks) { checksValueBeforeKeyboardMove_ = checks; }

    // --- edit menu ------------------------------------------------------------------------
    virtual bool canPerformAction(EditAction action, Object* sender);
    using CanPerformActionHook = std::function<std::optional<bool>(TextField&, EditAction)>;
    // Class-wide hook consulted before the field's own answer (nothing = no opinion).
    static void setCanPerformActionHook(CanPerformActionHook hook);

protected:
    // Called as soon as the text or the editing state changed (before the delegate hears that
    // editing began or ended), for looks that follow them in the frame that shows the change
    // rather than at the next layout.
    virtual void textOrEditingDidChange() {}

private:
    Weak<TextFieldDelegate> delegate_;
    void endEditingNow();
    void moveCaretToEnd();

    std::optional<std::string> text_;
    std::optional<std::string> placeholder_;
    std::optional<Color> textColor_;
    std::optional<Font> font_;
    TextBorderStyle borderStyle_ = TextBorderStyle::none;
    AutocorrectionType autocorrection_ = AutocorrectionType::default_;
    SpellCheckingType spellChecking_ = SpellCheckingType::default_;
    std::optional<std::string> contentType_;
    InputAssistantItem assistant_;
    Ref<View> inputView_;
    Ref<View> accessoryView_;
    double trailingTextInset_ = 0;
    bool adjustsFontSize_ = false;
    double minimumFontSize_ = 0;
    KeyboardType keyboardType_ = KeyboardType::default_;
    bool secure_ = false;
    bool checksValueBeforeKeyboardMove_ = false;
    std::optional<TextRange> selection_;
};

}  // namespace plat::ui
