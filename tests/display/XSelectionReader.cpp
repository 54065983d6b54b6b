/*
 * Sends a conversion request from an unmapped window on a fresh connection, polls that connection
 * through settle() until a SelectionNotify arrives, then reads the text from the window's
 * property. The window and the connection last for one call only.
 */
#include "tests/display/XSelectionReader.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include "tests/display/DisplayTestSupport.h"

// Last: Xlib's macros (None, Status, Bool) clash with the names of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vemo::test {

std::optional<std::string> readSelectionAsAnotherProgram(const char* selection) {
    ::Display* x = XOpenDisplay(gdk_display_get_name(gdk_display_get_default()));
    if (!x) {
        ADD_FAILURE() << "no second connection to the display";
        return std::nullopt;
    }
    const Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    const Atom name = XInternAtom(x, selection, False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    const Atom property = XInternAtom(x, "VEMO_SELECTION_READ", False);
    XConvertSelection(x, name, utf8, property, window, CurrentTime);
    XFlush(x);
    XEvent answer{};
    const bool answered = settle([&] {
        // Takes only events that are already there: a blocking wait would hang when the owner is
        // this process's own window, which needs this thread to answer.
        while (XPending(x)) {
            XNextEvent(x, &answer);
            if (answer.type == SelectionNotify) return true;
        }
        return false;
    });
    std::optional<std::string> text;
    if (!answered) {
        ADD_FAILURE() << "the owner of " << selection << " did not answer";
    } else if (answer.xselection.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        // The length is in 32-bit units, so 1 << 20 allows 4 MiB. With format 8, items is the
        // number of bytes.
        if (XGetWindowProperty(x, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items, &left,
                               &data) == Success &&
            data && format == 8)
            text = std::string(reinterpret_cast<const char*>(data), items);
        if (data) XFree(data);
    }
    XDestroyWindow(x, window);
    XCloseDisplay(x);
    return text;
}

}  // namespace vemo::test
