// The library's screens solved in a real window: the frames the solver gives equal the sizes the
// screens compute and the places their layouts state (the selector's tile areas, the test-card
// form's rows of brand tiles, the drop-down list's container, the busy overlay, the message banner
// and the help dialog), each as a table of cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/Screenshot.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/ViewController.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorGenerator.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorViewController.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorViewDelegate.h"
#include "sdk/Engine/TestCardForm/TestCardFormViewController.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Manager/TestCards/TestCardsFileManager.h"
#include "sdk/Model/Brand.h"
#include "sdk/Model/DNA/DNA.h"
#include "sdk/Model/DNA/Field.h"
#include "sdk/Model/TestCard/TestCardStatus.h"
#include "sdk/View/CVVHelperView.h"
#include "sdk/View/DropDown/src/DropDownZQ.h"
#include "sdk/View/HelperView.h"
#include "sdk/View/LoadingView.h"
#include "sdk/View/MessageView.h"
#include "tests/display/ShownScreenFixture.h"
#include "tests/support/CVVHelperViewTestAccess.h"
#include "tests/support/DropDownZQTestAccess.h"
#include "tests/support/PaymentSelectorTestAccess.h"
#include "tests/support/TestCardFormTestAccess.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;
using plat::display::Display;

class ScreenGeometryTest : public ShownScreenFixture {
protected:
    void present(const Ref<ViewController>& screen) {
        screen->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
        root->present(screen, false);
        solve();
    }
    // A field as the form's renderers build one (17-point text, no height of its own, its label
    // and line in colours of their own) on a white screen, `top` points down.
    Ref<ErrorTextField> formField(const std::string& placeholder, const std::string& text, double top = 100) {
        root->view()->setBackgroundColor(Color::white());
        auto field = ErrorTextField::make({20, 100, 200, 30});
        field->setFont(Font::system(17));
        field->setPlaceholder(placeholder);
        field->setText(text);
        field->setFirstStateColor(Color::rgb(1, 0, 0));
        field->setFirstEditingColor(Color::rgb(1, 0, 0));
        field->setSecondStateColor(Color::rgb(0, 0, 1));
        field->setSecondEditingColor(Color::rgb(0, 0, 1));
        field->setBorderStyle(TextBorderStyle::none);
        root->view()->addSubview(field);
        Layout::make(*field, [&](Maker& m) {
            m.top().equalTo(*root->view()).offset(top);
            m.left().equalTo(*root->view()).offset(20);
            m.right().equalTo(*root->view()).offset(-20);
        });
        return field;
    }
};

Ref<Category> category(const std::string& name) { return std::make_shared<Category>(name, CategoryAppId::card); }

Ref<Token> token(int index) {
    auto field = std::make_shared<Field>();
    field->fieldName = DNAParserConstant::kFieldPanKey;
    field->value = "497010000000000" + std::to_string(index);
    return std::make_shared<Token>("tok" + std::to_string(index),
                                   std::make_shared<Card>("VISA", std::vector<Ref<Field>>{field}));
}

