#pragma once
// What the GTK presentation tests share: the C callbacks recording what reached them, the host's
// other toplevel windows, and a GLib loop run until a condition holds (a GLib timeout fails a run
// that would hang). Main thread only.

#include <gtk/gtk.h>

#include <vemo/vemo.h>

#include <functional>
#include <string>
#include <vector>

namespace vemo::test {

// What reached the C callbacks.
struct Outcomes {
    std::vector<std::string> codes;
    std::vector<std::string> details;
    std::vector<std::string> messages;
    std::vector<std::string> detailMessages;
    std::vector<std::string> answers;  // the signed answers of the successes
    int successes = 0;
    size_t total() const { return codes.size() + size_t(successes); }
};

inline void onPaid(const vemo_response* response, void* user) {
    auto* outcomes = static_cast<Outcomes*>(user);
    ++outcomes->successes;
    outcomes->answers.push_back(vemo_response_string(response));
}

inline void onFailed(const vemo_error* error, const vemo_response*, void* user) {
    auto* outcomes = static_cast<Outcomes*>(user);
    outcomes->codes.push_back(vemo_error_code(error));
    outcomes->details.push_back(vemo_error_detail_code(error));
    outcomes->messages.push_back(vemo_error_message(error));
    outcomes->detailMessages.push_back(vemo_error_detail_message(error));
}

// The toplevel windows other than `except`.
inline std::vector<GtkWindow*> otherToplevels(GtkWindow* except) {
    std::vector<GtkWindow*> found;
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* window = static_cast<GtkWindow*>(g_list_model_get_item(toplevels, i));
        g_object_unref(window);
        if (window != except) found.push_back(window);
    }
    return found;
}

// Runs GLib's default context until `done` holds or `seconds` pass; returns `done()`.
inline bool runUntil(const std::function<bool()>& done, unsigned seconds = 20) {
    bool expired = false;
    const guint guard = g_timeout_add_seconds(
        seconds, [](gpointer flag) -> gboolean { return *static_cast<bool*>(flag) = true, G_SOURCE_REMOVE; }, &expired);
    while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
    if (!expired) g_source_remove(guard);
    return done();
}

}  // namespace vemo::test
