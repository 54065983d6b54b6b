#pragma once
// One row of a table. The table sets its selection and highlight through the virtual setters
// (which subclasses may route elsewhere); `prepareForReuse` is called when the table puts the
// cell back in its reuse pool, and every other state is kept (a reused cell shows what its last
// user left). The text label and image view sit in the content view. Main thread only.

#include <string>

#include "platform/foundation/Export.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace plat::ui {

enum class CellStyle { default_ = 0, value1, value2, subtitle };
enum class CellSelectionStyle { none = 0, blue, gray, default_ };

class PLAT_EXPORT TableViewCell : public View {
public:
    explicit TableViewCell(CellStyle style = CellStyle::default_, std::string reuseIdentifier = "");
    std::string className() const override { return "TableViewCell"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    View& contentView() { return *contentView_; }
    Label& textLabel() { return *textLabel_; }
    ImageView& imageView() { return *imageView_; }
    CellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(CellSelectionStyle style) { selectionStyle_ = style; }

    virtual bool isSelected() const { return selected_; }
    virtual void setIsSelected(bool selected) { setSelected(selected, false); }
    virtual bool isHighlighted() const { return highlighted_; }
    virtual void setIsHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setSelected(bool selected, bool animated);
    virtual void setHighlighted(bool highlighted, bool animated);
    virtual void prepareForReuse() {}
    // A row of a table: a click on it picks it (as a user's pick, `TableView::userSelectRow`).
    bool isActivatable() const override;
    bool accessibilityActivate() override;

private:
    std::string reuseIdentifier_;
    Ref<View> contentView_;
    Ref<Label> textLabel_;
    Ref<ImageView> imageView_;
    CellSelectionStyle selectionStyle_ = CellSelectionStyle::default_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace plat::ui
