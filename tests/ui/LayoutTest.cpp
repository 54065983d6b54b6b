#include "UiFixture.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Utf.h"
#include "platform/ui/DisplayObserver.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/Layout.h"

using namespace plat::ui;
using plat::Ref;

using LayoutTest = UiTest;

TEST_F(LayoutTest, BuilderRecordsConstraintsAndHandlesDeactivateThem) {
    auto parent = View::make({0, 0, 300, 300});
    auto field = View::make();
    auto label = View::make();
    parent->addSubview(field);
    parent->addSubview(label);
    auto handles = Layout::make(*label, [&](Maker& m) {
        m.top().equalTo(*field, Attribute::bottom).offset(15);
        m.left().equalTo(20);
        m.height().greaterThanOrEqualTo(*field);
        m.width().equalTo(100);
    });
    EXPECT_FALSE(label->translatesAutoresizingMaskIntoConstraints());
    ASSERT_EQ(handles.size(), 4u);
    auto& top = handles[0]->constraint();
    EXPECT_EQ(top.secondItem.lock().get(), static_cast<plat::Object*>(field.get()));
    EXPECT_EQ(top.secondAttr, Attribute::bottom);
    EXPECT_EQ(top.constant, 15);
    EXPECT_EQ(handles[1]->constraint().secondItem.lock().get(), static_cast<plat::Object*>(parent.get()));
    EXPECT_EQ(handles[1]->constraint().constant, 20);
    EXPECT_EQ(handles[2]->constraint().relation, Relation::greaterThanOrEqual);
    EXPECT_TRUE(handles[3]->constraint().secondItem.expired());  // a plain size
    EXPECT_EQ(label->frame(), Rect());  // no solver: nothing moves

    handles[0]->deactivate();
    EXPECT_FALSE(handles[0]->isActive());
    EXPECT_EQ(Layout::constraintsFor(*label).size(), 3u);
    Layout::removeAll(*label);
    EXPECT_TRUE(Layout::constraintsFor(*label).empty());
    EXPECT_FALSE(handles[1]->isActive());
}

TEST_F(LayoutTest, VisualFormatPinsBothEdges) {
    auto parent = View::make();
    auto child = View::make();
    parent->addSubview(child);
    addUniversalConstraints(*parent, {child});
    ASSERT_EQ(parent->constraints().size(), 4u);
    EXPECT_EQ(parent->constraints()[0]->firstAttr, Attribute::leading);
    EXPECT_EQ(parent->constraints()[3]->firstAttr, Attribute::bottom);
    EXPECT_FALSE(child->translatesAutoresizingMaskIntoConstraints());
}

TEST_F(LayoutTest, ErrorTextFieldDerivesItsLooksInLayout) {
    auto field = ErrorTextField::make({0, 0, 200, 40});
    field->setFirstStateColor(Color::white(0.5));
    field->setFirstEditingColor(Color::rgb(0, 0, 1));
    field->setErrorColor(Color::rgb(1, 0, 0));
    field->setErrorText("Invalid");
    field->setPlaceholder("Card number");
    field->layoutSubviews();
    EXPECT_EQ(field->placeholderLabel().text(), "Card number");
    EXPECT_EQ(field->placeholderLabel().textColor(), Color::white(0.5));
    EXPECT_TRUE(field->errorLabel().isHidden());
    field->setErrorRevealed(true);
    field->becomeFirstResponder();
    field->layoutSubviews();
    EXPECT_EQ(field->placeholderLabel().textColor(), Color::rgb(0, 0, 1));
    EXPECT_FALSE(field->errorLabel().isHidden());
    EXPECT_EQ(field->errorLabel().text(), "Invalid");
    EXPECT_EQ(field->errorLabel().textColor(), Color::rgb(1, 0, 0));
}

