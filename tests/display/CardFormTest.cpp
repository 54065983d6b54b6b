// The library's card form in a real window: typed into with real X key presses and clicks (XTest),
// its frames solved, its pixels read back from the window's own renderer.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/camera/CaptureDevice.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/display/Display.h"
#include "platform/display/Screenshot.h"
#include "platform/foundation/Once.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Engine/PaymentForm/Renderer/Core/DropDownRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/PANLogoRows.h"
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "sdk/Model/Brand.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/Notifications.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/CVVHelperView.h"
#include "sdk/View/DropDown/src/DropDownZQ.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "sdk/View/HelperView.h"
#include "tests/display/CardFormFixture.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/PassWait.h"
#include "tests/display/PresentationSupport.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/DropDownZQTestAccess.h"
#include "tests/support/PANRendererTestAccess.h"
#include "tests/support/PaymentPlayer.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::display::Display;
using plat::display::Pixels;

using namespace cardform;

// A form offering two brands, so one logo lights and the other dims.
class TwoBrandCardFormTest : public CardFormTest {
protected:
    std::string dna() const override { return "cobadged.json"; }
};

TEST_F(TwoBrandCardFormTest, KeysTypedShowTheMaskedGroupsTheDigitsAndTheBrandsLogoLit) {
    ASSERT_TRUE(focusCardNumber());
    ImageView* visaLogo = nullptr;
    ImageView* otherLogo = nullptr;
    const int visa = int(Brand::getBrand("VISA").id);
    std::function<void(View&)> find = [&](View& v) {
        if (auto* logo = dynamic_cast<ImageView*>(&v); logo && logo->tag() > 0 && logo->image() && !logo->isHidden())
            (logo->tag() == visa ? visaLogo : otherLogo) = logo;
        for (auto& sub : v.subviews()) find(*sub);
    };
    find(*window);
    ASSERT_TRUE(visaLogo && otherLogo && otherLogo->alpha() == PANLogoRows::kLitAlpha) << "both logos lit at first";
    const Pixels empty = nextFrame(*window);
    input->type("4111111111111111");
    ASSERT_TRUE(settle([&] { return cardNumber->textOrEmpty() == "4111 1111 1111 1111"; }))
        << "the field shows \"" << cardNumber->textOrEmpty() << "\"";
    const Pixels typed = nextFrame(*window);

    // The digits are drawn in the field.
    const Rect field = placed(*cardNumber);
    EXPECT_GT(changedIn(empty, typed, field), 150);

    // The brand's logo stays lit; the other one is drawn dimmed now.
    ASSERT_NE(visaLogo, nullptr);
    ASSERT_NE(otherLogo, nullptr);
    EXPECT_EQ(visaLogo->alpha(), PANLogoRows::kLitAlpha);
    EXPECT_EQ(otherLogo->alpha(), PANLogoRows::kDimmedAlpha);
    const Color background = typed.at(int(placed(*visaLogo).minX()) - 4, int(placed(*visaLogo).midY()));
    const double visaBefore = contrast(empty, placed(*visaLogo), background);
    const double visaAfter = contrast(typed, placed(*visaLogo), background);
    const double otherBefore = contrast(empty, placed(*otherLogo), background);
    const double otherAfter = contrast(typed, placed(*otherLogo), background);
    EXPECT_GT(visaBefore, 20);
    EXPECT_NEAR(visaAfter, visaBefore, visaBefore * 0.05);
    EXPECT_LT(otherAfter, otherBefore * 0.5);
}

