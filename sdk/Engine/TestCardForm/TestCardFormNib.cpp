/*
 * Builds the view tree of the test-card screen in code and hands the views to the form's outlets.
 * Views first get frames computed from the screen size, then constraints tie the logo area,
 * separator and table together from top to bottom, so that a taller logo area pushes the other two
 * down. Registration puts the builder under the nib name through which the form's view is loaded.
 */
#include "sdk/Engine/TestCardForm/TestCardFormNib.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibBinding.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "sdk/Engine/TestCardForm/TestCardFormViewController.h"
#include "sdk/View/LibraryNibs.h"

namespace vemo {

using plat::Ref;
using namespace plat::ui;

// Returns the root as the one top-level object; the other views hang below it.
std::vector<Ref<plat::Object>> TestCardFormNib::build(NibContext&, TestCardFormViewController& form) {
    const double width = Screen::main().bounds().size.width;
    auto root = View::make(Screen::main().bounds());
    root->setBackgroundColor(Color::white());
    // Ends at `width - 60`, which leaves 6 points before the close button at `width - 54`.
    auto header = makeNibLabel({20, 30, width - 80, 30}, 20);
    auto close = Button::make(ButtonType::system, {width - 54, 26, 44, 44});
    close->setTitle(std::string("\u2715"));
    auto indication = makeNibLabel({20, 70, width - 40, 42}, 14);
    // Zero lifts the line limit, so a long translation wraps instead of being cut to one line.
    indication->setNumberOfLines(0);
    auto logos = StackView::make({10, 120, width - 20, 70});
    auto separator = View::make({20, 200, width - 40, 1});
    separator->setBackgroundColor(Color::white(0.8));
    auto table = TableView::make({0, 210, width, Screen::main().bounds().size.height - 210});
    // The views join the root before any constraint is made, since constraints between views need
    // a common ancestor.
    for (const auto& view : std::vector<Ref<View>>{header, close, indication, logos, separator, table})
        root->addSubview(view);
    // The brand area hangs below the indication across the screen; the screen ties its bottom to
    // the last row of tiles. The separator and the list of cards follow that bottom, however many
    // rows of tiles the screen's width makes, and the list takes the rest of the screen.
    Layout::make(*logos, [&](Maker& m) {
        m.top().equalTo(*root).offset(120);
        m.left().equalTo(*root).offset(10);
        m.right().equalTo(*root).offset(-10);
    });
    Layout::make(*separator, [&](Maker& m) {
        // With the starting logo height of 70 the separator lands at 120 + 70 + 10 = 200 and the
        // table at 200 + 1 + 9 = 210, the same places as their frames.
        m.top().equalTo(*logos, Attribute::bottom).offset(10);
        m.left().equalTo(*root).offset(20);
        m.right().equalTo(*root).offset(-20);
        m.height().equalTo(1);
    });
    Layout::make(*table, [&](Maker& m) {
        m.top().equalTo(*separator, Attribute::bottom).offset(9);
        m.left().equalTo(*root);
        m.right().equalTo(*root);
        m.bottom().equalTo(*root);
    });
    form.setNibView(root);
    form.lbHeader_ = header;
    form.btnClose_ = close;
    bindAction(*close, kTouchUpInside, form, &TestCardFormViewController::exitFromTestCardForm,
               "exitFromTestCardForm:");
    form.lbCardSelectionIndication_ = indication;
    form.viewLogoCards_ = logos;
    form.separatorView_ = separator;
    form.tbOptions_ = table;
    return {root};
}

// A builder already registered under this name stays in place, so repeated calls do no harm.
void registerTestCardFormScreenNibs() {
    registerNibIfMissing("TestCardForm", typedNibBuilder<TestCardFormViewController>(&TestCardFormNib::build));
}

}  // namespace vemo
