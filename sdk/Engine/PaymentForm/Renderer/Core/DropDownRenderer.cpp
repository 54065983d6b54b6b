/*
 * Turns a text field into a picker fed by an anchored list. A tap on either button, or
 * `takeFocus`, reaches `buttonAction`, which shows the list; the list's callbacks then lead to
 * `selectRow` or `selectValue`. `selectValue` is where a choice takes effect: it writes the text
 * through the base class's editing path and binds the row's value last. `rows_` runs parallel to
 * the texts given to the list, so an index from the list is an index into `rows_`.
 */
#include "sdk/Engine/PaymentForm/Renderer/Core/DropDownRenderer.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/Notifications.h"
#include "sdk/Util/ThemeResource.h"

namespace vemo {

using namespace plat::ui;

namespace {

template <class T> plat::Ref<T> lockAs(const plat::Weak<plat::Object>& weak) {
    return std::dynamic_pointer_cast<T>(weak.lock());
}

}  // namespace

DropDownRenderer::DropDownRenderer(plat::Ref<Field> fieldIn, plat::Ref<Binder> binderIn, int tag)
    : TextFieldRenderer(std::move(fieldIn), std::move(binderIn), tag) {
    dropDown_ = DropDownZQ::make();
    appearance<DropDownZQ>().set("backgroundColor", &DropDownZQ::setBackgroundColor,
                                 std::optional<Color>(Color::white()));
    appearance<DropDownZQ>().set("cellHeight", &DropDownZQ::setCellHeight, DropDownZQ::CGFloat(45));
    dropDown_->setDirection(DropDownZQ::Direction::any);
    dropDown_->setShadowOpacity(0.1f);
    dropDown_->setLabelText(getLabel());
    dropDown_->setColorForLabelText(ThemeResource::getColorForDisableComponents());
    // The field still becomes first responder while its list is open, so empty views stand in for
    // the keyboard and the bar above it.
    txtElement()->setInputView(View::make());
    txtElement()->setInputAccessoryView(View::make());
    // Added before a subclass can append its rows, so the label is row 0 and the first value row
    // is 1; in a required field the first value row is 0. An unset flag counts as not required.
    if (field()->isRequired != true) appendListRow({getLabel(), std::nullopt});
}

// Both lists grow together here; adding to one alone would make the list's indexes point at the
// wrong rows.
void DropDownRenderer::appendListRow(Row row) {
    auto texts = dropDown_->dataSource();
    texts.push_back(row.text);
    rows_.push_back(std::move(row));
    dropDown_->setDataSource(std::move(texts));
}

void DropDownRenderer::appendRow(const std::string& text, const std::string& value) {
    dataSource_[text] = value;
    appendListRow({text, value});
}

// The label row has no entry in `dataSource_`, so the map can be cleared whole. `chosenRow_` is
// dropped because its index belonged to the old rows, but the text chosen last is kept:
// `getSelectedItem` looks it up again among rows appended later.
void DropDownRenderer::removeValueRows() {
    std::vector<Row> kept;
    std::vector<std::string> texts;
    for (auto& row : rows_) {
        if (row.value) continue;
        texts.push_back(row.text);
        kept.push_back(row);
    }
    rows_ = std::move(kept);
    dataSource_.clear();
    chosenRow_.reset();
    dropDown_->setDataSource(std::move(texts));
}

plat::Ref<View> DropDownRenderer::getView() {
    VEMO_MAIN_THREAD();
    auto container = TextFieldRenderer::getView();
    const plat::Weak<plat::Object> weakSelf = weak_from_this();
    const Action open = [weakSelf](plat::Object*) {
        if (auto self = lockAs<DropDownRenderer>(weakSelf)) self->buttonAction();
    };

    // The overlay is a child of the text field, which is reused by the next view, so without this
    // step overlays would pile up on it.
    if (auto previous = overlayButton_.lock()) previous->removeFromSuperview();
    auto overlay = Button::make(ButtonType::custom, {20, 120, 200, 40});
    overlay->setBackgroundColor(Color::clear());
    overlay->setTag(kDropDownTag);
    overlay->addTarget(weakSelf, open, "buttonActionWithSender:", kTouchUpInside);
    txtElement()->addSubview(overlay);
    Layout::make(*overlay, [&](Maker& m) {
        m.top().equalTo(*txtElement());
        m.left().equalTo(*txtElement());
        m.right().equalTo(*txtElement());
        m.bottom().equalTo(*txtElement());
    });
    Layout::make(*container, [&](Maker& m) { m.height().greaterThanOrEqualTo(*overlay, Attribute::height); });

    auto arrow = Button::make(ButtonType::custom);
    if (auto bundle = BundleUtil::getBundle()) {
        auto image = Image::named("ImgDownArrow", *bundle);
        arrow->setImage(image, kStateNormal);
        arrow->setImage(image, kStateHighlighted);
    }
    arrow->addTarget(weakSelf, open, "buttonActionWithSender:", kTouchUpInside);
    container->addSubview(arrow);
    Layout::make(*arrow, [&](Maker& m) {
        m.right().equalTo(*container).offset(-20);
        m.top().equalTo(*container).offset(16);
        m.width().equalTo(30);
        m.height().equalTo(30);
    });

    const bool editable = !field()->readOnly;
    arrow->setUserInteractionEnabled(editable);
    arrow->setEnabled(editable);
    arrow->setHidden(!editable);
    overlay->setEnabled(editable);
    txtElement()->setEnabled(editable);

    // Comes after the read-only step, which would otherwise enable the controls again. With the
    // text field disabled, `buttonAction` does not open the list.
    if (field()->isRequired == true && field()->values.size() == 1) {
        arrow->setUserInteractionEnabled(false);
        arrow->setEnabled(false);
        arrow->setHidden(true);
        overlay->setEnabled(false);
        overlay->setUserInteractionEnabled(false);
        txtElement()->setEnabled(false);
        txtElement()->setTextColor(ThemeResource::getColorForTextPlaceHolder());
        txtElement()->setAdjustsFontSizeToFitWidth(true);
        txtElement()->setMinimumFontSize(10);
    }

    overlayButton_ = overlay;
    arrowButton_ = arrow;
    installListCallbacks();
    // The anchor is the overlay just built, so it has to be set again for each new view.
    dropDown_->setAnchorView(AnchorView(std::static_pointer_cast<View>(overlay)));
    dropDown_->setBottomOffset({-5, 3});
    return container;
}

void DropDownRenderer::installListCallbacks() {
    const plat::Weak<plat::Object> weakSelf = weak_from_this();
    dropDown_->setSelectionAction([weakSelf](int index, const std::string&) {
        auto self = lockAs<DropDownRenderer>(weakSelf);
        // The sign is checked before the cast, which would turn -1 into a huge index.
        if (!self || index < 0) return;
        // Cleared before the row is applied, because `textFieldDidEndEditing` reads the flag to
        // decide whether to request the next focus.
        self->isCancelAction_ = false;
        self->selectRow(static_cast<size_t>(index));
    });
    dropDown_->setCancelAction([weakSelf] {
        auto self = lockAs<DropDownRenderer>(weakSelf);
        if (!self) return;
        self->isCancelAction_ = true;
        const std::string text = self->txtElement()->textOrEmpty();
        // The row applied last stays chosen when it still shows.
        if (self->chosenRow_ && *self->chosenRow_ < self->rows_.size() && self->rows_[*self->chosenRow_].text == text &&
            !text.empty()) {
            // Going by index matters when texts repeat: with rows "A" = "1" and then "A" = "2",
            // dismissing after choosing the first binds "1" again, while a lookup by text would
            // give "2".
            self->selectRow(*self->chosenRow_);
        } else {
            self->selectValue(text.empty() ? self->getLabel() : text);
        }
    });
    dropDown_->setWillShowAction([weakSelf] {
        auto self = lockAs<DropDownRenderer>(weakSelf);
        if (!self) return;
        // Set before the keyboard is asked to hide, so an end of editing caused by that request
        // does not move the focus.
        self->isCancelAction_ = true;
        self->post(NotificationName::DidHideKeyboardRequired);
        self->textFieldShouldBeginEditing(*self->txtElement());
        self->txtElement()->becomeFirstResponder();
    });
}

void DropDownRenderer::buttonAction() {
    VEMO_MAIN_THREAD();
    if (txtElement()->isEnabled()) dropDown_->show();
}

// `pendingRow_` hands the index to `selectValue`, which takes a text and could not tell equal rows
// apart.
void DropDownRenderer::selectRow(size_t index) {
    if (index >= rows_.size()) return;
    pendingRow_ = index;
    const std::string text = rows_[index].text;
    selectValue(rows_[index].value ? text : getLabel());
}

void DropDownRenderer::selectValue(const std::string& value) {
    // Taking the pending index and clearing it at once means that a later call by text alone does
    // not inherit an old row.
    chosenRow_ = pendingRow_;
    pendingRow_.reset();
    // A value row whose text happens to equal the label still counts as a value, provided it was
    // chosen by index.
    const bool isLabel = value == getLabel() && !(chosenRow_ && rows_[*chosenRow_].value);
    const std::string shown = isLabel ? "" : value;
    selectedDropDownItem_ = shown;
    // Opens the gate in `shouldChangeCharacters` for this one call; outside it that method refuses
    // the edit.
    applyingChoice_ = true;
    shouldChangeCharacters(*txtElement(), wholeTextRange(), shown);
    applyingChoice_ = false;
    textFieldDidEndEditing(*txtElement());
    textFieldShouldReturn(*txtElement());
    txtElement()->resignFirstResponder();
    // Comes last because the editing path above binds the shown text, which the row's value must
    // replace. The label binds "" directly, since `getSelectedItem` would fall back to the field's
    // default value.
    binder()->bind(isLabel ? "" : getSelectedItem());
}

bool DropDownRenderer::shouldChangeCharacters(plat::ui::TextField& textField, plat::ui::Utf16Range range,
                                              const std::string& replacement) {
    VEMO_MAIN_THREAD();
    if (!applyingChoice_) return false;
    return TextFieldRenderer::shouldChangeCharacters(textField, range, replacement);
}

std::optional<std::string> DropDownRenderer::chosenRowValue() const {
    if (!chosenRow_ || *chosenRow_ >= rows_.size()) return std::nullopt;
    const Row& row = rows_[*chosenRow_];
    // The chosen index counts while its text is still the selected one; after a mismatch the
    // caller falls back to the lookup by text.
    if (!row.value || !selectedDropDownItem_ || *selectedDropDownItem_ != row.text) return std::nullopt;
    return row.value;
}

std::string DropDownRenderer::getSelectedItem() {
    if (auto value = chosenRowValue()) return *value;
    if (selectedDropDownItem_) {
        auto found = dataSource_.find(*selectedDropDownItem_);
        if (found != dataSource_.end()) return found->second;
    }
    if (field()->value && !field()->value->empty()) return *field()->value;
    return "";
}

// If several rows carry the value, each is applied in turn and the last one stays chosen. If none
// does, the current choice is left as it is.
void DropDownRenderer::selectRowsWithValue(const std::string& value) {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].value == value) selectRow(i);
    }
}

