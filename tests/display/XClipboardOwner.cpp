/*
 * Opens a second X connection with an unmapped 1x1 window and answers clipboard requests from a
 * GLib source that watches the connection's socket. The constructor makes the connection, window,
 * atoms and source; own() stores the text and claims the selection; serve() then takes events off
 * the queue and hands requests to answer(), which writes into the requestor's window. They share
 * one Connection, whose address the source holds as its callback data, so the destructor removes
 * the source before it closes the connection. If the display cannot be opened, x stays null, own()
 * returns false and the destructor has nothing to release.
 */
#include "tests/display/XClipboardOwner.h"

#include <gdk/gdk.h>
#include <glib-unix.h>
#include <gtest/gtest.h>

#include <vector>

// Last: Xlib's macros (None, Status, Bool) clash with the names of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vemo::test {

struct XClipboardOwner::Connection {
    ::Display* x = nullptr;
    ::Window window = 0;
    guint source = 0;
    std::string text;
    Atom clipboard = 0, targets = 0, utf8 = 0, plain = 0, textAtom = 0;

    // Answers one request for the clipboard's content (a refusal for a format it has not).
    void answer(const XSelectionRequestEvent& request) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = request.display;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // By X convention, a requestor that names no property gets the data in one named after the
        // target.
        const Atom property = request.property != None ? request.property : request.target;
        // None tells the requestor it was refused; it stays so unless a branch below has written
        // the data.
        reply.property = None;
        if (request.selection == clipboard && request.target == targets) {
            const std::vector<Atom> offered{targets, utf8, plain, textAtom, XA_STRING};
            // Xlib takes format 32 data as an array of longs, which is what Atom is, so the
            // vector's memory fits even where a long has 64 bits. The size counts items, not
            // bytes.
            XChangeProperty(x, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered.data()), int(offered.size()));
            reply.property = property;
        } else if (request.selection == clipboard && (request.target == utf8 || request.target == plain ||
                                                      request.target == textAtom || request.target == XA_STRING)) {
            XChangeProperty(x, request.requestor, property, request.target == XA_STRING ? XA_STRING : utf8, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
            reply.property = property;
        }
        // Goes out after the property is written, since the requestor reads the property as soon
        // as it is notified.
        XSendEvent(x, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    }

    static gboolean serve(gint, GIOCondition, gpointer data) {
        auto* self = static_cast<Connection*>(data);
        // Empties the whole queue: events Xlib has already read from the socket would not make the
        // descriptor readable again.
        while (XPending(self->x)) {
            XEvent event{};
            XNextEvent(self->x, &event);
            if (event.type == SelectionRequest) self->answer(event.xselectionrequest);
        }
        XFlush(self->x);
        return G_SOURCE_CONTINUE;
    }
};

XClipboardOwner::XClipboardOwner() : connection_(std::make_unique<Connection>()) {
    Connection& c = *connection_;
    c.x = XOpenDisplay(gdk_display_get_name(gdk_display_get_default()));
    if (!c.x) {
        ADD_FAILURE() << "no second connection to the display";
        return;
    }
    c.window = XCreateSimpleWindow(c.x, DefaultRootWindow(c.x), 0, 0, 1, 1, 0, 0, 0);
    c.clipboard = XInternAtom(c.x, "CLIPBOARD", False);
    c.targets = XInternAtom(c.x, "TARGETS", False);
    c.utf8 = XInternAtom(c.x, "UTF8_STRING", False);
    c.plain = XInternAtom(c.x, "text/plain;charset=utf-8", False);
    c.textAtom = XInternAtom(c.x, "TEXT", False);
    c.source = g_unix_fd_add(ConnectionNumber(c.x), G_IO_IN, &Connection::serve, &c);
}

XClipboardOwner::~XClipboardOwner() {
    Connection& c = *connection_;
    if (!c.x) return;
    g_source_remove(c.source);
    XDestroyWindow(c.x, c.window);
    XCloseDisplay(c.x);
}

bool XClipboardOwner::own(const std::string& text) {
    Connection& c = *connection_;
    if (!c.x) return false;
    // Stored before the claim, so the first request already finds the new text.
    c.text = text;
    XSetSelectionOwner(c.x, c.clipboard, c.window, CurrentTime);
    // XSetSelectionOwner does not report whether it succeeded, so the server is asked who owns the
    // selection now.
    const bool owned = XGetSelectionOwner(c.x, c.clipboard) == c.window;
    XFlush(c.x);
    if (!owned) ADD_FAILURE() << "the display did not give the clipboard";
    return owned;
}

}  // namespace vemo::test
