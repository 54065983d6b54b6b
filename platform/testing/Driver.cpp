/*
 * Plays the user and the system against the headless UI by calling into the views and the
 * class-wide services. A test finds a view by walking the window tree, then acts on it; most touch
 * actions first ask `reachable` and return false when the view could not be touched. Typing goes
 * through the field's `applyUserEdit`, so the field can refuse an edit. Work left on the main loop
 * runs when `drain` or `advance` is called. Apart from a lazily made camera queue the driver holds
 * no state of its own.
 */
#include "platform/testing/Driver.h"

#include <functional>
#include <sstream>

#include "platform/camera/CaptureDevice.h"
#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Utf.h"
#include "platform/testing/ManualQueue.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace plat {

using namespace plat::ui;

namespace {

// Tests the view before its subviews, so with duplicate identifiers the outermost, earliest one
// wins. An empty `id` matches the first view that has no identifier.
View* findIn(View& view, const std::string& id) {
    if (view.accessibilityIdentifier() == id) return &view;
    for (auto& sub : view.subviews())
        if (View* found = findIn(*sub, id)) return found;
    return nullptr;
}

// Without a key window the last window in the list stands in; null when there are no windows at
// all.
Window* mainWindow() {
    if (Window* key = Application::shared().keyWindow()) return key;
    auto windows = Application::shared().windows();
    return windows.empty() ? nullptr : windows.back().get();
}

// Writes only what departs from the defaults, so a plain view is just its class name. A secure
// field shows three bullets whatever its text, hiding both content and length.
std::string describe(View& v) {
    std::ostringstream out;
    out << v.className();
    if (v.tag()) out << " tag=" << v.tag();
    if (!v.accessibilityIdentifier().empty()) out << " id=\"" << v.accessibilityIdentifier() << "\"";
    if (v.isHidden()) out << " hidden";
    if (v.alpha() != 1) out << " alpha=" << v.alpha();
    if (auto* label = dynamic_cast<Label*>(&v); label && label->text()) out << " text=\"" << *label->text() << "\"";
    if (auto* field = dynamic_cast<TextField*>(&v)) {
        if (field->text())
            out << " text=\"" << (field->isSecureTextEntry() ? std::string("•••") : *field->text()) << "\"";
        if (field->isEditing()) out << " editing";
    }
    if (auto* button = dynamic_cast<Button*>(&v)) {
        if (auto title = button->currentTitle()) out << " title=\"" << *title << "\"";
        if (!button->isEnabled()) out << " disabled";
    }
    return out.str();
}

// Indents by two spaces per level, so a view at depth 3 starts after six.
void dumpInto(View& v, int depth, std::ostringstream& out) {
    out << std::string(size_t(depth) * 2, ' ') << describe(v) << "\n";
    for (auto& sub : v.subviews()) dumpInto(*sub, depth + 1, out);
}

}  // namespace

// --- finding -------------------------------------------------------------------------------------

View* Driver::find(const std::string& accessibilityIdentifier) const {
    PLAT_UI_MAIN();
    auto windows = Application::shared().windows();
    // Goes from the last window to the first, so a view in a later window hides one with the same
    // identifier in an earlier window.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (View* found = findIn(**it, accessibilityIdentifier)) return found;
    return nullptr;
}

View* Driver::findByTag(View& root, int tag) const { return root.viewWithTag(tag); }

std::vector<ViewController*> Driver::presentationChain() const {
    std::vector<ViewController*> chain;
    Window* window = mainWindow();
    ViewController* c = window ? window->rootViewController().get() : nullptr;
    // The root comes first and the topmost controller last, an order `topViewController` relies on
    // when it takes the back. With no window or no root the chain is empty.
    for (; c; c = c->presentedViewController()) chain.push_back(c);
    return chain;
}

ViewController* Driver::topViewController() const {
    auto chain = presentationChain();
    return chain.empty() ? nullptr : chain.back();
}

TextField* Driver::firstResponder() const { return Responder::current(); }

std::string Driver::dump(View& root) const {
    std::ostringstream out;
    dumpInto(root, 0, out);
    return out.str();
}

// --- touches -------------------------------------------------------------------------------------

bool Driver::reachable(View& view) const {
    // One hidden or non-interactive ancestor is enough to block a touch. Alpha, position and
    // covering views are not considered; only `tapAt` does a hit test.
    for (View* v = &view; v; v = v->superview())
        if (v->isHidden() || !v->isUserInteractionEnabled()) return false;
    return true;
}

bool Driver::tap(Button& button) {
    PLAT_UI_MAIN();
    if (!reachable(button) || !button.isEnabled()) return false;
    // An action may remove the button from its parent; this reference keeps it alive until the
    // call returns.
    Ref<View> keep = button.ref();
    button.setHighlighted(true);
    // The highlight is already off when the actions run, so handlers see the button in its resting
    // state.
    button.setHighlighted(false);
    button.sendActions(kTouchUpInside);
    return true;
}