TEST_F(ScreenGeometryTest, SelectorAreasTakeTheSizesOfTheirRows) {
    ASSERT_TRUE(display_.started());
    struct Case {
        const char* name;
        double width, height;
        DeviceOrientation orientation;
        UserInterfaceIdiom idiom;
        int categories, tokens;
        std::vector<double> categoryRows;  // widths, one under another, each 55 high
        Size categoryContainer;  // a lone short row's spans the window between the 10-point insets
        double categoryArea, labelTop;
        std::vector<double> tokenRows;  // widths, each 52 high
        Size tokenContainer;
        double tokenArea;
    };
    const auto up = DeviceOrientation::portrait;
    const auto phone = UserInterfaceIdiom::phone;
    const std::vector<Case> cases = {
        {"phone, three categories", 375, 667, up, phone, 3, 0, {465}, {465, 55}, 145, 10, {}, {100, 0}, 50},
        {"phone, four saved cards", 375, 667, up, phone, 1, 4, {155}, {355, 55}, 145, 10, {300, 100}, {300, 104}, 154},
        {"phone, two categories", 375, 667, up, phone, 2, 0, {310}, {355, 55}, 145, 10, {}, {100, 0}, 50},
        {"phone, five categories", 375, 667, up, phone, 5, 0, {465, 310}, {465, 110}, 200, 10, {}, {100, 0}, 50},
        {"phone on its side, two categories",
         812,
         375,
         DeviceOrientation::landscapeLeft,
         phone,
         2,
         0,
         {310},
         {792, 55},
         145,
         40,
         {},
         {100, 0},
         50},
        {"tablet, five categories, eight saved cards",
         768,
         1024,
         up,
         UserInterfaceIdiom::pad,
         5,
         8,
         {620, 155},
         {620, 110},
         200,
         10,
         {700, 100},
         {700, 104},
         154},
    };
    const std::vector<std::string> names = {"creditCards", "debitCards", "debitCreditCards", "giftCards", "mealCards"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.width, c.height, c.orientation, c.idiom);
        auto dna = std::make_shared<DNA>();
        std::vector<Ref<Category>> categories;
        for (int i = 0; i < c.categories; ++i) categories.push_back(category(names[size_t(i) % names.size()]));
        std::vector<Ref<Token>> tokens;
        for (int i = 0; i < c.tokens; ++i) tokens.push_back(token(i));
        dna->setCategoryList(std::move(categories));
        dna->setTokenList(std::move(tokens));
        auto generator = std::make_shared<PaymentSelectorGenerator>(dna);
        auto screen = std::static_pointer_cast<PaymentSelectorViewController>(generator->generate());
        present(screen);

        auto check = [&](StackView& container, View& area, const std::vector<double>& rows, double tileHeight,
                         Size size, double areaHeight) {
            const auto& arranged = container.arrangedSubviews();
            ASSERT_EQ(arranged.size(), rows.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                const Rect row = placed(*arranged[i]);
                EXPECT_EQ(row.size, Size(rows[i], tileHeight)) << "row " << i << " " << show(row);
                EXPECT_EQ(row.minY(), placed(container).minY() + double(i) * tileHeight) << "row " << i;
                EXPECT_NEAR(row.midX(), placed(container).midX(), 0.5) << "row " << i << " centred";
                // Its tiles side by side, each covered by its button.
                double x = row.minX();
                for (const auto& tile : static_cast<StackView&>(*arranged[i]).arrangedSubviews()) {
                    const Rect t = placed(*tile);
                    EXPECT_EQ(t.minX(), x) << "row " << i << " tile " << show(t);
                    EXPECT_EQ(t.minY(), row.minY());
                    ASSERT_FALSE(tile->subviews().empty());
                    EXPECT_EQ(placed(*tile->subviews().back()), t) << "the button covers the tile";
                    x = t.maxX();
                }
                EXPECT_EQ(x, row.maxX());
            }
            EXPECT_EQ(placed(container).size, size) << show(placed(container));
            if (!rows.empty()) {
                EXPECT_EQ(placed(area).height(), areaHeight);
            }
        };
        auto categoryView = parts(*screen).categoryView();
        auto tokenView = parts(*screen).tokenView();
        ASSERT_TRUE(categoryView && tokenView);
        check(*parts(*screen).categoryContainerView(), *categoryView, c.categoryRows, 55, c.categoryContainer,
              c.categoryArea);
        check(*parts(*screen).tokenContainerView(), *tokenView, c.tokenRows, 52, c.tokenContainer, c.tokenArea);
        EXPECT_EQ(placed(*parts(*screen).lbOthersPaymentModes()).minY() - placed(*categoryView).minY(), c.labelTop);
        // The saved-card area stays where the screen puts it, 70 points down, however tall it grows
        // (or empty), and the category area follows it; never the other way round (the saved cards
        // and their title pushed up off the screen).
        EXPECT_EQ(placed(*tokenView).minY() - placed(*parts(*screen).containerView()).minY(), 70)
            << show(placed(*tokenView));
        EXPECT_EQ(placed(*categoryView).minY(), placed(*tokenView).maxY() + 10) << "categories below the saved cards";
        if (c.tokens > 0) {
            EXPECT_EQ(placed(*parts(*screen).lbPaymentModes()).minY() - placed(*tokenView).minY(), c.labelTop);
        }
        root->dismiss(false);
    }
}

