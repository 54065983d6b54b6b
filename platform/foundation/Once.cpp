/*
 * Keeps a process-wide, mutex-guarded table of reset callbacks, each filed under an id that later
 * removes it. Ids grow from 1, so the callbacks are listed in order of registration.
 */
#include "platform/foundation/Once.h"

#include "platform/foundation/StaticResets.h"

#include <map>

namespace plat {

namespace {
struct ResetList {
    std::mutex mutex;
    std::map<int, std::function<void()>> resets;
    int nextId = 1;
};
ResetList& resetList() {
    static auto* list = new ResetList;  // never destroyed: Onces in other statics outlive exit order
    return *list;
}
}  // namespace

int detail::registerStaticReset(std::function<void()> reset) {
    auto& list = resetList();
    std::lock_guard lock(list.mutex);
    int id = list.nextId++;
    list.resets.emplace(id, std::move(reset));
    return id;
}

void detail::unregisterStaticReset(int id) {
    auto& list = resetList();
    std::lock_guard lock(list.mutex);
    list.resets.erase(id);
}

std::vector<std::function<void()>> detail::staticResets() {
    std::vector<std::function<void()>> resets;
    auto& list = resetList();
    std::lock_guard lock(list.mutex);
    // Handing out copies lets a caller run them after the lock is released; a callback that
    // registers or unregisters while it is held would deadlock.
    for (auto& [id, reset] : list.resets) resets.push_back(reset);
    return resets;
}

}  // namespace plat