// The brand help of a co-badged number opens while the next field edits with its keyboard bar:
// the help asks for the keyboard to go, and it stays gone while the help shows, so the window's
// bottom shows the dimmed form and not the bar over the dimming.
TEST_F(TwoBrandCardFormTest, TheBrandHelpOpensWithNoKeyboardOverIt) {
    // The help lays itself over the application's window, which its delegate names.
    struct Host : ApplicationDelegate {
        plat::Ref<Window> shown;
        plat::Ref<Window> window() override { return shown; }
    };
    auto host = std::make_shared<Host>();
    host->shown = window;
    Application::shared().setDelegate(host);
    ASSERT_TRUE(focusCardNumber());
    input->type("4970120000000012");
    input->keys("Return");
    auto* pan = player.form() ? player.form()->panRender().get() : nullptr;
    ASSERT_NE(pan, nullptr);
    ASSERT_TRUE(settle([&] {
        return Responder::current() && Responder::current() != cardNumber && Keyboard::isVisible() &&
               !PANRendererTestAccess(*pan).btnHelpExtension()->isHidden();
    })) << "the co-badged number is accepted and the next field edits with its keyboard bar";
    ASSERT_TRUE(clickShown(*input, *PANRendererTestAccess(*pan).btnHelpExtension(), *window));
    ASSERT_TRUE(waitForDisplay([&] {
        return driver.findAs<HelperView>(AccessibilityIdentifiersConstant::brandChoixHelperViewId) != nullptr;
    })) << "the brand help opens";
    advance(1);  // the dialog's entrance
    const Pixels shot = nextFrame(*window);

    EXPECT_EQ(Responder::current(), nullptr)
        << "a field still edits: " << Responder::current()->accessibilityIdentifier();
    EXPECT_FALSE(Keyboard::isVisible()) << "the keyboard is announced";
    // The window's lowest bar height shows the form's white dimmed, not a bright bar over it.
    const int bottom = int(window->frame().height());
    int bright = 0, all = 0;
    for (int y = bottom - 44; y < bottom; ++y)
        for (int x = 0; x < shot.width; x += 3, ++all) bright += distance(shot.at(x, y), Color::white()) < 0.1 ? 1 : 0;
    EXPECT_LT(bright, all / 10) << bright << " of " << all << " pixels of the window's bottom are not dimmed";
}

// In test mode the banner's round test-card button shows its picture: a light disc on the dark
// banner (it blinks a few times first, so frames are read until one shows it at full strength).
TEST_F(TwoBrandCardFormTest, TheTestCardButtonIsDrawnWithItsPicture) {
    auto* button = driver.findAs<Button>(AccessibilityIdentifiersConstant::testCardsBtn);
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->isHidden());
    const Rect rect = placed(*button);
    ASSERT_EQ(rect.size, Size(50, 50));
    const Rect centre{rect.midX() - 8, rect.minY() + 5, 16, 6};  // the disc above the card it holds
    double light = 0;
    EXPECT_TRUE(settle([&] {
        auto shot = plat::display::capture(*window);
        if (!shot) return false;
        light = 0;
        for (int y = int(centre.minY()); y < int(centre.maxY()); ++y)
            for (int x = int(centre.minX()); x < int(centre.maxX()); ++x) {
                const Color c = shot->at(x, y);
                light += (c.r + c.g + c.b) / 3 / (centre.width() * centre.height());
            }
        return light > 0.85;
    })) << "mean lightness above the card "
        << light;
}

TEST_F(CardFormTest, PasteGoesThroughTheFieldsFilter) {
    ASSERT_TRUE(focusCardNumber());
    gdk_clipboard_set_text(gdk_display_get_clipboard(gdk_display_get_default()), "4111-1111");
    input->keys("ctrl+v");
    EXPECT_TRUE(settle([&] { return cardNumber->textOrEmpty() == "4111 1111"; }))
        << "the field shows \"" << cardNumber->textOrEmpty() << "\"";
}

TEST_F(CardFormTest, TheEditMenuOffersOnlyWhatTheCardNumberAllowsAndPastesThroughItsFilter) {
    auto* payment = static_cast<GtkWindow*>(Display::nativeWindow(*window));
    GdkClipboard* clipboard = gdk_display_get_clipboard(gdk_display_get_default());
    gdk_clipboard_set_text(clipboard, "4111-1111");
    // A secondary click on the empty card number: paste only (nothing to select, copy and cut
    // refused by the field's filter).
    ASSERT_TRUE(clickShown(*input, *cardNumber, *window, 3)) << "the card number is not shown";
    ASSERT_TRUE(settle([&] { return !editMenuItems(payment).empty(); }));
    EXPECT_EQ(Responder::current(), cardNumber) << "the menu's field edits";
    EXPECT_EQ(editMenuItemNames(payment), std::vector<std::string>{"paste"});
    ASSERT_TRUE(XInput::clickWidget(editMenuItem(payment, "paste")));
    EXPECT_TRUE(settle([&] { return cardNumber->textOrEmpty() == "4111 1111"; }))
        << "the field shows \"" << cardNumber->textOrEmpty() << "\"";
    EXPECT_TRUE(settle([&] { return editMenuItems(payment).empty(); })) << "the menu closes once chosen";

    // From the keyboard (Shift+F10, the context-menu key): select all is offered, copy and cut
    // still are not, even with the whole number selected.
    input->keys("shift+F10");
    ASSERT_TRUE(settle([&] { return !editMenuItems(payment).empty(); }));
    EXPECT_EQ(editMenuItemNames(payment), (std::vector<std::string>{"paste", "select-all"}));
    ASSERT_TRUE(XInput::clickWidget(editMenuItem(payment, "select-all")));
    ASSERT_TRUE(settle([&] { return cardNumber->selectionRange().length == 9; }));
    ASSERT_TRUE(settle([&] { return editMenuItems(payment).empty(); }));
    input->keys("Menu");
    ASSERT_TRUE(settle([&] { return !editMenuItems(payment).empty(); }));
    EXPECT_EQ(editMenuItemNames(payment), std::vector<std::string>{"paste"});
    input->keys("Escape");
    ASSERT_TRUE(settle([&] { return editMenuItems(payment).empty(); }));
    EXPECT_EQ(Responder::current(), cardNumber) << "Escape closed the menu only";

    // Ctrl+C and Ctrl+X on the selected number leave the clipboard and the field alone; the digit
    // typed after them shows they were handled.
    gdk_clipboard_set_text(clipboard, "kept");
    for (const char* key : {"ctrl+c", "ctrl+x", "ctrl+Insert", "shift+Delete"}) input->keys(key);
    input->type("5");
    ASSERT_TRUE(settle([&] { return cardNumber->textOrEmpty() == "5"; }))
        << "the field shows \"" << cardNumber->textOrEmpty() << "\"";
    EXPECT_EQ(clipboardText(), "kept");
}