// Three category tiles a row, 155 points each, on phones 320, 375 and 414 points wide: the row
// stays whole and wider than the window, and a person reaches each tile (by the sideways wheel, or
// dragging the row) and taps it; a drag over a tile is no tap.
TEST_F(ScreenGeometryTest, EachCategoryTileOfARowWiderThanThePhoneIsReachedAndTapped) {
    ASSERT_TRUE(display_.started());
    struct Picks : PaymentSelectorViewDelegate {
        std::vector<std::string> names;
        void didCategorySelectedInView(const Ref<Category>& category) override { names.push_back(category->name); }
        void didPaymentCanceledInView() override {}
        void didTokenSelectedInView(const Ref<Token>&) override {}
    };
    struct Case {
        double width, height;
        bool drag;  // reach the tiles by dragging the row, else by the sideways wheel
    };
    const std::vector<std::string> names = {"creditCards", "debitCards", "debitCreditCards"};
    for (const Case& c : {Case{320, 568, true}, Case{375, 667, false}, Case{414, 896, true}}) {
        SCOPED_TRACE(c.width);
        open(c.width, c.height);
        auto dna = std::make_shared<DNA>();
        std::vector<Ref<Category>> categories;
        for (const auto& name : names) categories.push_back(category(name));
        dna->setCategoryList(std::move(categories));
        dna->setTokenList({token(0), token(1)});
        auto generator = std::make_shared<PaymentSelectorGenerator>(dna);
        auto screen = std::static_pointer_cast<PaymentSelectorViewController>(generator->generate());
        auto picks = std::make_shared<Picks>();
        screen->setDelegate(picks);
        present(screen);
        ASSERT_TRUE(settle([&] { return Display::framesDrawn(*window) > 0; }));
        XInput input(*window);
        ASSERT_TRUE(input.ready());
        const auto& arranged = parts(*screen).categoryContainerView()->arrangedSubviews();
        ASSERT_EQ(arranged.size(), 1u);
        const auto tiles = static_cast<StackView&>(*arranged[0]).arrangedSubviews();
        ASSERT_EQ(tiles.size(), 3u);
        EXPECT_EQ(placed(*arranged[0]).size, Size(465, 55)) << "the row keeps three whole tiles";
        const Rect windowRect{{0, 0}, window->frame().size};
        for (size_t i = 0; i < tiles.size(); ++i) {
            SCOPED_TRACE(names[i]);
            const auto shown = [&] {
                const Rect t = placed(*tiles[i]);
                return t.minX() >= 0 && t.maxX() <= windowRect.maxX();
            };
            if (!shown()) {
                const Point over{windowRect.maxX() - 20, placed(*tiles[0]).midY()};
                if (c.drag)
                    input.drag(over, {over.x - (placed(*tiles[i]).maxX() - windowRect.maxX()) - 10, over.y});
                else
                    settle([&] {
                        if (!shown()) input.wheel(over, 7);
                        return shown();
                    });
                ASSERT_TRUE(settle(shown)) << "the tile stays at " << show(placed(*tiles[i]));
                EXPECT_TRUE(picks->names.size() == i) << "scrolling picked a tile";
            }
            const Rect t = placed(*tiles[i]);
            input.click({t.midX(), t.midY()});
            ASSERT_TRUE(settle([&] { return picks->names.size() == i + 1; })) << "the tap did not pick it";
            EXPECT_EQ(picks->names.back(), names[i]);
        }
        root->dismiss(false);
    }
}