bool Driver::tapView(View& view) {
    PLAT_UI_MAIN();
    if (!reachable(view)) return false;
    Ref<View> keep = view.ref();
    bool any = false;
    // Iterates over a copy, so a handler may add or remove recognizers during the loop.
    auto recognizers = view.gestureRecognizers();
    // `fire` stands left of `||` so that every recognizer fires; the other way round, the first
    // success would skip the rest.
    for (auto& r : recognizers) any = r->fire() || any;
    return any;
}

bool Driver::tapTextField(TextField& field) {
    PLAT_UI_MAIN();
    if (!reachable(field)) return false;
    return field.becomeFirstResponder();
}

bool Driver::tapBarButton(BarButtonItem& item) { return item.fire(); }

bool Driver::toggle(Switch& control) {
    PLAT_UI_MAIN();
    if (!reachable(control) || !control.isEnabled()) return false;
    // The value changes before the actions are sent, so handlers read the new state.
    control.setOn(!control.isOn(), true);
    control.sendActions(kValueChanged);
    return true;
}

bool Driver::selectRow(TableView& table, IndexPath indexPath) {
    PLAT_UI_MAIN();
    if (!reachable(table)) return false;
    return table.userSelectRow(indexPath);
}

bool Driver::tapAlertAction(const std::string& title) {
    PLAT_UI_MAIN();
    // The search runs from the root up and the first alert found decides: if it lacks the title,
    // or the action is disabled, the result is false and later controllers are not tried.
    for (ViewController* c : presentationChain()) {
        auto* alert = dynamic_cast<AlertController*>(c);
        if (!alert) continue;
        Ref<AlertAction> action = alert->action(title);
        if (!action || !action->isEnabled()) return false;
        // Dismissal may drop the last other reference to the alert, so it is held until the action
        // has run. The dismissal is requested before the action is performed.
        Ref<Object> keepAlert = alert->shared_from_this();
        alert->dismiss(true);
        action->perform();
        return true;
    }
    return false;
}

bool Driver::performEscape(View& view) {
    PLAT_UI_MAIN();
    Ref<View> keep = view.ref();
    // Like the platform: the first view up the chain that handles the gesture.
    for (View* v = &view; v; v = v->superview())
        if (v->accessibilityPerformEscape()) return true;
    return false;
}

// Sends the touch to the nearest view, from the hit one upwards, that knows how to take it: a tap
// on a label inside a button taps the button. That view's answer is final, so a disabled button
// returns false and its ancestors get nothing.
bool Driver::tapAt(Point point) {
    PLAT_UI_MAIN();
    Window* window = mainWindow();
    if (!window) return false;
    View* hit = window->hitTest(point, nullptr);
    if (!hit) return false;
    // A text field counts only when it is the hit view itself; the climb below does not look for
    // one.
    if (auto* field = dynamic_cast<TextField*>(hit)) return tapTextField(*field);
    for (View* v = hit; v; v = v->superview()) {
        // Order matters within one view: a button or switch that also has gesture recognizers is
        // treated as a control, and its recognizers do not fire.
        if (auto* button = dynamic_cast<Button*>(v)) return tap(*button);
        if (auto* sw = dynamic_cast<Switch*>(v)) return toggle(*sw);
        if (!v->gestureRecognizers().empty()) return tapView(*v);
        // The cell's index path is found by comparing it with the table's visible cells. If the
        // cell is not directly in a table, or no visible row matches, the climb continues.
        if (auto* cell = dynamic_cast<TableViewCell*>(v)) {
            if (auto* table = dynamic_cast<TableView*>(cell->superview()))
                for (IndexPath path : table->indexPathsForVisibleRows())
                    if (table->cellForRow(path).get() == cell) return selectRow(*table, path);
        }
    }
    return false;
}

// --- typing --------------------------------------------------------------------------------------

bool Driver::type(TextField& field, const std::string& text) {
    PLAT_UI_MAIN();
    Ref<View> keep = field.ref();
    bool all = true;
    std::vector<std::string> clusters;
    forEachGrapheme(text, [&](std::string_view c) { clusters.emplace_back(c); });
    // The selection is read again for every grapheme because the previous edit may have moved it.
    // `applyUserEdit` stands left of `&&` so that a refused grapheme does not stop the ones after
    // it. Empty text makes no edit and returns true.
    for (auto& cluster : clusters) all = field.applyUserEdit(field.selectionRange(), cluster) && all;
    return all;
}

bool Driver::paste(TextField& field, const std::string& text) {
    PLAT_UI_MAIN();
    return field.applyUserEdit(field.selectionRange(), text);
}

