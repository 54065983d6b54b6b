#pragma once
// What a display showing the view tree is told (none is installed in headless runs, where nothing
// changes). The hooks carry no toolkit types. Calls happen on the main thread, synchronously:
//  - windowDidBecomeVisible: `makeKeyAndVisible` was called on the window;
//  - windowWillBeRemoved: the application is about to drop the window (its tree is still intact);
//  - displayPassDidFinish: a display pass served its constraint and layout requests, so frames,
//    constraints and properties may have changed and the display can solve and draw again.
// Implementations must not throw (they run from the main loop) and must not install or remove an
// observer from inside a hook. One observer at a time; the display owns it and removes it before
// it goes away.

#include "platform/foundation/Export.h"

namespace plat::ui {

class Window;

class PLAT_EXPORT DisplayObserver {
public:
    virtual ~DisplayObserver() = default;
    virtual void windowDidBecomeVisible(Window&) {}
    virtual void windowWillBeRemoved(Window&) {}
    virtual void displayPassDidFinish() {}

    // The installed observer (null: none); set replaces, null removes.
    static DisplayObserver* current();
    static void set(DisplayObserver* observer);
};

}  // namespace plat::ui