TEST_F(ScreenGeometryTest, TestCardBrandTilesFillRowsByTheScreensWidth) {
    ASSERT_TRUE(display_.started());
    struct Case {
        double width, height;
        size_t perRow;
    };
    const std::vector<Case> cases = {{320, 568, 4}, {375, 667, 4}, {414, 896, 5}, {768, 1024, 9}, {1024, 768, 13}};
    const std::vector<BrandEntry> entries = {Brand::kVisaBrand, Brand::kMastercardBrand, Brand::kAmexBrand,
                                             Brand::kCarteBancaireBrand};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        open(c.width, c.height);
        auto form = std::make_shared<TestCardFormViewController>();
        std::vector<Ref<TestBrand>> brands;
        for (size_t i = 0; i < 15; ++i) {
            std::vector<Ref<TestCard>> cards{
                std::make_shared<TestCard>("4970100000000014", TestCardStatus::kAccepted, "kLangTestCardAcceptedKey",
                                           std::vector<std::string>{entries[i % entries.size()].brandName})};
            brands.push_back(std::make_shared<TestBrand>(entries[i % entries.size()], std::move(cards)));
        }
        form->setTestBrandList(std::move(brands));
        present(form);
        auto logos = parts(*form).viewLogoCards();
        ASSERT_NE(logos, nullptr);
        const auto& rows = logos->arrangedSubviews();
        ASSERT_GE(rows.size(), 2u);
        const Rect windowRect{{0, 0}, window->frame().size};
        double top = -1;
        for (size_t r = 0; r < rows.size(); ++r) {
            const auto& tiles = static_cast<StackView&>(*rows[r]).arrangedSubviews();
            if (r + 1 < rows.size()) {
                EXPECT_EQ(tiles.size(), c.perRow) << "row " << r;
            }
            const Rect row = placed(*rows[r]);
            EXPECT_GT(row.minY(), top) << "rows one under another";
            top = row.minY();
            EXPECT_NEAR(row.midX(), windowRect.midX(), 0.5) << "row " << r << " centred " << show(row);
            // 70 × 55 tiles, 5 points apart, inside the window.
            for (size_t t = 0; t < tiles.size(); ++t) {
                const Rect tile = placed(*tiles[t]);
                EXPECT_EQ(tile.size, Size(70, 55)) << "row " << r << " tile " << t << " " << show(tile);
                if (t > 0) {
                    EXPECT_EQ(tile.minX() - placed(*tiles[t - 1]).maxX(), 5) << "row " << r << " tile " << t;
                }
                EXPECT_TRUE(tile.minX() >= 0 && tile.maxX() <= windowRect.maxX()) << show(tile);
            }
        }
        root->dismiss(false);
    }
}

// The shipped test cards (13 brands: four rows of tiles on a phone, two on a tablet): once a brand
// is chosen its list of cards starts below the last row of tiles, and a person's click reaches
// every tile (MAESTRO's, first of the second row, included) and chooses its brand.
TEST_F(ScreenGeometryTest, TheTestCardListStartsBelowTheTilesAndEveryTileTakesAClick) {
    ASSERT_TRUE(display_.started());
    struct Case {
        double width, height;
        UserInterfaceIdiom idiom;
    };
    for (const Case& c : {Case{320, 568, UserInterfaceIdiom::phone}, Case{375, 667, UserInterfaceIdiom::phone},
                          Case{768, 1024, UserInterfaceIdiom::pad}}) {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        open(c.width, c.height, DeviceOrientation::portrait, c.idiom);
        auto form = std::make_shared<TestCardFormViewController>();
        form->setTestBrandList(TestCardsFileManager::instance()->getTestBrandList(
            {"VISA", "MASTERCARD", "AMEX", "CB", "MAESTRO", "BANCONTACT", "DINERS", "DISCOVER", "JCB", "UNIONPAY",
             "ELO", "HIPERCARD", "CARNET"}));
        const size_t brands = parts(*form).testBrandList().size();
        ASSERT_GE(brands, 5u);
        present(form);
        ASSERT_TRUE(settle([&] { return Display::framesDrawn(*window) > 0; }));
        XInput input(*window);
        ASSERT_TRUE(input.ready());
        auto logos = parts(*form).viewLogoCards();
        ASSERT_NE(logos, nullptr);
        std::vector<View*> tiles;
        for (const auto& row : logos->arrangedSubviews())
            for (const auto& tile : static_cast<StackView&>(*row).arrangedSubviews()) tiles.push_back(tile.get());
        ASSERT_EQ(tiles.size(), brands);
        ASSERT_GE(logos->arrangedSubviews().size(), 2u);
        // Every tile, in the file's order (the last first: the list shows once the first is chosen).
        for (size_t i = tiles.size(); i-- > 0;) {
            const auto& expected = parts(*form).testBrandList()[i]->brand.brandName;
            SCOPED_TRACE(expected);
            solve();
            const Rect tile = placed(*tiles[i]);
            input.click({tile.midX(), tile.midY()});
            ASSERT_TRUE(settle([&] {
                const auto& chosen = parts(*form).selectedBrand();
                return chosen && chosen->brand.brandName == expected;
            })) << "the click at "
                << show(tile) << " chose "
                << (parts(*form).selectedBrand() ? parts(*form).selectedBrand()->brand.brandName : "nothing")
                << (form->presentingViewController() ? "" : " and closed the form");
            ASSERT_NE(form->presentingViewController(), nullptr) << "the click chose a card and closed the form";
            solve();
            auto table = parts(*form).tbOptions();
            auto separator = parts(*form).separatorView();
            ASSERT_FALSE(table->isHidden());
            const double tilesEnd = placed(*logos->arrangedSubviews().back()).maxY();
            EXPECT_GE(placed(*separator).minY(), tilesEnd) << "separator at " << show(placed(*separator));
            EXPECT_GE(placed(*table).minY(), tilesEnd) << "list at " << show(placed(*table));
            EXPECT_NEAR(placed(*table).maxY(), c.height, 0.5) << "the list ends at the window's bottom";
        }
        root->dismiss(false);
    }
}

