// Texts of the library's screens drawn whole in a real window: each label's text, measured with the
// real fonts, fits the frame the solver gives it (a drop-down list's rows, as wide as the widest
// entry; a saved-card tile's masked number), and a plain row shows its picture before its text.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/TextStyle.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/View/DropDown/src/DropDownCell.h"
#include "sdk/View/DropDown/src/DropDownZQ.h"
#include "sdk/View/TokenContentView.h"
#include "tests/display/ShownScreenFixture.h"
#include "tests/support/DropDownZQTestAccess.h"
#include "tests/support/TokenContentViewTestAccess.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;
using plat::display::Display;

class ScreenTextTest : public ShownScreenFixture {
protected:
    // The width the label's text takes in the window's fonts, on one line.
    double textWidth(const Label& label) {
        GtkWidget* canvas = gtk_window_get_child(static_cast<GtkWindow*>(Display::nativeWindow(*window)));
        PangoLayout* layout =
            plat::display::makeLayout(canvas, label.text().value_or(""), plat::display::labelStyle(label, -1));
        const double width = plat::display::layoutSize(layout).width;
        g_object_unref(layout);
        return width;
    }
};

// A list grows to its widest entry, measured in the fonts it is drawn with, and each row's label
// spans its row from the row's inset to the same inset before its right edge: every entry shows
// whole.
TEST_F(ScreenTextTest, ADropDownRowShowsItsEntryWhole) {
    ASSERT_TRUE(display_.started());
    open(375, 667);
    auto anchor = View::make({50, 100, 275, 40});
    window->addSubview(anchor);
    auto list = DropDownZQ::make();
    list->setAnchorView(anchor);
    const std::vector<std::string> entries = {"Single payment", "3 payments of 833.30 EUR without interest",
                                              "12 payments of 208.33 EUR"};
    list->setDataSource(entries);
    ASSERT_TRUE(list->show().canBeDisplayed);
    solve();
    advance(1);  // the entrance animation
    solve();
    const Rect rows = placed(parts(*list).tableViewContainer());
    ASSERT_GT(rows.width(), 275) << "the list takes its widest entry's width: " << show(rows);
    for (int row = 0; row < int(entries.size()); ++row) {
        SCOPED_TRACE(entries[size_t(row)]);
        auto cell =
            std::dynamic_pointer_cast<DropDownCell>(parts(*list).tableView().cellForRow(IndexPath::make(row, 0)));
        ASSERT_TRUE(cell && cell->optionLabel());
        const Label& label = *cell->optionLabel();
        ASSERT_EQ(label.text().value_or(""), entries[size_t(row)]);
        const Rect frame = placed(label);
        EXPECT_NEAR(frame.minX(), rows.minX() + 15, 1) << show(frame) << " in its row " << show(rows);
        EXPECT_NEAR(frame.maxX(), rows.maxX() - 15, 1) << show(frame) << " in its row " << show(rows);
        EXPECT_GE(frame.width() + 1, textWidth(label)) << "the text is cut: " << show(frame);
    }
    list->hide();
}

// A saved-card tile, at the size the selector gives it, shows its masked number whole: the bullets
// and the last four digits, beside the brand's logo and inside the tile's box.
TEST_F(ScreenTextTest, ASavedCardTileShowsItsMaskedNumberWhole) {
    ASSERT_TRUE(display_.started());
    open(375, 667);
    auto tile = TokenContentView::make({20, 100, 100, 52});
    tile->configure("4970100000000003", "CB");
    root->view()->addSubview(tile);
    solve();
    auto number = parts(*tile).lbCardNumber();
    auto logo = parts(*tile).imgBrand();
    auto box = parts(*tile).containerView();
    ASSERT_TRUE(number && logo && box);
    ASSERT_EQ(number->text().value_or(""), "\u2022\u2022\u2022\u20220003");
    const Rect frame = placed(*number);
    EXPECT_GE(frame.width() + 1, textWidth(*number)) << "the number is cut: " << show(frame);
    EXPECT_GE(frame.minX(), placed(*logo).maxX()) << "the number runs over the logo";
    EXPECT_LE(frame.maxX(), placed(*box).maxX()) << "the number runs out of the tile";
}

// A plain row holding a picture shows it at the row's leading edge, centred, at its own size, and
// its text after it: the test-card form's rows, the outcome's picture and the card's description.
TEST_F(ScreenTextTest, APlainRowShowsItsPictureBeforeItsText) {
    ASSERT_TRUE(display_.started());
    open(375, 667);
    auto picture = Image::named("ImgAcceptedStatus", *BundleUtil::getBundle());
    ASSERT_NE(picture, nullptr);
    auto cell = std::make_shared<TableViewCell>(CellStyle::default_, "row");
    cell->setFrame({0, 100, 375, 44});
    cell->textLabel().setText("Accepted payment");
    cell->imageView().setImage(picture);
    root->view()->addSubview(cell);
    solve();
    const Rect row = placed(*cell);
    const Rect image = placed(cell->imageView());
    const Rect text = placed(cell->textLabel());
    EXPECT_EQ(image.size, picture->size()) << show(image);
    EXPECT_NEAR(image.minX(), row.minX() + 15, 0.5) << show(image);
    EXPECT_NEAR(image.midY(), row.midY(), 0.5) << show(image) << " in " << show(row);
    EXPECT_NEAR(text.minX(), image.maxX() + 15, 0.5) << show(text) << " after " << show(image);
    EXPECT_NEAR(text.maxX(), row.maxX() - 15, 0.5) << show(text);
    EXPECT_GE(text.width() + 1, textWidth(cell->textLabel())) << show(text);
}

}  // namespace
}  // namespace vemo::test
