#pragma once
// A button: titles, title colours and images per state, a title label and an image view. A user
// tap (driver) highlights it and sends touchUpInside; a disabled, hidden or non-interactive button
// ignores taps, while `sendActions` always fires. The title label and the image view belong to the
// button but are not in its subview list (so hit testing lands on the button). Main thread only.

#include <map>
#include <optional>
#include <string>

#include "platform/foundation/Export.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace plat::ui {

enum class ButtonType { custom = 0, system = 1 };

class PLAT_EXPORT Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::custom, Rect frame = {});
    static Ref<Button> make(ButtonType type = ButtonType::custom, Rect frame = {});
    std::string className() const override { return "Button"; }

    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, unsigned state = kStateNormal);
    // The title for `state`, falling back to the normal one.
    std::optional<std::string> title(unsigned state = kStateNormal) const;
    // The title for the current state.
    std::optional<std::string> currentTitle() const { return title(state()); }
    void setTitleColor(std::optional<Color> color, unsigned state = kStateNormal);
    std::optional<Color> titleColor(unsigned state = kStateNormal) const;
    void setImage(Ref<Image> image, unsigned state = kStateNormal);
    Ref<Image> image(unsigned state = kStateNormal) const;
    Ref<Image> currentImage() const { return image(state()); }

    // The label showing the title (font, fit-to-width, minimum size); kept in step with the state.
    Label& titleLabel();
    // The view showing the image: absent until an image is set.
    ImageView* imageView() const { return imageView_.get(); }

    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    // A click: highlighted, then touchUpInside sent (nothing when disabled).
    bool accessibilityActivate() override;

private:
    void refresh();
    ButtonType type_;
    std::map<unsigned, std::optional<std::string>> titles_;
    std::map<unsigned, std::optional<Color>> titleColors_;
    std::map<unsigned, Ref<Image>> images_;
    Ref<Label> titleLabel_;
    Ref<ImageView> imageView_;
};

PLAT_EXPORT void setFontSize(Button& button, double size);

}  // namespace plat::ui