// Window 375 × 667, rows 44 high: the container is solved where the list's own layout puts it.
TEST_F(ScreenGeometryTest, DropDownContainerLiesWhereTheListsLayoutPutsIt) {
    ASSERT_TRUE(display_.started());
    using Direction = DropDownZQ::Direction;
    struct Case {
        const char* name;
        Rect anchor;
        int rows;
        Direction direction;
        double offsetFromWindowBottom;
        std::optional<double> width;
        std::optional<Rect> keyboard;
        Rect expected;
    };
    const std::vector<Case> cases = {
        {"fits below", {20, 100, 200, 40}, 3, Direction::any, 0, {}, {}, {20, 100, 200, 132}},
        {"cut 20 + offset above the window bottom",
         {20, 560, 200, 40},
         3,
         Direction::bottom,
         10,
         {},
         {},
         {20, 560, 200, 77}},
        {"cut 20 above the keyboard",
         {20, 300, 200, 40},
         3,
         Direction::bottom,
         100,
         {},
         Rect(0, 400, 375, 267),
         {20, 300, 200, 80}},
        {"any: the top overflows less", {20, 600, 200, 40}, 10, Direction::any, 0, {}, {}, {20, 200, 200, 440}},
        {"top without room is cut from the top", {20, 50, 200, 40}, 3, Direction::top, 0, {}, {}, {20, 20, 200, 70}},
        {"exactly one visible row", {20, 603, 200, 40}, 3, Direction::bottom, 0, {}, {}, {20, 603, 200, 44}},
        {"explicit width moved in at the right edge",
         {330, 100, 50, 40},
         2,
         Direction::any,
         0,
         100.0,
         {},
         {275, 100, 100, 88}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(375, 667);
        DropDownZQ::startListeningToKeyboard();  // as the app does before a keyboard shows
        if (c.keyboard)
            driver.keyboardWillShow(*c.keyboard);
        else
            driver.keyboardWillHide(Rect(0, 667, 375, 260));
        auto anchor = View::make(c.anchor);
        window->addSubview(anchor);
        auto list = DropDownZQ::make();
        list->setAnchorView(anchor);
        std::vector<std::string> rows;
        for (int i = 0; i < c.rows; ++i) rows.push_back(std::string(3, char('a' + i)));
        list->setDataSource(rows);
        list->setDirection(c.direction);
        list->setOffsetFromWindowBottom(c.offsetFromWindowBottom);
        list->setWidth(c.width);
        ASSERT_TRUE(list->show().canBeDisplayed);
        solve();
        EXPECT_EQ(placed(*list), Rect({0, 0}, window->frame().size)) << "the list covers the window";
        EXPECT_EQ(placed(parts(*list).tableViewContainer()), c.expected)
            << show(placed(parts(*list).tableViewContainer()));
        EXPECT_EQ(placed(parts(*list).tableView()), c.expected) << "the table fills its container";
        list->hide();
    }
}

// The list's own colour property names its table's colour; the window-wide view it lays over the
// screen is filled with its dimming colour (clear), so the screen stays visible around the rows.
TEST_F(ScreenGeometryTest, AnOpenListLeavesTheScreenAroundItVisible) {
    ASSERT_TRUE(display_.started());
    open(375, 667);
    const Color screen = Color::rgb(0.8, 0.1, 0.1);
    root->view()->setBackgroundColor(screen);
    auto anchor = View::make({20, 100, 200, 40});
    window->addSubview(anchor);
    auto list = DropDownZQ::make();
    list->setAnchorView(anchor);
    list->setDataSource({"aaa", "bbb", "ccc"});
    ASSERT_TRUE(list->show().canBeDisplayed);
    solve();
    advance(1);  // the entrance animation
    solve();
    const plat::display::Pixels shot = nextFrame(*window);
    ASSERT_FALSE(HasFailure());
    const Rect rows = placed(parts(*list).tableViewContainer());
    struct Case {
        const char* where;
        Point at;
        std::optional<Color> expected;  // none: anything but the screen's colour
    };
    for (const Case& c : {Case{"below the rows", {rows.midX(), rows.maxY() + 100}, screen},
                          Case{"right of the rows", {rows.maxX() + 40, rows.midY()}, screen},
                          Case{"on a row", {rows.midX(), rows.minY() + 10}, std::nullopt}}) {
        SCOPED_TRACE(c.where);
        const Color drawn = shot.at(int(c.at.x), int(c.at.y));
        const double off =
            std::max({std::fabs(drawn.r - screen.r), std::fabs(drawn.g - screen.g), std::fabs(drawn.b - screen.b)});
        if (c.expected)
            EXPECT_LT(off, 0.02) << drawn.r << "," << drawn.g << "," << drawn.b;
        else
            EXPECT_GT(off, 0.3) << "the rows are drawn over the screen";
    }
    list->hide();
}

// A field's label shows its placeholder: resting in the field while the field is empty, floating
// above it in a band narrower than its line while the field is edited or holds text. Either way the
// label's line is drawn whole (cap tops and descenders), and the text area shows no placeholder of
// its own.
TEST_F(ScreenGeometryTest, AFieldsLabelIsDrawnWholeAndOnce) {
    ASSERT_TRUE(display_.started());
    struct Case {
        const char* name;
        const char* text;
        bool editing;
        bool floats;
    };
    for (const Case& c : {Case{"empty", "", false, false}, Case{"edited while empty", "", true, true},
                          Case{"filled", "4970", false, true}}) {
        SCOPED_TRACE(c.name);
        open(375, 667);
        auto field = formField("Expiry", c.text);
        solve();
        if (c.editing) {
            ASSERT_TRUE(field->becomeFirstResponder());
        }
        field->layoutSubviews();
        solve();
        const plat::display::Pixels shot = nextFrame(*window);
        const Rect box = placed(*field);
        const Rect label = placed(field->placeholderLabel());
        ASSERT_GT(box.height(), 10);
        EXPECT_EQ(label.maxY() <= box.minY() + 0.5, c.floats) << show(label) << " in " << show(box);
        // The label's red: its rows from the top of its line to the bottom of its descenders.
        int top = shot.height, bottom = -1, inkInTextArea = 0;
        for (int y = int(box.minY()) - 30; y < int(box.maxY()); ++y)
            for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
                const Color p = shot.at(x, y);
                if (p.r > 0.9 && p.g < 0.6 && p.b < 0.6) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
                if (y >= box.minY() + 2 && y < box.maxY() - 2 && std::min({p.r, p.g, p.b}) < 0.7) ++inkInTextArea;
            }
        ASSERT_GE(bottom, 0) << "no label drawn";
        // A line of 17-point text at rest, of the 13-point caption floating.
        EXPECT_GE(bottom - top + 1, c.floats ? 12 : 15) << "the label's line is cut: rows " << top << " to " << bottom;
        // Below a floating label an empty field's text area holds at most the caret.
        if (c.editing) {
            EXPECT_LT(inkInTextArea, 40) << "the text area shows a placeholder of its own";
        }
        if (c.editing) field->resignFirstResponder(true);
    }
}

