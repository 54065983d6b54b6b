// The kind the display gives each platform view class, asked again and again in an order where a
// kind remembered for the wrong class would show: each known class its own kind, a subclass its
// base's (an error field is a text field), a table a table though it is a scroll view, a class the
// display does not know a plain view; the same on a thread that has not asked before.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/layout/ViewKind.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;
using plat::layout::kindOf;
using plat::layout::ViewKind;

// A view class of the app's own, unknown to the display.
class Badge : public View {};

struct KindCase {
    std::string name;
    Ref<View> view;
    ViewKind kind;
};

std::vector<KindCase> kindCases() {
    return {
        {"label", Label::make(), ViewKind::label},
        {"button", Button::make(), ViewKind::button},
        {"text field", TextField::make(), ViewKind::textField},
        {"error field", ErrorTextField::make(), ViewKind::textField},
        {"switch", Switch::make(), ViewKind::switchControl},
        {"image", ImageView::make(), ViewKind::image},
        {"activity indicator", ActivityIndicator::make(), ViewKind::activityIndicator},
        {"table", TableView::make(), ViewKind::table},
        {"scroll view", ScrollView::make(), ViewKind::scroll},
        {"cell", std::make_shared<TableViewCell>(), ViewKind::cell},
        {"toolbar", Toolbar::make(), ViewKind::toolbar},
        {"stack", StackView::make(), ViewKind::stack},
        {"plain view", View::make(), ViewKind::plain},
        {"app's own view", std::make_shared<Badge>(), ViewKind::plain},
    };
}

// Every case in turn, three times over, so each class is asked after every other one.
void expectKinds(const std::vector<KindCase>& cases, const std::string& where) {
    for (int pass = 0; pass < 3; ++pass)
        for (const auto& c : cases) EXPECT_EQ(kindOf(*c.view), c.kind) << c.name << ", pass " << pass << ", " << where;
}

TEST(ViewKindTest, EachClassTakesItsKindEveryTimeItIsAsked) {
    const auto cases = kindCases();
    expectKinds(cases, "main thread");
    std::thread other([&] { expectKinds(cases, "another thread"); });
    other.join();
}

}  // namespace
}  // namespace vemo::test
