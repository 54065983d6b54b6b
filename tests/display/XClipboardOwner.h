#pragma once
// Another program's clipboard, as Ctrl+V in the toolkit's window reads it: a second connection to
// the display owns CLIPBOARD with a text and hands it, as UTF-8, to whoever asks while GLib's loop
// runs (its requests are served from a GLib source, as that program would from its own loop). The
// clipboard is given up when the owner goes. Main thread only.

#include <memory>
#include <string>

namespace vemo::test {

class XClipboardOwner {
public:
    XClipboardOwner();
    ~XClipboardOwner();
    XClipboardOwner(const XClipboardOwner&) = delete;
    XClipboardOwner& operator=(const XClipboardOwner&) = delete;

    // Owns the clipboard with `text` from now on; false (and a failure) when the display did not
    // give it.
    bool own(const std::string& text);

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace vemo::test