// The placeholder label floats above the text area once the field has text or is edited, and
// takes the editing colour while edited, the moment either changes: no layout pass runs here.
TEST_F(LayoutTest, ErrorTextFieldsLabelFollowsTextAndEditingAtOnce) {
    auto field = ErrorTextField::make({0, 0, 200, 40});
    field->setFirstStateColor(Color::white(0.5));
    field->setFirstEditingColor(Color::rgb(0, 0, 1));
    field->setPlaceholder("Name");
    // Floating, the name is a 13-point caption whose one line ends on the field's top edge.
    const double caption = 1.2 * 13;
    const Rect over{0, 0, 200, 40}, floated{0, -caption, 200, caption};
    struct Step {
        const char* what;
        std::function<void()> change;
        Rect label;
        Color color;
    };
    const std::vector<Step> steps = {
        {"text set in code", [&] { field->setText("4111"); }, floated, Color::white(0.5)},
        {"text cleared in code", [&] { field->setText(""); }, over, Color::white(0.5)},
        {"editing begins", [&] { field->becomeFirstResponder(); }, floated, Color::rgb(0, 0, 1)},
        {"a character typed", [&] { field->applyUserEdit(field->selectionRange(), "J"); }, floated,
         Color::rgb(0, 0, 1)},
        {"editing ends with text", [&] { field->resignFirstResponder(); }, floated, Color::white(0.5)},
        {"no text", [&] { field->setText(std::nullopt); }, over, Color::white(0.5)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const Rect label = field->placeholderLabel().frame();
        EXPECT_EQ(label, step.label) << "the label at y " << label.minY() << ", " << label.height() << " high";
        EXPECT_EQ(field->placeholderLabel().textColor(), step.color);
    }
}

// A name too long for its field's line floats above it even while the field is empty and not
// edited, wrapped between words within the field's width and the reach beside it.
TEST_F(LayoutTest, ANameTooLongForItsFieldFloatsWrappedAboveIt) {
    struct Case {
        const char* name;
        double width, reach;
        int lines;  // 0: it rests in the text area
    };
    // Headless, a grapheme is half its point size wide: "Security code" is 110 points at 17 and 84 at 13.
    for (const Case& c : {Case{"Security code", 200, 0, 0}, Case{"Security code", 60, 0, 2},
                          Case{"Security code", 60, 40, 1}, Case{"Cryptogramme visuel", 60, 40, 2}}) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(int(c.width)));
        auto field = ErrorTextField::make({0, 0, c.width, 40});
        field->setPlaceholder(c.name);
        field->setErrorReach(c.reach);
        field->layoutSubviews();
        const Rect label = field->placeholderLabel().frame();
        if (c.lines == 0) {
            EXPECT_EQ(label, (Rect{0, 0, c.width, 40}));
            continue;
        }
        EXPECT_EQ(label, (Rect{0, -1.2 * 13 * c.lines, c.width + c.reach, 1.2 * 13 * c.lines}));
        EXPECT_EQ(field->placeholderLabel().effectiveFont().pointSize, 13);
    }
}