TEST_F(CardFormTest, TheCameraRefusedAlertIsAModalDialogWhoseButtonsAct) {
    auto* payment = static_cast<GtkWindow*>(Display::nativeWindow(*window));
    auto* form = player.form();
    plat::camera::CaptureDevice::setAuthorizationStatus(plat::camera::AuthorizationStatus::denied);
    auto dialogOver = [&]() -> GtkWindow* {
        for (GtkWindow* other : otherToplevels(payment))
            if (gtk_window_get_transient_for(other) == payment && gtk_widget_get_visible(GTK_WIDGET(other)))
                return other;
        return nullptr;
    };
    auto texts = [](GtkWindow* dialog, bool buttons) {
        std::vector<std::string> found;
        for (GtkWidget* w : widgetsUnder(gtk_window_get_child(dialog), [&](GtkWidget* w) {
                 return buttons ? GTK_IS_BUTTON(w) : GTK_IS_LABEL(w) && !gtk_widget_get_ancestor(w, GTK_TYPE_BUTTON);
             }))
            found.emplace_back(buttons ? gtk_button_get_label(GTK_BUTTON(w)) : gtk_label_get_text(GTK_LABEL(w)));
        return found;
    };
    struct Case {
        const char* how;
        std::string button;  // clicked; none: the dialog is closed as the window manager closes it
        size_t settingsOpened;
        const char* key = nullptr;  // the button reached by Tab and pressed with this key instead
    };
    const std::vector<Case> cases = {
        {"Cancel clicked", kLangCancelActionText(), 0},
        {"Settings clicked", kLangSettingsText(), 1},
        {"closed by the window manager", "", 0},
        {"Settings chosen with Tab and Space", kLangSettingsText(), 1, "space"},
        {"Cancel chosen with Tab and Enter", kLangCancelActionText(), 0, "Return"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const size_t opened = Application::shared().openedUrls().size();
        plat::NotificationCenter::defaultCenter().post(NotificationName::DidScanCardSelected);
        GtkWindow* dialog = nullptr;
        ASSERT_TRUE(settle([&] { return (dialog = dialogOver()) && gtk_widget_get_mapped(GTK_WIDGET(dialog)); }));
        ASSERT_NE(dynamic_cast<AlertController*>(form->presentedViewController()), nullptr);
        EXPECT_TRUE(gtk_window_get_modal(dialog));
        EXPECT_EQ(texts(dialog, false), std::vector<std::string>{kLangCameraDeniedMsgText()})
            << "no title, the message";
        EXPECT_EQ(texts(dialog, true), (std::vector<std::string>{kLangSettingsText(), kLangCancelActionText()}));
        if (c.button.empty()) {
            gtk_window_close(dialog);
        } else {
            GtkWidget* button = nullptr;
            for (GtkWidget* w : widgetsUnder(GTK_WIDGET(dialog), [](GtkWidget* w) { return GTK_IS_BUTTON(w); }))
                if (c.button == gtk_button_get_label(GTK_BUTTON(w))) button = w;
            if (c.key) {
                for (int i = 0; i < 4 && gtk_root_get_focus(GTK_ROOT(dialog)) != button; ++i) {
                    GtkWidget* before = gtk_root_get_focus(GTK_ROOT(dialog));
                    input->keys("Tab");
                    ASSERT_TRUE(settle([&] { return gtk_root_get_focus(GTK_ROOT(dialog)) != before; }));
                }
                ASSERT_EQ(gtk_root_get_focus(GTK_ROOT(dialog)), button) << "Tab reaches the button";
                input->keys(c.key);
            } else {
                ASSERT_TRUE(XInput::clickWidget(button));
            }
        }
        ASSERT_TRUE(settle([&] { return form->presentedViewController() == nullptr && !dialogOver(); }));
        EXPECT_TRUE(otherToplevels(payment).empty()) << "the dialog is gone, not only hidden";
        ASSERT_EQ(Application::shared().openedUrls().size(), opened + c.settingsOpened);
        if (c.settingsOpened) {
            EXPECT_EQ(Application::shared().openedUrls().back(), Application::openSettingsURLString);
        }
    }
    EXPECT_EQ(callbacks.total(), 0u) << "the payment goes on";
}

// Tab goes through the fields in the form's order and through the controls between them (the
// window's ✕, the security code's help), round to the card number; Shift+Tab goes back.
TEST_F(CardFormTest, TabAndShiftTabMoveThroughTheFieldsAndControlsAndWrap) {
    ASSERT_TRUE(acceptCardNumber());  // the card's other fields show
    ASSERT_TRUE(focusCardNumber());
    const std::vector<View*> round = tabRound();
    ASSERT_EQ(keyboardFocus(), cardNumber) << "Tab wraps round to the card number";
    std::vector<std::string> fields;
    for (View* stop : round)
        if (dynamic_cast<TextField*>(stop)) fields.push_back(stop->accessibilityIdentifier());
    ASSERT_GE(fields.size(), 3u) << "the form has at least the card number, expiry and security code";
    EXPECT_EQ(fields[1], "expiryDate");
    auto* quit = driver.findAs<Button>(AccessibilityIdentifiersConstant::btnQuitPaymentId);
    ASSERT_NE(quit, nullptr);
    EXPECT_NE(std::find(round.begin(), round.end(), quit), round.end()) << "the window's ✕ is a stop";
    EXPECT_GT(round.size(), fields.size()) << "controls are stops besides the fields";
    EXPECT_EQ(tab(false), round.back()) << "Shift+Tab goes back to the stop before the card number";
}

TEST_F(CardFormTest, TheExpiryIsChosenByClicksOnItsKeyboard) {
    ASSERT_TRUE(acceptCardNumber());
    auto* expiry = driver.findAs<TextField>("expiryDate");
    ASSERT_NE(expiry, nullptr);
    auto* keyboard = dynamic_cast<ExpiryDateKeyboard*>(expiry->inputView().get());
    ASSERT_NE(keyboard, nullptr);
    auto table = keyboard->tbYears();
    ASSERT_NE(table, nullptr);
    if (Responder::current() != expiry) {
        ASSERT_TRUE(clickShown(*input, *expiry, *window));
    }
    // The keyboard is up once its year rows are laid out in the window.
    const std::string year = keyboard->yearsList().at(2);
    TableViewCell* row = nullptr;
    ASSERT_TRUE(settle([&] {
        row = nullptr;
        for (IndexPath path : table->indexPathsForVisibleRows())
            if (auto cell = table->cellForRow(path);
                cell && cell->accessibilityIdentifier() == AccessibilityIdentifiersConstant::expiryYearRowId(year))
                row = cell.get();
        return Responder::current() == expiry && row && Display::drawnRect(*row).has_value();
    }));

    // Laid out across the window's bottom: twelve month keys side by side, none outside the
    // window, the years filling the rest of the width.
    const Rect windowRect{{0, 0}, window->frame().size};
    std::vector<Rect> keys;
    for (int tag = 101; tag <= 112; ++tag) {
        Button* key = keyboard->monthButton(tag);
        ASSERT_NE(key, nullptr);
        const Rect drawn = Display::drawnRect(*key).value_or(Rect{});
        EXPECT_GT(drawn.width(), 20) << "month " << tag - 100;
        EXPECT_GT(drawn.height(), 20) << "month " << tag - 100;
        EXPECT_TRUE(inside(drawn, windowRect)) << "month " << tag - 100;
        for (const Rect& other : keys) EXPECT_FALSE(overlap(other, drawn)) << "month " << tag - 100;
        keys.push_back(drawn);
    }
    const Rect years = Display::drawnRect(*table).value_or(Rect{});
    EXPECT_NEAR(years.maxX(), windowRect.maxX(), 0.5);
    EXPECT_NEAR(years.maxY(), windowRect.maxY(), 0.5);

    ASSERT_TRUE(clickShown(*input, *keyboard->monthButton(111), *window));
    ASSERT_TRUE(settle([&] { return expiry->textOrEmpty().rfind("11/", 0) == 0; }))
        << "the field shows \"" << expiry->textOrEmpty() << "\"";
    // Another month replaces the first.
    ASSERT_TRUE(clickShown(*input, *keyboard->monthButton(105), *window));
    ASSERT_TRUE(settle([&] { return expiry->textOrEmpty().rfind("05/", 0) == 0; }))
        << "the field shows \"" << expiry->textOrEmpty() << "\"";
    ASSERT_TRUE(clickShown(*input, *row, *window));
    EXPECT_TRUE(settle([&] { return expiry->textOrEmpty() == "05/" + year; }))
        << "the field shows \"" << expiry->textOrEmpty() << "\"";
}

// A list's field edits while its list is open, but brings no keyboard: after a field with a
// keyboard bar edited, opening the list takes the keyboard layer away, and the window's lower part
// shows the form, not the keyboard's grey.
TEST_F(ListCardFormTest, OpeningAListAfterTypingShowsNoKeyboard) {
    ASSERT_TRUE(acceptCardNumber());  // the card's other fields show, the next one edits
    TextField* documents = nullptr;
    ASSERT_TRUE(settle([&] {
        documents = driver.findAs<TextField>("identityDocumentType");
        return documents != nullptr && Keyboard::isVisible();
    })) << "the number is accepted and a field edits with its keyboard bar";
    auto* opener = dynamic_cast<Button*>(documents->viewWithTag(DropDownRenderer::kDropDownTag));
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(driver.tap(*opener));
    advance(1);  // the list's entrance
    ASSERT_TRUE(waitForDisplay([&] {
        return DropDownZQ::visibleDropDown() != nullptr && Responder::current() == documents;
    })) << "the list opens and its field edits";
    const Pixels shot = nextFrame(*window);

    EXPECT_FALSE(Keyboard::isVisible()) << "the keyboard was announced";
    for (const auto& [what, view] : {std::pair{"input view", documents->inputView()},
                                     std::pair{"accessory view", documents->inputAccessoryView()}}) {
        ASSERT_NE(view, nullptr) << what;
        const auto drawn = Display::drawnRect(*view);
        EXPECT_FALSE(drawn.has_value()) << "the field's empty " << what << " is drawn at " << drawn->minY() << ", "
                                        << drawn->height() << " high";
    }
    // The list lies whole in the window, and the window's lowest 200 points show no keyboard grey.
    const Rect windowRect{{0, 0}, window->frame().size};
    const Rect rows = Display::drawnRect(parts(*DropDownZQ::visibleDropDown()).tableViewContainer()).value_or(Rect{});
    EXPECT_TRUE(rows.height() > 0 && inside(rows, windowRect)) << show(rows);
    const Color keyboardGrey = Color::white(0.82);
    int grey = 0, all = 0;
    for (int y = int(windowRect.maxY()) - 200; y < int(windowRect.maxY()); ++y)
        for (int x = 0; x < shot.width; x += 3, ++all) grey += distance(shot.at(x, y), keyboardGrey) < 0.02 ? 1 : 0;
    EXPECT_LT(grey, all / 10) << grey << " of " << all << " pixels of the window's lower part are the keyboard's grey";
}

// The widgets under `widget` whose buildable id (AT-SPI's AccessibleId) is set, by id.
void collectIdentified(GtkWidget* widget, std::map<std::string, GtkWidget*>& out) {
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child)) {
        if (const char* id = gtk_buildable_get_buildable_id(GTK_BUILDABLE(child)); id && *id) out.emplace(id, child);
        collectIdentified(child, out);
    }
}

