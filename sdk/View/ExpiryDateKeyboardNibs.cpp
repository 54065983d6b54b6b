// The nib "ExpiryDateKeyboard", loaded with the keyboard as owner: a panel in the SDK
// primary colour with the month grid (three rows of four buttons, tags 101-112, titles "01"-"12",
// action "selectMonth") on the left under "Month", and the year list on the right under "Year".
// The first object is the content view; the keyboard sizes it to itself. As a system keyboard
// does, the panel spreads its keys across whatever width it is shown at: the month grid and the
// year list keep their shares of the width (five eighths and three eighths, 200 and 120 points on
// a 320-point phone) and their headers follow them.
#include "sdk/View/ExpiryDateKeyboardNibs.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NibBinding.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "sdk/View/LibraryNibs.h"

#include <cstdio>

namespace vemo {
namespace {

using namespace plat::ui;
using plat::Ref;

constexpr double kWidth = 320;
constexpr double kHeight = 300;
constexpr double kHeaderHeight = 30;
constexpr double kMonthsWidth = 200;

Ref<Label> header(Rect frame) {
    auto label = Label::make(frame);
    label->setTextAlignment(TextAlignment::center);
    label->setTextColor(Color::white());
    label->setFont(Font::system(14));
    return label;
}

}  // namespace

std::vector<Ref<plat::Object>> ExpiryDateKeyboardNibs::build(NibContext&, ExpiryDateKeyboard& keyboard) {
    auto content = View::make({0, 0, kWidth, kHeight});
    content->setBackgroundColor(ThemeResource::getSdkPrimaryColor());

    auto lbMonth = header({0, 0, kMonthsWidth, kHeaderHeight});
    content->addSubview(lbMonth);
    auto months = StackView::make({0, kHeaderHeight, kMonthsWidth, kHeight - kHeaderHeight});
    months->setAxis(LayoutAxis::vertical);
    months->setDistribution(StackDistribution::fillEqually);
    content->addSubview(months);
    const double rowHeight = (kHeight - kHeaderHeight) / 3;
    for (int row = 0; row < 3; ++row) {
        auto line = StackView::make({0, row * rowHeight, kMonthsWidth, rowHeight});
        line->setAxis(LayoutAxis::horizontal);
        line->setDistribution(StackDistribution::fillEqually);
        months->addArrangedSubview(line);
        for (int column = 0; column < 4; ++column) {
            const int month = row * 4 + column + 1;
            char title[3];
            std::snprintf(title, sizeof title, "%02d", month);
            auto button = Button::make(ButtonType::custom, {column * kMonthsWidth / 4, 0, kMonthsWidth / 4, rowHeight});
            button->setTag(100 + month);
            button->setTitle(std::string(title));
            button->setTitleColor(Color::white());
            setFontSize(*button, 15);
            line->addArrangedSubview(button);
            bindAction(*button, kTouchUpInside, keyboard, &ExpiryDateKeyboard::selectMonth, "selectMonth");
        }
    }

    auto lbYear = header({kMonthsWidth, 0, kWidth - kMonthsWidth, kHeaderHeight});
    content->addSubview(lbYear);
    auto years = TableView::make({kMonthsWidth, kHeaderHeight, kWidth - kMonthsWidth, kHeight - kHeaderHeight});
    years->setBackgroundColor(Color::clear());
    years->setRowHeight(40);
    content->addSubview(years);

    Layout::make(*lbMonth, [&](Maker& m) {
        m.top().equalTo(*content);
        m.left().equalTo(*content);
        m.right().equalTo(*months, Attribute::right);
        m.height().equalTo(kHeaderHeight);
    });
    Layout::make(*lbYear, [&](Maker& m) {
        m.top().equalTo(*content);
        m.left().equalTo(*years, Attribute::left);
        m.right().equalTo(*content);
        m.height().equalTo(kHeaderHeight);
    });
    Layout::make(*months, [&](Maker& m) {
        m.top().equalTo(*lbMonth, Attribute::bottom);
        m.left().equalTo(*content);
        m.bottom().equalTo(*content);
    });
    content->addConstraint(LayoutConstraint::make(months, Attribute::width, Relation::equal, content, Attribute::width,
                                                  kMonthsWidth / kWidth, 0));
    Layout::make(*years, [&](Maker& m) {
        m.top().equalTo(*lbYear, Attribute::bottom);
        m.left().equalTo(*months, Attribute::right);
        m.right().equalTo(*content);
        m.bottom().equalTo(*content);
    });

    keyboard.tbYears_ = years;
    keyboard.lbYear_ = lbYear;
    keyboard.lbMonth_ = lbMonth;
    keyboard.viewMonthsContainer_ = months;
    return {content};
}

void registerExpiryDateKeyboardNibs() {
    registerNibIfMissing("ExpiryDateKeyboard", typedNibBuilder<ExpiryDateKeyboard>(&ExpiryDateKeyboardNibs::build));
}

}  // namespace vemo