// A clear button laid over a field, pinned to its edges (how a list field takes its clicks), has
// no content of its own: the field keeps the height its text needs, as a plain field does.
TEST_F(ScreenGeometryTest, AnEmptyButtonOverAFieldLeavesTheFieldItsHeight) {
    ASSERT_TRUE(display_.started());
    open(375, 667);
    auto plain = formField("Document", "");
    auto list = formField("Document", "", 200);
    auto overlay = Button::make(ButtonType::custom, {0, 0, 200, 40});
    overlay->setBackgroundColor(Color::clear());
    list->addSubview(overlay);
    Layout::make(*overlay, [&](Maker& m) {
        m.top().equalTo(*list);
        m.left().equalTo(*list);
        m.right().equalTo(*list);
        m.bottom().equalTo(*list);
    });
    solve();
    ASSERT_GT(placed(*plain).height(), 10);
    EXPECT_EQ(placed(*list).height(), placed(*plain).height()) << show(placed(*list));
    EXPECT_EQ(placed(*overlay), placed(*list));
}

TEST_F(ScreenGeometryTest, BusyOverlayAndBannerBoxesFollowTheScreensWidth) {
    ASSERT_TRUE(display_.started());
    for (double width : {320.0, 375.0, 768.0}) {
        SCOPED_TRACE(width);
        open(width, 667);
        auto main = root->view();
        // The pay button the banner hangs under.
        auto pay = View::make({20, 300, width - 40, 50});
        main->addSubview(pay);

        auto overlay = std::make_shared<LoadingView>(Screen::main().bounds());
        overlay->customizeView("Payment in process\nOrder 1234");
        main->addSubview(overlay);
        overlay->configureConstrainsForView(*main);
        auto banner = MessageView::make({0, 0, 30, 0});
        banner->setMessageText("The payment was refused.\nPlease try again.");
        main->addSubview(banner);
        const double bannerHeight = banner->configureConstrainsForMsgView(*pay, *main);
        solve();

        // The overlay's margins lie on the parent's; its text is set 50 narrower than the screen.
        ASSERT_TRUE(overlay->contentRoot() && overlay->lbMessage() && overlay->containerView());
        EXPECT_EQ(placed(*overlay->contentRoot()), placed(*main));
        const Rect text = placed(*overlay->lbMessage());
        const Rect box = placed(*overlay->containerView());
        EXPECT_EQ(text.width(), width - 50) << show(text);
        // Edges are whole points: a box centred at a half point may round a point either way.
        EXPECT_NEAR(text.height(), overlay->nslcMessageHeigth()->constant, 1) << show(text);
        EXPECT_NEAR(box.height(), overlay->nslcContainerViewHeigth()->constant, 1) << show(box);
        EXPECT_TRUE(box.minX() <= text.minX() && text.maxX() <= box.maxX() && box.minY() <= text.minY() &&
                    text.maxY() <= box.maxY())
            << "text " << show(text) << " in box " << show(box);
        EXPECT_NEAR(box.midX(), width / 2, 0.5);
        EXPECT_NEAR(box.midY(), 667 / 2.0, 0.5);

        // The banner: 30 below the pay button, centred on it, 20 narrower than its parent, the
        // text 30 narrower than the screen, as tall as its box says.
        ASSERT_TRUE(banner->contentRoot() && banner->lbMessage() && banner->containerView());
        const Rect content = placed(*banner->contentRoot());
        EXPECT_EQ(content.minY(), placed(*pay).maxY() + 30) << show(content);
        EXPECT_EQ(content.width(), width - 20) << show(content);
        EXPECT_DOUBLE_EQ(content.midX(), placed(*pay).midX());
        const Rect bannerBox = placed(*banner->containerView());
        EXPECT_EQ(bannerBox, Rect(content.minX(), content.minY(), content.width(), std::round(bannerHeight)))
            << show(bannerBox);
        const Rect message = placed(*banner->lbMessage());
        EXPECT_EQ(message.width(), width - 30) << show(message);
        EXPECT_DOUBLE_EQ(message.height(), std::round(banner->nslcMessageHeigth()->constant)) << show(message);
        EXPECT_NEAR(message.midY(), bannerBox.midY(), 0.5);
    }
}

