/*
 * Keeps a mutex-guarded list of callbacks that put process-wide state back. Registering hands out
 * an id that removes the callback again. Asking for stages copies the matching callbacks out and
 * runs none, so the caller runs them after the lock is released and a reset may itself register or
 * unregister.
 */
#include "platform/foundation/StaticResets.h"
#include "platform/foundation/Permanent.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace plat {

namespace {
struct ResetList {
    std::mutex mutex;
    std::map<int, std::pair<detail::ResetStage, std::function<void()>>> resets;  // by id: registration order
    int nextId = 1;
};
ResetList& resetList() {
    static plat::Permanent<ResetList> list;
    return *list;
}
}  // namespace

int detail::registerStaticReset(std::function<void()> reset, ResetStage stage) {
    auto& list = resetList();
    std::lock_guard lock(list.mutex);
    int id = list.nextId++;
    list.resets.emplace(id, std::make_pair(stage, std::move(reset)));
    return id;
}

void detail::unregisterStaticReset(int id) {
    auto& list = resetList();
    std::lock_guard lock(list.mutex);
    list.resets.erase(id);
}

std::vector<std::function<void()>> detail::staticResets(std::initializer_list<ResetStage> stages) {
    std::vector<std::function<void()>> resets;
    auto& list = resetList();
    std::lock_guard lock(list.mutex);
    // The order of `stages` decides: {queue, values} yields the queue resets first.
    for (auto stage : stages)
        for (auto& [id, entry] : list.resets)
            if (entry.first == stage) resets.push_back(entry.second);
    return resets;
}

}  // namespace plat