// Empty when the accessible's label is `expected`, else what it is.
std::string labelMismatch(GtkWidget* widget, const std::string& expected) {
    char* wrong =
        gtk_test_accessible_check_property(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_PROPERTY_LABEL, expected.c_str());
    std::string out = wrong ? wrong : "";
    g_free(wrong);
    return out;
}

TEST_F(CardFormTest, TheAccessibilityTreeNamesEachFieldAndFindsItByItsIdentifier) {
    std::map<std::string, GtkWidget*> found;
    collectIdentified(GTK_WIDGET(Display::nativeWindow(*window)), found);
    struct Case {
        const char* identifier;
        GtkAccessibleRole role;
    };
    for (const Case& c : {Case{AccessibilityIdentifiersConstant::cardNumberField, GTK_ACCESSIBLE_ROLE_TEXT_BOX},
                          Case{AccessibilityIdentifiersConstant::payBtn, GTK_ACCESSIBLE_ROLE_BUTTON},
                          Case{AccessibilityIdentifiersConstant::amountField, GTK_ACCESSIBLE_ROLE_LABEL},
                          Case{AccessibilityIdentifiersConstant::btnQuitPaymentId, GTK_ACCESSIBLE_ROLE_BUTTON}}) {
        SCOPED_TRACE(c.identifier);
        View* view = driver.find(c.identifier);
        ASSERT_NE(view, nullptr);
        auto widget = found.find(c.identifier);
        ASSERT_NE(widget, found.end()) << "no accessible carries the identifier";
        EXPECT_TRUE(gtk_test_accessible_has_role(GTK_ACCESSIBLE(widget->second), c.role));
        // Named as a screen reader says it: the label, text, title or placeholder.
        std::string name = view->accessibilityLabel().value_or("");
        if (auto* label = dynamic_cast<Label*>(view); label && name.empty()) name = label->text().value_or("");
        if (auto* button = dynamic_cast<Button*>(view); button && name.empty())
            name = button->currentTitle().value_or("");
        if (auto* field = dynamic_cast<TextField*>(view); field && name.empty())
            name = field->placeholder().value_or("");
        EXPECT_FALSE(name.empty()) << "a screen reader has nothing to say";
        EXPECT_EQ(labelMismatch(widget->second, name), "");
        // Hidden from the reader exactly when it is not on the screen.
        bool shown = true;
        for (View* v = view; v; v = v->superview()) shown = shown && !v->isHidden() && v->alpha() >= 0.01;
        char* hidden = gtk_test_accessible_check_state(GTK_ACCESSIBLE(widget->second), GTK_ACCESSIBLE_STATE_HIDDEN,
                                                       gboolean(!shown));
        EXPECT_EQ(hidden, nullptr) << "hidden: " << hidden;
        g_free(hidden);
    }
    // A view hidden on the screen is hidden from the reader too, and comes back when shown.
    View* amount = driver.find(AccessibilityIdentifiersConstant::amountField);
    GtkAccessible* amountAccessible = GTK_ACCESSIBLE(found[AccessibilityIdentifiersConstant::amountField]);
    // The change is carried over by the display pass that follows it.
    for (const bool hide : {true, false}) {
        amount->setHidden(hide);
        char* state = nullptr;
        EXPECT_TRUE(afterDisplayPass([&] {
            g_free(state);
            state = gtk_test_accessible_check_state(amountAccessible, GTK_ACCESSIBLE_STATE_HIDDEN, gboolean(hide));
            return state == nullptr;
        })) << (hide ? "hidden: " : "shown: ")
            << state;
        g_free(state);
    }
}

