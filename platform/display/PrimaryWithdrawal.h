#pragma once
// Takes what a text widget of the display put on the display's primary selection (what a middle
// click pastes in another program) off it again, the widget keeping its selection (internal to
// platform/display). The primary selection is then owned by no program; a program that asked for
// it meanwhile is answered, from the main loop, with nothing.
//
// The one place the display relies on how the toolkit's text widget works inside: the widget
// empties its selection when the content it put on the primary selection is detached from it (as
// when another program claims the selection), which it learns through the content's
// `GdkContentProviderClass::detach_clipboard`. For the length of the withdrawal alone, that entry
// of the content's class (a public class structure) is a no-op; it is put back before this
// returns, so no other widget and no later claim sees the change. Should the toolkit learn of the
// loss another way, the withdrawal still holds: the text stays in the window and the person's
// selection is lost, nothing worse (no crash, no critical). Main thread only (the toolkit's).

#include <gdk/gdk.h>

namespace plat::display {

// Empties `primary` (a display's primary clipboard, owned by this process: `content` is its
// content) without detaching `content`, so the widget that gave it keeps its selection.
void withdrawKeepingSelection(GdkClipboard* primary, GdkContentProvider* content);

}  // namespace plat::display