// The busy overlay draws all the lines its box was sized for (a message of one paragraph wraps, it
// is not cut to one ellipsized line) and the spinning indicator above them.
TEST_F(ScreenGeometryTest, BusyOverlayDrawsEveryLineOfItsMessageAndItsSpinner) {
    ASSERT_TRUE(display_.started());
    open(375, 667);
    auto main = root->view();
    auto overlay = std::make_shared<LoadingView>(Screen::main().bounds());
    overlay->customizeView("Payment of 2,499.90 EUR for order ORDER-2026-12-14-000123 in process");
    main->addSubview(overlay);
    overlay->configureConstrainsForView(*main);
    solve();
    const plat::display::Pixels shot = nextFrame(*window);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(overlay->lbMessage() && overlay->containerView() && overlay->loadingIndicator());
    const Rect box = placed(*overlay->containerView());
    const Color paper = shot.at(int(box.minX()) + 3, int(box.minY()) + 3);
    auto inked = [&](int x, int y) {
        const Color c = shot.at(x, y);
        return std::max({std::fabs(c.r - paper.r), std::fabs(c.g - paper.g), std::fabs(c.b - paper.b)}) > 0.3;
    };
    // Lines of text: runs of rows with ink, between blank rows.
    const Rect text = placed(*overlay->lbMessage());
    int lines = 0;
    bool inLine = false;
    for (int y = int(text.minY()); y < int(text.maxY()); ++y) {
        bool ink = false;
        for (int x = int(text.minX()); x < int(text.maxX()) && !ink; ++x) ink = inked(x, y);
        if (ink && !inLine) ++lines;
        inLine = ink;
    }
    const double measured = overlay->nslcMessageHeigth()->constant - LoadingView::kMessageExtra;
    ASSERT_GT(measured, 30) << "the message is measured on two lines or more";
    EXPECT_GE(lines, 2) << "lines drawn for a text measured " << measured << " high";
    int spinner = 0;
    const Rect indicator = placed(*overlay->loadingIndicator());
    for (int y = int(indicator.minY()); y < int(indicator.maxY()); ++y)
        for (int x = int(indicator.minX()); x < int(indicator.maxX()); ++x) spinner += inked(x, y) ? 1 : 0;
    EXPECT_GT(spinner, 20) << "the indicator is drawn in " << show(indicator);
}