TEST_F(CardFormTest, EscapeClosesTheWindowAndThePaymentEndsCancelled) {
    int closes = 0;
    // What the host does with a closed window: the payment ends as the quit button ends it.
    Display::setWindowClosedHandler([&](Window&) {
        ++closes;
        player.quit();
    });
    // While a field edits, Escape is the keyboard bar's Close; then it closes the window.
    if (Responder::current()) {
        input->keys("Escape");
        ASSERT_TRUE(settle([&] { return Responder::current() == nullptr; }));
        EXPECT_EQ(closes, 0);
    }
    input->keys("Escape");
    ASSERT_TRUE(settle([&] { return callbacks.total() > 0; }));
    ASSERT_EQ(callbacks.errors.size(), 1u);
    EXPECT_EQ(callbacks.errors[0].error.errorCode(), "MOB_009");
    EXPECT_EQ(closes, 1);
}

TEST_F(CardFormTest, TheScreenIsDrawnWithThePayButtonInTheThemesColour) {
    // A valid card shows Pay; no field edits, so no keyboard covers it.
    ASSERT_TRUE(player.typeCardNumber("4970100000000014"));
    ASSERT_TRUE(settle([&] { return driver.find("expiryDate") != nullptr; }));
    auto* expiry = driver.findAs<TextField>("expiryDate");
    auto* keyboard = expiry ? dynamic_cast<ExpiryDateKeyboard*>(expiry->inputView().get()) : nullptr;
    ASSERT_NE(keyboard, nullptr);
    ASSERT_GE(keyboard->yearsList().size(), 3u);
    ASSERT_TRUE(player.chooseExpiry(12, std::stoi(keyboard->yearsList().at(2))));
    ASSERT_TRUE(player.typeSecurityCode("123"));
    if (TextField* editing = Responder::current()) editing->resignFirstResponder(true);
    ASSERT_TRUE(settle([&] { return Responder::current() == nullptr; }));
    const Pixels shot = nextFrame(*window);
    ASSERT_EQ(shot.width, int(window->frame().size.width));
    ASSERT_EQ(shot.height, int(window->frame().size.height));
    // Not blank: many pixels are neither the background nor one flat colour.
    EXPECT_GT(inkIn(shot, {0, 0, double(shot.width), double(shot.height)}), shot.width * shot.height / 50);

    auto* pay = driver.findAs<Button>(AccessibilityIdentifiersConstant::payBtn);
    ASSERT_NE(pay, nullptr);
    ASSERT_TRUE(pay->backgroundColor().has_value());
    ASSERT_FALSE(pay->isHidden());
    const Rect rect = placed(*pay);
    ASSERT_GT(rect.width(), 20);
    // Left of the centred title, in the vertical middle.
    const Color drawn = shot.at(int(rect.minX() + rect.width() * 0.08), int(rect.midY()));
    EXPECT_LT(distance(drawn, *pay->backgroundColor()), 0.02)
        << "drawn " << drawn.r << "," << drawn.g << "," << drawn.b << " theme " << pay->backgroundColor()->r << ","
        << pay->backgroundColor()->g << "," << pay->backgroundColor()->b;
    // The button stands out from the form around it, beside and below it.
    for (const Point& beside : {Point{rect.minX() - 8, rect.midY()}, Point{rect.midX(), rect.maxY() + 8}}) {
        const Color around = shot.at(int(beside.x), int(beside.y));
        EXPECT_GT(distance(around, *pay->backgroundColor()), 0.3)
            << "around Pay at " << beside.x << "," << beside.y << ": " << around.r << "," << around.g << ","
            << around.b;
    }
}