// A field's placeholder is measured when what its place comes from changes (the name, the field's
// width and font, the reach beside it, the display's text metrics), each time to the place a new
// field gets, and not at a key that changes the text alone: such a key measures no line and leaves
// the label nothing to lay out.
TEST_F(LayoutTest, APlaceholderIsMeasuredWhenItsNameWidthOrFontChangesNotAtAKey) {
    // The display's metrics: the deterministic widths (half the point size a grapheme) times
    // `scale`, each line measured counted.
    struct CountingMetrics : DisplayObserver {
        explicit CountingMetrics(double factor) : scale(factor) {}
        std::optional<double> lineWidth(std::string_view line, const Font& font) override {
            ++lines;
            return scale * 0.5 * font.pointSize * double(plat::graphemeCount(line));
        }
        double scale;
        int lines = 0;
    };
    CountingMetrics metrics(1), narrower(0.5);
    struct Installed {
        explicit Installed(DisplayObserver* observer) { DisplayObserver::set(observer); }
        ~Installed() { DisplayObserver::set(nullptr); }
    } installed(&metrics);
    struct Settings {
        std::string name = "Security code";  // 110.5 points at 17, 84.5 at 13
        Rect frame{0, 0, 100, 40};
        double reach = 0, pointSize = 17;
    };
    // A field with these settings, laid out (floating: it holds text).
    const auto make = [](const Settings& settings, bool floating) {
        auto field = ErrorTextField::make(settings.frame);
        field->setFont(Font::system(settings.pointSize));
        field->setPlaceholder(settings.name);
        field->setErrorReach(settings.reach);
        if (floating) field->setText("1");
        field->setNeedsLayout();
        field->layoutIfNeeded();
        return field;
    };
    Settings settings;
    auto field = make(settings, false);
    const auto type = [&](const char* key) { field->applyUserEdit(field->selectionRange(), key); };
    const auto deleteOne = [&] { field->applyUserEdit({field->selectionRange().location - 1, 1}, ""); };
    struct Step {
        const char* what;
        std::function<void()> change;
        CountingMetrics* measuring;  // null: nothing measured
        bool key;  // the text alone changes
    };
    const std::vector<Step> steps = {
        {"a smaller font: the name rests on its line", [&] { settings.pointSize = 15; }, &metrics, false},
        {"editing begins: it floats", [&] { field->becomeFirstResponder(); }, nullptr, false},
        {"a key", [&] { type("1"); }, nullptr, true},
        {"another key", [&] { type("2"); }, nullptr, true},
        {"a narrower field: two lines", [&] { settings.frame.size.width = 60; }, &metrics, false},
        {"a key", [&] { type("3"); }, nullptr, true},
        {"a longer name: three lines", [&] { settings.name = "Cryptogramme visuel"; }, &metrics, false},
        {"a reach beside it: two lines", [&] { settings.reach = 40; }, &metrics, false},
        {"a display with narrower lines: one line", [&] { DisplayObserver::set(&narrower); }, &narrower, false},
        {"a deletion", deleteOne, nullptr, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const Settings before = settings;
        const Rect placed = field->placeholderLabel().frame();
        metrics.lines = narrower.lines = 0;
        step.change();
        if (step.key) {
            EXPECT_FALSE(field->placeholderLabel().needsLayout());
        }
        if (before.pointSize != settings.pointSize) field->setFont(Font::system(settings.pointSize));
        if (before.frame != settings.frame) field->setFrame(settings.frame);
        if (before.reach != settings.reach) field->setErrorReach(settings.reach);
        if (before.name != settings.name) field->setPlaceholder(settings.name);
        // Laid out, as a display lays out after every change, until nothing is left to lay out.
        field->setNeedsLayout();
        for (int pass = 0; pass < 3; ++pass) field->layoutIfNeeded();
        // Measured by the display's metrics of the moment, or not at all.
        const int measured = metrics.lines + narrower.lines;
        EXPECT_EQ(measured, step.measuring ? step.measuring->lines : 0);
        EXPECT_EQ(measured > 0, step.measuring != nullptr);
        // Where a new field with these settings places it.
        const Rect expected = make(settings, field->isEditing())->placeholderLabel().frame();
        EXPECT_EQ(field->placeholderLabel().frame(), expected);
        if (step.measuring) {
            EXPECT_NE(expected, placed);  // the change moves it
        }
    }
}

// The error starts under a sibling that reaches below the field's divider over the error's width
// (a brand's logo), at the divider otherwise.
TEST_F(LayoutTest, TheErrorStartsUnderASiblingReachingBelowTheField) {
    struct Case {
        const char* what;
        Rect sibling;  // in the row, whose field lies at (20, 15, 200, 20)
        bool hidden, sameRow;
        double errorTop;  // field coordinates
    };
    const Case cases[] = {
        {"below the divider, over the error", {180, 5, 38, 38}, false, true, 28},
        {"above the divider", {180, 5, 38, 25}, false, true, 20},
        {"hidden", {180, 5, 38, 38}, true, true, 20},
        {"past the error's width", {230, 5, 38, 38}, false, true, 20},
        {"in another row", {180, 5, 38, 38}, false, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto row = View::make({0, 0, 300, 80});
        auto other = View::make({0, 0, 300, 80});
        auto field = ErrorTextField::make({20, 15, 200, 20});
        auto logo = View::make(c.sibling);
        row->addSubview(field);
        (c.sameRow ? row : other)->addSubview(logo);
        logo->setHidden(c.hidden);
        field->setErrorClearOf(logo);
        field->setErrorText("Not accepted");
        field->setErrorRevealed(true);
        field->layoutSubviews();
        EXPECT_EQ(field->errorLabel().frame().minY(), c.errorTop);
    }
}

TEST_F(LayoutTest, SliceClampsToTheVector) {
    std::vector<int> v{0, 1, 2, 3, 4};
    EXPECT_EQ(slice(v, 1, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(slice(v, 3), (std::vector<int>{3, 4}));
    EXPECT_EQ(slice(v, 2, 99), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(slice(v, 7).empty());
    EXPECT_TRUE(slice(v, 3, 1).empty());
}
