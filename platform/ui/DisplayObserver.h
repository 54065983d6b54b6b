#pragma once
// What a display showing the view tree is told (none is installed in headless runs, where nothing
// changes). The hooks carry no toolkit types. Calls happen on the main thread, synchronously:
//  - windowDidBecomeVisible: `makeKeyAndVisible` was called on the window;
//  - windowWillBeRemoved: the application is about to drop the window (its tree is still intact);
//  - displayPassDidFinish: a display pass served its constraint and layout requests, so frames,
//    constraints and properties may have changed and the display can solve and draw again;
//  - firstResponderDidChange: a field began or ended editing (Responder::current changed), from
//    inside the focus change: the display moves its own focus there, and shows that field's
//    keyboard, once the change is over and before it delivers another input event, so a key typed
//    right after a field moved the focus on by itself reaches the field that shows the focus;
//  - lineWidth: how wide one line of text is drawn in the font (none: the platform's own metric),
//    so that what code measures (a label's intrinsic size, a text's bounding box) is what is shown.
// Implementations must not throw (they run from the main loop) and must not install or remove an
// observer from inside a hook. One observer at a time; the display owns it and removes it before
// it goes away.

#include <optional>
#include <string_view>

#include "platform/foundation/Export.h"

namespace plat::ui {

class Window;
struct Font;

class PLAT_EXPORT DisplayObserver {
public:
    virtual ~DisplayObserver() = default;
    virtual void windowDidBecomeVisible(Window&) {}
    virtual void windowWillBeRemoved(Window&) {}
    virtual void displayPassDidFinish() {}
    virtual void firstResponderDidChange() {}
    virtual std::optional<double> lineWidth(std::string_view, const Font&) { return std::nullopt; }

    // The installed observer (null: none); set replaces, null removes.
    static DisplayObserver* current();
    static void set(DisplayObserver* observer);
};

}  // namespace plat::ui
