#pragma once
// Test helper: records every notification posted on a centre (name, sender, user info), in
// order, from its construction to its destruction.
// Thread-safety: any thread.

#include "platform/dispatch/NotificationCenter.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

class NotificationRecorder {
public:
    explicit NotificationRecorder(NotificationCenter& center = NotificationCenter::defaultCenter());
    ~NotificationRecorder();
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    std::vector<Notification> posts() const;
    std::vector<std::string> names() const;
    // How many posts had this name.
    size_t count(std::string_view name) const;
    // The last post with this name.
    std::optional<Notification> last(std::string_view name) const;
    void clear();

private:
    NotificationCenter& center_;
    mutable std::mutex mutex_;
    std::vector<Notification> posts_;
};

}  // namespace plat
