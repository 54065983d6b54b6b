#pragma once
// A display pass in a turn of GLib's loop of its own, at high priority: ahead of the next input
// event and of the toolkit's next frame. What the code that asked for it changed (a focus moved, a
// window shown, an edit's views) is laid out and drawn in that frame, whether or not anything else
// runs the main loop (a GTK host's loop, an edit that arrives on its own). One pass for any number
// of requests made before it runs. Main thread only (the thread that runs GLib's default context).

namespace plat::display {

void requestDisplayPass();
// Drops a request not yet served (the display stopping).
void cancelDisplayPass();

}  // namespace plat::display
