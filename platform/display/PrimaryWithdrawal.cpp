#include "platform/display/PrimaryWithdrawal.h"

namespace plat::display {

namespace {

void keepSelection(GdkContentProvider*, GdkClipboard*) {}

}  // namespace

void withdrawKeepingSelection(GdkClipboard* primary, GdkContentProvider* content) {
    if (!GDK_IS_CLIPBOARD(primary) || !GDK_IS_CONTENT_PROVIDER(content) ||
        gdk_clipboard_get_content(primary) != content)
        return;
    GdkContentProviderClass* klass = GDK_CONTENT_PROVIDER_GET_CLASS(content);
    auto* const detach = klass->detach_clipboard;
    g_object_ref(content);  // alive (and its class with it) until the class is put back
    klass->detach_clipboard = &keepSelection;
    gdk_clipboard_set_content(primary, nullptr);
    klass->detach_clipboard = detach;
    g_object_unref(content);
}

}  // namespace plat::display
