#pragma once
// The toolkit widgets some views bring to show their own content (a web view's page:
// web::WebView::nativeView) placed on a window mirror's canvas (internal to platform/display): each
// is a child of the canvas while its view is in the window, allocated on the view's window
// rectangle, shown only while the view and every view above it are (not hidden, alpha at least
// 0.01), drawn by the painter in the view's place in the tree, so views in front of it cover it. The
// first time one shows it takes the keyboard focus (the page is what the person works in then);
// hidden or taken out, it gives the focus back to the canvas first. Widgets are referenced while placed and taken
// out of the canvas when their view leaves the window or the mirror goes. Main thread only.

#include <gtk/gtk.h>

#include <map>
#include <vector>

#include "platform/ui/View.h"

namespace plat::display {

class NativeChildren {
public:
    explicit NativeChildren(GtkWidget* canvas) : canvas_(canvas) {}
    ~NativeChildren();
    NativeChildren(const NativeChildren&) = delete;
    NativeChildren& operator=(const NativeChildren&) = delete;

    // The widget `view` brings, or null (views of other kinds, a web view without an engine).
    static GtkWidget* widgetOf(const ui::View& view);

    // Places the widgets of `views` (the window's whole tree), lets go of the others, and shows or
    // hides each as its view is.
    void sync(const std::vector<Ref<ui::View>>& views);
    // Allocates each shown widget on its view's rectangle (window coordinates).
    void allocate();
    // The placed widget of `view`, or null.
    GtkWidget* placed(const ui::View& view) const;
    // Whether `widget` is a placed widget or inside one.
    bool holds(GtkWidget* widget) const;

private:
    struct Child {
        Weak<ui::View> view;
        GtkWidget* widget = nullptr;
        bool shown = false;
    };
    void release(Child& child);

    GtkWidget* canvas_;
    std::map<const ui::View*, Child> children_;
};

}  // namespace plat::display
