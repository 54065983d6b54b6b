/*
 * Keeps a button's titles, colours and images per state and pushes the ones for the current state
 * into its label and image view. The content and state setters store their value first and then
 * call refresh, so the parts follow both kinds of change.
 */
#include "platform/ui/Button.h"

#include "platform/ui/MainThread.h"

namespace plat::ui {

Button::Button(ButtonType type, Rect frame) : Control(frame), type_(type), titleLabel_(Label::make()) {
    titleLabel_->setFrame(Rect({0, 0}, frame.size));
    titleLabel_->setFont(Font::system(type == ButtonType::system ? 15 : 18));
}

Ref<Button> Button::make(ButtonType type, Rect frame) { return std::make_shared<Button>(type, frame); }

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    PLAT_UI_MAIN();
    titles_[state] = std::move(title);
    refresh();
}

std::optional<std::string> Button::title(unsigned state) const {
    auto it = titles_.find(state);
    // An entry holding nothing counts as missing, so clearing the highlighted title brings back
    // the normal one. The state has to equal a stored key exactly.
    if (it != titles_.end() && it->second) return it->second;
    it = titles_.find(kStateNormal);
    return it == titles_.end() ? std::nullopt : it->second;
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
    PLAT_UI_MAIN();
    // Marks the colour as set under this name, which is what an appearance replay checks before
    // overriding it.
    notePropertySet("titleColor");
    titleColors_[state] = color;
    refresh();
}

std::optional<Color> Button::titleColor(unsigned state) const {
    auto it = titleColors_.find(state);
    if (it != titleColors_.end() && it->second) return it->second;
    it = titleColors_.find(kStateNormal);
    return it == titleColors_.end() ? std::nullopt : it->second;
}

void Button::setImage(Ref<Image> image, unsigned state) {
    PLAT_UI_MAIN();
    images_[state] = std::move(image);
    // Created with the first non-null image and kept from then on; clearing an image later only
    // changes what the view shows.
    if (!imageView_ && images_[state]) {
        imageView_ = ImageView::make(Rect({0, 0}, frame().size));
    }
    refresh();
}

Ref<Image> Button::image(unsigned state) const {
    auto it = images_.find(state);
    if (it != images_.end() && it->second) return it->second;
    it = images_.find(kStateNormal);
    return it == images_.end() ? nullptr : it->second;
}

Label& Button::titleLabel() { return *titleLabel_; }

void Button::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    refresh();
}
void Button::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    refresh();
}
void Button::setSelected(bool selected) {
    Control::setSelected(selected);
    refresh();
}

bool Button::accessibilityActivate() {
    PLAT_UI_MAIN();
    if (!isEnabled()) return false;
    // An action may drop the last other reference to the button.
    Ref<View> keep = ref();
    // The highlight goes on and off before the actions are sent, so they see the button no longer
    // highlighted.
    setHighlighted(true);
    setHighlighted(false);
    sendActions(kTouchUpInside);
    return true;
}

void Button::refresh() {
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(titleColor(state()));
    if (imageView_) imageView_->setImage(currentImage());
}

void setFontSize(Button& button, double size) {
    button.titleLabel().setFont(button.titleLabel().effectiveFont().withSize(size));
}

}  // namespace plat::ui