void DropDownRenderer::textFieldDidEndEditing(plat::ui::TextField&) {
    VEMO_MAIN_THREAD();
    if (isValid()) {
        showNormalLook();
    } else {
        showErrorLook(getErrorMessage());
    }
    if (!isCancelAction_) post(NotificationName::DidNextFocusRequired, renderTagInfo(txtElement()->tag()));
}

bool DropDownRenderer::textFieldShouldBeginEditing(plat::ui::TextField&) {
    VEMO_MAIN_THREAD();
    post(NotificationName::DidChangeAutoFocusCapabilityRequired, autoFocusInfo(false));
    txtElement()->setErrorRevealed(false);
    txtElement()->setFirstStateColor(ThemeResource::getColorForTextPlaceHolder());
    txtElement()->layoutSubviews();
    return true;
}

bool DropDownRenderer::takeFocus() {
    VEMO_MAIN_THREAD();
    // Without a view there is no overlay to send the action to; the focus is still reported as
    // taken, but no list opens.
    if (!TextFieldRenderer::takeFocus()) return false;
    if (auto overlay = overlayButton_.lock()) overlay->sendActions(plat::ui::kTouchUpInside);
    return true;
}

void DropDownRenderer::cleanOnError() {
    VEMO_MAIN_THREAD();
    if (field()->clearOnError != true) return;
    if (field()->value && !field()->value->empty()) {
        selectRowsWithValue(*field()->value);
    } else {
        selectValue(getLabel());
    }
    post(NotificationName::DidPaymentFormValidationRequired, paymentInProcessInfo(true));
}

}  // namespace vemo
