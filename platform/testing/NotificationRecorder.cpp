/*
 * Copies each notification the centre delivers into a list, in delivery order, under one mutex
 * that the observer block and the accessors share. Results are handed out as copies, so later
 * posts do not change them.
 */
#include "platform/testing/NotificationRecorder.h"

namespace plat {

NotificationRecorder::NotificationRecorder(NotificationCenter& center) : center_(center) {
    // The block captures `this`, so the registration must not outlive the recorder; `this` is also
    // the key the destructor removes it by.
    center_.addObserver(this, Weak<Object>(), "", nullptr, [this](const Notification& notification) {
        std::lock_guard lock(mutex_);
        posts_.push_back(notification);
    });
}

NotificationRecorder::~NotificationRecorder() { center_.removeObserver(this); }

std::vector<Notification> NotificationRecorder::posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
}

std::vector<std::string> NotificationRecorder::names() const {
    std::vector<std::string> names;
    std::lock_guard lock(mutex_);
    for (const auto& post : posts_) names.push_back(post.name);
    return names;
}

size_t NotificationRecorder::count(std::string_view name) const {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (const auto& post : posts_)
        if (post.name == name) ++count;
    return count;
}

std::optional<Notification> NotificationRecorder::last(std::string_view name) const {
    std::lock_guard lock(mutex_);
    // Searches from the newest post back: with posts A, B, A, asking for A returns the third.
    for (auto it = posts_.rbegin(); it != posts_.rend(); ++it)
        if (it->name == name) return *it;
    return std::nullopt;
}

void NotificationRecorder::clear() {
    std::lock_guard lock(mutex_);
    posts_.clear();
}

}  // namespace plat