// Keys sent far faster than frames are drawn (XTest without delay, as a held key repeats): every
// one reaches the field's edit path in order, and the field ends as typing them one by one ends.
TEST_F(CardFormTest, KeysFasterThanFramesEndWithTheMaskedNumber) {
    ASSERT_TRUE(focusCardNumber());
    const auto clear = [&] {
        for (int i = 0; i < 40 && !cardNumber->textOrEmpty().empty(); ++i) driver.backspace(*cardNumber);
        return cardNumber->textOrEmpty().empty();
    };
    for (const std::string& keys : {std::string(60, '4'), std::string("41111111111111112222")}) {
        SCOPED_TRACE(keys);
        // What the same keys typed one by one through the platform's edit path give.
        driver.type(*cardNumber, keys);
        const std::string oneByOne = cardNumber->textOrEmpty();
        ASSERT_EQ(std::count_if(oneByOne.begin(), oneByOne.end(), ::isdigit), 19) << oneByOne << ": held at 19 digits";
        ASSERT_TRUE(clear());
        // What the edits changed is shown by the pass that follows them, before the keys come.
        ASSERT_TRUE(afterDisplayPass());

        input->type(keys);
        EXPECT_TRUE(settle([&] { return cardNumber->textOrEmpty() == oneByOne; }))
            << "the field shows \"" << cardNumber->textOrEmpty() << "\", one by one \"" << oneByOne << "\"";
        for (int i = 0; i < 40; ++i) input->keys("BackSpace");
        EXPECT_TRUE(settle([&] { return cardNumber->textOrEmpty().empty(); }))
            << "the field shows \"" << cardNumber->textOrEmpty() << "\"";
    }
}

