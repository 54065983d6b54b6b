/*
 * Keeps a field's text, caret and focus, and lets a delegate refuse or follow changes to them.
 * Focus passes through Responder's single slot: the field being left is asked first, the slot is
 * emptied, that field reports its end, and then the new one takes the slot and reports its start.
 * Callbacks can move the focus themselves, so the slot is checked again after them. Offsets count
 * UTF-16 units, not bytes.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"
#include "platform/foundation/Utf.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"

namespace plat::ui {

namespace {
// One hook serves all fields; the registered reset empties it.
TextField::CanPerformActionHook& hook() {
    static plat::Permanent<TextField::CanPerformActionHook> h;
    static const plat::detail::RegisteredReset reset([] { *h = {}; });
    return *h;
}
}  // namespace

TextField::~TextField() = default;

Ref<TextField> TextField::make(Rect frame) { return std::make_shared<TextField>(frame); }

// --- content -------------------------------------------------------------------------------------

void TextField::setText(std::optional<std::string> text) {
    PLAT_UI_MAIN();
    text_ = std::move(text);
    // An offset into the old text could lie past the end of the new one, so the caret goes to the
    // end.
    moveCaretToEnd();
    setNeedsLayout();
    textOrEditingDidChange();
}

void TextField::moveCaretToEnd() {
    TextPosition end = endOfDocument();
    selection_ = TextRange{end, end};
}

void TextField::setPlaceholder(std::optional<std::string> placeholder) {
    PLAT_UI_MAIN();
    placeholder_ = std::move(placeholder);
    setNeedsLayout();
}
void TextField::setTextColor(std::optional<Color> color) {
    PLAT_UI_MAIN();
    notePropertySet("textColor");
    textColor_ = color;
}
void TextField::setFont(std::optional<Font> font) {
    PLAT_UI_MAIN();
    notePropertySet("font");
    font_ = std::move(font);
}

// --- focus ---------------------------------------------------------------------------------------

bool TextField::isEditing() const { return Responder::current() == this; }

bool TextField::becomeFirstResponder() {
    PLAT_UI_MAIN();
    if (isEditing()) return true;
    if (!isEnabled() || !Responder::mayBecomeFirst(*this)) return false;
    Ref<View> keep = ref();
    if (auto d = delegate_.lock(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    if (isEditing()) return true;  // the delegate focused this field itself
    if (TextField* previous = Responder::current()) {
        Ref<View> keepPrevious = previous->ref();
        if (auto d = previous->delegate(); d && !d->textFieldShouldEndEditing(*previous)) return false;
        // The slot is emptied before the old field reports its end, so its callbacks already see
        // it as not editing. If its delegate moved the focus while being asked, that move has run
        // endEditingNow and it isn't repeated.
        if (Responder::current() == previous) {
            Responder::set(nullptr);
            previous->endEditingNow();
        }
        // A callback may have moved the focus meanwhile: it stands.
        if (Responder::current()) return isEditing();
    }
    Responder::set(this);
    // A selection made before focus is kept; a field without one gets the caret at its end.
    if (!selection_) moveCaretToEnd();
    setNeedsLayout();
    textOrEditingDidChange();
    if (inputView_) {
        // The input view follows the keyboard's width.
        Rect f = inputView_->frame();
        f.size.width = Screen::main().bounds().width();
        inputView_->setFrame(f);
    }
    if (auto d = delegate_.lock()) d->textFieldDidBeginEditing(*this);
    // The delegate may have given the focus away again; the action and the keyboard hear only of a
    // focus that lasted.
    if (isEditing()) {
        sendActions(kEditingDidBegin);
        Keyboard::fieldDidBegin(*this);
    }
    return isEditing();
}

void TextField::endEditingNow() {
    setNeedsLayout();
    textOrEditingDidChange();
    if (auto d = delegate_.lock()) d->textFieldDidEndEditing(*this);
    sendActions(kEditingDidEnd);
}

bool TextField::resignFirstResponder() { return resignFirstResponder(false); }

bool TextField::resignFirstResponder(bool force) {
    PLAT_UI_MAIN();
    if (!isEditing()) return true;
    Ref<View> keep = ref();
    // A forced resign still asks the delegate but ignores a refusal.
    if (auto d = delegate_.lock(); d && !d->textFieldShouldEndEditing(*this) && !force) return false;
    if (!isEditing()) return true;  // shouldEnd moved the focus itself
    Responder::set(nullptr);
    endEditingNow();
    // The end callbacks may have focused another field, and then the keyboard isn't told that
    // editing ended.
    if (!Responder::current()) Keyboard::fieldDidEnd();
    return true;
}

// --- caret ---------------------------------------------------------------------------------------

TextPosition TextField::endOfDocument() const { return {text_ ? utf16Length(*text_) : 0}; }

std::optional<TextPosition> TextField::position(TextPosition from, int offset) const {
    // Signed arithmetic lets a step before the start show as negative: from 2 by -3 gives -1, so
    // null, where size_t would wrap to a huge offset.
    long long target = static_cast<long long>(from.offset) + offset;
    if (target < 0 || target > static_cast<long long>(endOfDocument().offset)) return std::nullopt;
    return TextPosition{static_cast<size_t>(target)};
}

std::optional<TextRange> TextField::textRange(TextPosition from, TextPosition to) const {
    size_t end = endOfDocument().offset;
    if (from.offset > end || to.offset > end) return std::nullopt;
    // Ends given backwards are swapped: 5 to 2 gives 2 to 5.
    if (to.offset < from.offset) std::swap(from, to);
    return TextRange{from, to};
}

void TextField::setSelectedTextRange(std::optional<TextRange> range) {
    PLAT_UI_MAIN();
    // A selection outside the text is ignored and the old one stays; null is accepted and clears
    // it.
    if (range && !textRange(range->start, range->end)) return;
    selection_ = range;
}

Utf16Range TextField::selectionRange() const {
    if (!selection_) return {endOfDocument().offset, 0};
    return {selection_->start.offset, selection_->end.offset - selection_->start.offset};
}

// --- the platform's edit path --------------------------------------------------------------------

bool TextField::applyUserEdit(Utf16Range range, const std::string& replacement) {
    PLAT_UI_MAIN();
    Ref<View> keep = ref();
    if (auto d = delegate_.lock(); d && !d->shouldChangeCharacters(*this, range, replacement)) return false;
    auto edited = replaceUtf16Range(textOrEmpty(), range.location, range.length, replacement);
    // A failed replacement leaves the text and caret as they were and sends no action.
    if (!edited) return false;
    text_ = std::move(*edited);
    // The caret lands after the inserted text: replacing 2 units at 3 with "abc" puts it at 6, and
    // a plain deletion leaves it at range.location.
    TextPosition caret{range.location + utf16Length(replacement)};
    selection_ = TextRange{caret, caret};
    setNeedsLayout();
    textOrEditingDidChange();
    sendActions(kEditingChanged);
    return true;
}

bool TextField::userPressedReturn() {
    PLAT_UI_MAIN();
    Ref<View> keep = ref();
    auto d = delegate_.lock();
    return d ? d->textFieldShouldReturn(*this) : true;
}

// --- edit menu -----------------------------------------------------------------------------------

bool TextField::canPerformAction(EditAction action, Object* sender) {
    (void)sender;
    // An answer from the hook overrides the rules below, even for a secure field; an empty answer
    // falls through to them.
    if (hook())
        if (auto answer = hook()(*this, action)) return *answer;
    size_t length = endOfDocument().offset;
    bool hasSelection = selection_ && !selection_->isEmpty();
    switch (action) {
    case EditAction::cut:
    // Secure text can't be copied out through these defaults, though delete_ still works on a
    // selection.
    case EditAction::copy: return hasSelection && !secure_;
    case EditAction::paste: return true;
    case EditAction::select:
    case EditAction::selectAll: return length > 0;
    case EditAction::delete_: return hasSelection;
    default: return false;
    }
}

void TextField::setCanPerformActionHook(CanPerformActionHook h) { hook() = std::move(h); }

}  // namespace plat::ui
