#pragma once
// Acts as the user on the headless screens, for tests and the demo. Every action returns whether
// it had an effect (a tap on a disabled or hidden button has none). Main thread only.
//
//  Finding    find(identifier), findByTag, topViewController, presentationChain, firstResponder, dump
//  Touches    tap, tapView, tapTextField, tapBarButton, toggle, selectRow, tapAlertAction,
//             performEscape, tapAt (hit test from the key window, then the rules of that kind)
//  Typing     through the field's delegate like the platform: type (one shouldChangeCharacters per
//             grapheme at the selection), paste (one call), backspace (the grapheme before the
//             caret, or the selection), replaceAll, select, pressReturn, editMenuActions
//  System     keyboard notifications, rotate, resign/become active, script messages, camera answer
//  Time       drain (main queue, due callbacks, one display pass), advance (virtual clock),
//             runDisplayPass, cutShortAnimations
//  Records    animations, accessibilityPosts, openedUrls, presentationWarnings, statusBarUpdates
// Between cases, plat::testing::resetProcessState() (ProcessState.h) puts every class-wide state back.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Any.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

namespace plat {

class SerialQueue;
class ManualQueue;

class Driver {
public:
    // --- finding ----------------------------------------------------------------------------
    // The first view (depth-first, windows back to front) with that accessibility identifier.
    ui::View* find(const std::string& accessibilityIdentifier) const;
    ui::View* findByTag(ui::View& root, int tag) const;
    template <class T> T* findAs(const std::string& identifier) const { return dynamic_cast<T*>(find(identifier)); }
    // The last of the key window's presentation chain (the root when nothing is presented).
    ui::ViewController* topViewController() const;
    // The key window's root, then each presented controller.
    std::vector<ui::ViewController*> presentationChain() const;
    ui::TextField* firstResponder() const;
    // Indented tree: class, tag, identifier, hidden, alpha, text/title. For reading, not golden tests.
    std::string dump(ui::View& root) const;

    // --- touches ----------------------------------------------------------------------------
    bool tap(ui::Button& button);
    bool tapView(ui::View& view);
    bool tapTextField(ui::TextField& field);
    bool tapBarButton(ui::BarButtonItem& item);
    bool toggle(ui::Switch& control);
    bool selectRow(ui::TableView& table, ui::IndexPath indexPath);
    bool tapAlertAction(const std::string& title);
    bool performEscape(ui::View& view);
    bool tapAt(ui::Point point);

    // --- typing -----------------------------------------------------------------------------
    // Returns whether every edit was applied.
    bool type(ui::TextField& field, const std::string& text);
    bool paste(ui::TextField& field, const std::string& text);
    bool backspace(ui::TextField& field);
    bool replaceAll(ui::TextField& field, const std::string& text);
    bool select(ui::TextField& field, ui::TextRange range);
    bool pressReturn(ui::TextField& field);
    std::vector<ui::EditAction> editMenuActions(ui::TextField& field);

    // --- system events ----------------------------------------------------------------------
    void showKeyboard(ui::Rect frame);
    void hideKeyboard();
    void keyboardWillShow(std::optional<ui::Rect> frame);
    void keyboardDidShow(std::optional<ui::Rect> frame);
    void keyboardWillHide(std::optional<ui::Rect> frame);
    void keyboardDidHide(std::optional<ui::Rect> frame);
    void rotate(ui::DeviceOrientation orientation);
    void resignActive();
    void becomeActive();
    bool deliverScriptMessage(web::WebView& webView, const std::string& name, Any body, web::FrameInfo frame);
    void completePendingScripts();
    // Answers the pending camera requests: status set, completions run on `queue`'s thread (the
    // driver keeps a private manual queue when none is given: run it with `cameraQueue()`).
    void answerCameraRequest(bool granted, SerialQueue* queue = nullptr);
    ManualQueue& cameraQueue();

    // --- time -------------------------------------------------------------------------------
    size_t drain();
    void advance(double seconds);
    void runDisplayPass();
    size_t cutShortAnimations(ui::View& view);

    // --- records ----------------------------------------------------------------------------
    const std::vector<ui::AnimationRecord>& animations() const;
    const std::vector<ui::AccessibilityPost>& accessibilityPosts() const;
    const std::vector<std::string>& openedUrls() const;
    const std::vector<std::string>& presentationWarnings() const;
    int statusBarUpdates() const;

private:
    bool reachable(ui::View& view) const;
    std::shared_ptr<ManualQueue> cameraQueue_;
};

}  // namespace plat