// The window resized by the window manager while the help dialog's presentation animates: first
// within portrait, where the dialog stays, then to landscape, where it closes as on a rotation;
// every animation ends once, and the form is laid out and drawn in the new size.
TEST_F(CardFormTest, AWindowResizedWhileTheHelpDialogAnimatesEndsLaidOutInTheNewSize) {
    Animator::setMode(Animator::Mode::clock);
    auto content = View::make({0, 0, 10, 10});
    Layout::make(*content, [&](Maker& m) { m.height().equalTo(100); });
    auto dialog = HelperView::make(content);
    player.form()->view()->addSubview(dialog);  // over the form, where the form shows its help
    dialog->show(true);
    ASSERT_GT(Animator::pendingCount(), 0u);
    for (const Size size : {Size{320, 560}, Size{700, 420}}) {
        const bool landscape = size.width > size.height;
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ASSERT_TRUE(resizeWindow(size));
        EXPECT_GT(Animator::pendingCount(), 0u) << "an animation still runs";
        EXPECT_EQ(Device::current().orientation(),
                  landscape ? DeviceOrientation::landscapeLeft : DeviceOrientation::portrait);
        EXPECT_NE(dialog->superview(), nullptr) << "the dialog goes only once its closing animation ends";
        // Laid out in the new size by the display's passes after the resize, without further input.
        Rect pay;
        EXPECT_TRUE(afterDisplayPass([&] {
            pay = placed(*driver.find(AccessibilityIdentifiersConstant::payBtn));
            return std::isfinite(pay.minX()) && pay.minX() >= 0 && pay.maxX() <= size.width;
        })) << "the pay button within the new width: "
            << pay.minX() << " " << pay.width();
    }
    advance(1.0);  // past the animations' end
    ASSERT_TRUE(settle([&] { return Animator::pendingCount() == 0 && dialog->superview() == nullptr; }))
        << "pending " << Animator::pendingCount();
    nextFrame(*window);  // and drawn
    EXPECT_EQ(callbacks.total(), 0u) << "the payment goes on";
}