TEST_F(ScreenGeometryTest, HelpDialogInsetsItsContent) {
    ASSERT_TRUE(display_.started());
    struct Case {
        double width, height, contentHeight;
    };
    for (const Case& c : std::vector<Case>{{375, 667, 100}, {320, 568, 300}, {768, 1024, 40}}) {
        SCOPED_TRACE(c.width);
        open(c.width, c.height);
        auto content = View::make({0, 0, 10, 10});
        Layout::make(*content, [&](Maker& m) { m.height().equalTo(c.contentHeight); });
        auto dialog = HelperView::make(content);
        root->view()->addSubview(dialog);  // where showing puts it
        solve();
        ASSERT_TRUE(dialog->containerView() && dialog->contentView());
        const Rect box = placed(*dialog->containerView());
        const Rect area = placed(*dialog->contentView());
        const Rect inner = placed(*content);
        EXPECT_EQ(inner, Rect(area.minX() + 20, area.minY() + 20, area.width() - 40, c.contentHeight)) << show(inner);
        EXPECT_EQ(area.maxY(), inner.maxY());
        EXPECT_EQ(box.maxY(), area.maxY() + 50) << show(box);
        // The box's top: half the screen less half the box as the layout first gave it (220).
        EXPECT_NEAR(box.minY(), c.height / 2 - 110, 0.5) << show(box);
        EXPECT_TRUE(box.minX() >= 0 && box.maxX() <= c.width) << show(box);
        EXPECT_NEAR(box.midX(), c.width / 2, 0.5);
        // The close button lies in the box, below the content.
        const Rect close = placed(*dialog->btnClose());
        EXPECT_GE(close.minY(), inner.maxY()) << show(close);
        EXPECT_LE(close.maxY(), box.maxY()) << show(close);
        dialog->removeFromSuperview();

        // The security-code help, whose own layout is drawn at another width, fits the box too.
        auto help = CVVHelperView::make("VISA", c.width);
        auto helpDialog = HelperView::make(help);
        root->view()->addSubview(helpDialog);
        solve();
        const Rect helpBox = placed(*helpDialog->containerView());
        const Rect helpArea = placed(*helpDialog->contentView());
        EXPECT_EQ(helpBox.width(), c.width - 40) << show(helpBox);
        EXPECT_EQ(placed(*help).width(), helpArea.width() - 40) << show(placed(*help));
        ASSERT_TRUE(parts(*help).lbHelpMessage());
        EXPECT_EQ(placed(*parts(*help).lbHelpMessage()).width(), helpArea.width() - 40);
        helpDialog->removeFromSuperview();
    }
}

}  // namespace
}  // namespace vemo::test