bool Driver::backspace(TextField& field) {
    PLAT_UI_MAIN();
    Utf16Range range = field.selectionRange();
    if (range.length == 0) {
        if (range.location == 0) return false;
        // The grapheme that ends at the caret.
        std::string text = field.textOrEmpty();
        // Offsets are in UTF-16 units, and `start` ends at the beginning of the last grapheme that
        // finishes at or before the caret. For "a" plus a two-unit emoji with the caret at 3,
        // `start` goes from 0 to 1 and the range becomes {1, 2}, removing the whole emoji.
        size_t units = 0, start = 0;
        forEachGrapheme(text, [&](std::string_view c) {
            size_t len = utf16Length(c);
            if (units + len <= range.location) start = units;
            units += len;
        });
        range = {start, range.location - start};
    }
    return field.applyUserEdit(range, "");
}

bool Driver::replaceAll(TextField& field, const std::string& text) {
    PLAT_UI_MAIN();
    // One edit spans offset 0 to the end, whatever is selected, and the field may still refuse it.
    return field.applyUserEdit({0, field.endOfDocument().offset}, text);
}

bool Driver::select(TextField& field, TextRange range) {
    PLAT_UI_MAIN();
    // Positions from which the field makes no range are refused and leave the selection as it was.
    if (!field.textRange(range.start, range.end)) return false;
    field.setSelectedTextRange(range);
    return true;
}

bool Driver::pressReturn(TextField& field) { return field.userPressedReturn(); }

std::vector<EditAction> Driver::editMenuActions(TextField& field) {
    std::vector<EditAction> out;
    // The result keeps the order of this list, not an order chosen by the field.
    for (EditAction a : {EditAction::cut, EditAction::copy, EditAction::paste, EditAction::select,
                         EditAction::selectAll, EditAction::delete_})
        if (field.canPerformAction(a, nullptr)) out.push_back(a);
    return out;
}

// --- system events -------------------------------------------------------------------------------

void Driver::showKeyboard(Rect frame) { Keyboard::show(frame); }
void Driver::hideKeyboard() { Keyboard::hide(); }
// Unlike `showKeyboard` and `hideKeyboard`, the next four post a single notification, with the
// frame passed on even when absent.
void Driver::keyboardWillShow(std::optional<Rect> frame) { Keyboard::post(kKeyboardWillShowNotification, frame); }
void Driver::keyboardDidShow(std::optional<Rect> frame) { Keyboard::post(kKeyboardDidShowNotification, frame); }
void Driver::keyboardWillHide(std::optional<Rect> frame) { Keyboard::post(kKeyboardWillHideNotification, frame); }
void Driver::keyboardDidHide(std::optional<Rect> frame) { Keyboard::post(kKeyboardDidHideNotification, frame); }

void Driver::rotate(DeviceOrientation orientation) {
    PLAT_UI_MAIN();
    // For an unchanged orientation the notification is posted directly, so observers are called in
    // that case too.
    if (Device::current().orientation() == orientation)
        NotificationCenter::defaultCenter().post(kDeviceOrientationDidChangeNotification);
    else
        Device::current().setOrientation(orientation);
}

// This and `becomeActive` do nothing beyond posting the notification.
void Driver::resignActive() { NotificationCenter::defaultCenter().post(kApplicationWillResignActiveNotification); }
void Driver::becomeActive() { NotificationCenter::defaultCenter().post(kApplicationDidBecomeActiveNotification); }

bool Driver::deliverScriptMessage(web::WebView& webView, const std::string& name, Any body, web::FrameInfo frame) {
    return webView.deliverScriptMessage(name, std::move(body), std::move(frame));
}

// Drains the main loop just as `drain` does, so other waiting main-loop work runs too.
void Driver::completePendingScripts() { MainLoop::drain(); }

ManualQueue& Driver::cameraQueue() {
    // Made on first use and then kept, so later calls return the same queue.
    if (!cameraQueue_) cameraQueue_ = std::make_shared<ManualQueue>("driver.camera");
    return *cameraQueue_;
}

void Driver::answerCameraRequest(bool granted, SerialQueue* queue) {
    SerialQueue& target = queue ? *queue : cameraQueue();
    // The lambda holds the queue by reference, so a queue passed in must outlive its last use.
    camera::CaptureDevice::answer(granted, [&target](std::function<void()> block) { target.async(std::move(block)); });
}

// --- time ----------------------------------------------------------------------------------------

size_t Driver::drain() { return MainLoop::drain(); }
void Driver::advance(double seconds) { MainLoop::advance(seconds); }
void Driver::runDisplayPass() { MainLoop::runDisplayPass(); }
size_t Driver::cutShortAnimations(View& view) { return Animator::cutShort(view); }

// --- records -------------------------------------------------------------------------------------

const std::vector<AnimationRecord>& Driver::animations() const { return Animator::records(); }
// These records belong to class-wide state, not to this driver: a new `Driver` still sees entries
// from earlier cases until that state is reset.
const std::vector<AccessibilityPost>& Driver::accessibilityPosts() const { return Accessibility::posts(); }
const std::vector<std::string>& Driver::openedUrls() const { return Application::shared().openedUrls(); }
const std::vector<std::string>& Driver::presentationWarnings() const { return ViewController::presentationWarnings(); }
int Driver::statusBarUpdates() const { return ViewController::statusBarUpdates(); }

}  // namespace plat