// An open help dialog, the window resized without turning (narrower, wider, shorter): it stays
// open, its dim background covers the window, and its box keeps the insets it opens with, lying
// where a dialog opened at the new size puts it (20 points from either side).
TEST_F(CardFormTest, AnOpenHelpDialogKeepsItsInsetsWhenTheWindowIsResizedWithoutTurning) {
    Animator::setMode(Animator::Mode::clock);
    const auto openHelp = [&] {
        auto dialog = HelperView::make(CVVHelperView::make("VISA", Screen::main().bounds().width()));
        player.form()->view()->addSubview(dialog);  // over the form, where the form shows its help
        dialog->show(true);
        advance(1.0);  // past the opening animation
        return dialog;
    };
    auto dialog = openHelp();
    for (const Size size : {Size{320, 667}, Size{414, 736}, Size{375, 560}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ASSERT_TRUE(resizeWindow(size));
        ASSERT_NE(dialog->superview(), nullptr) << "a size change that is not a turn leaves the dialog open";
        // Laid out anew by the display's own passes after the resize.
        const Rect windowRect{{0, 0}, size};
        Rect background, box;
        EXPECT_TRUE(afterDisplayPass([&] {
            background = Display::drawnRect(*dialog->backgroundView()).value_or(Rect{});
            box = Display::drawnRect(*dialog->containerView()).value_or(Rect{});
            return background == windowRect && box.minX() == 20 && box.maxX() == size.width - 20 &&
                   inside(box, windowRect);
        })) << "the dim background lies at "
            << show(background) << ", the box at " << show(box);
        auto fresh = openHelp();
        Rect opened;
        EXPECT_TRUE(afterDisplayPass([&] {
            opened = Display::drawnRect(*fresh->containerView()).value_or(Rect{});
            return opened == box;
        })) << "resized "
            << show(box) << ", opened at this size " << show(opened);
        fresh->removeFromSuperview();
    }
}

// A theme naming a colour and a font that do not exist: the screen is drawn in the colour the name
// reads as (no hexadecimal digit: black) and its texts in the fall-back face.
class BadThemeCardFormTest : public CardFormTest {
protected:
    void beforeInitialize() override {
        useTheme(
            "<key>PaymentSDKColor</key><dict><key>PaymentSDK_PrimaryColor</key><string>no-such-colour</string></dict>\n"
            "<key>PaymentSDKFont</key><string>NoSuchFaceAnywhere</string>\n");
    }
};

TEST_F(BadThemeCardFormTest, TheScreenIsDrawnInTheFallBackColourAndFace) {
    ASSERT_EQ(ThemeResource::getPreferredFontName(), "NoSuchFaceAnywhere") << "the theme was read";
    // No field edits, so no keyboard covers the button.
    if (TextField* editing = Responder::current()) editing->resignFirstResponder(true);
    ASSERT_TRUE(settle([&] { return Responder::current() == nullptr; }));
    const Pixels shot = nextFrame(*window);
    auto* amount = driver.find(AccessibilityIdentifiersConstant::amountField);
    ASSERT_NE(amount, nullptr);
    // The header's background is the primary colour.
    const Rect header = placed(*amount);
    const Color drawn = shot.at(5, int(header.midY()));
    EXPECT_LT(distance(drawn, Color::black()), 0.02) << "drawn " << drawn.r << "," << drawn.g << "," << drawn.b;
    // The amount, in the theme's face, is drawn in the fall-back face: light pixels on the dark.
    const Rect area = placed(*amount);
    int light = 0;
    for (int y = int(area.minY()); y < int(area.maxY()); ++y)
        for (int x = int(area.minX()); x < int(area.maxX()); ++x)
            if (distance(shot.at(x, y), Color::black()) > 0.5) ++light;
    EXPECT_GT(light, 30) << "no text drawn";
}

}  // namespace
}  // namespace vemo::test
