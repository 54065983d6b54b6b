/*
 * Grows one Any tree from parser events, with two parallel stacks holding the open containers and
 * their pending keys. Both are pushed in open and popped in close, so their tops always belong
 * together.
 */
#include "platform/foundation/JsonValueBuilder.h"

#include "platform/foundation/Json.h"

namespace plat {

bool JsonValueBuilder::value(Any scalar) {
    insert(std::move(scalar));
    return true;
}

bool JsonValueBuilder::key(std::string_view name) {
    keys_.back().assign(name);
    return true;
}

bool JsonValueBuilder::close() {
    stack_.pop_back();
    keys_.pop_back();
    return true;
}

Any* JsonValueBuilder::insert(Any value) {
    if (stack_.empty()) {
        root_ = std::move(value);
        return &root_;
    }
    Any* top = stack_.back();
    if (auto* array = top->asArray()) {
        array->push_back(std::move(value));
        return &array->back();
    }
    auto [slot, added] = top->asDict()->try_emplace(std::move(keys_.back()), std::move(value));
    // try_emplace leaves value unmoved when the key exists, so it can still be assigned here.
    if (!added) slot->second = std::move(value);
    return &slot->second;
}

bool JsonValueBuilder::open(Any container) {
    // Checked before inserting: 512 containers may be open at once, and a 513th is refused.
    if (static_cast<int>(stack_.size()) >= kJsonMaxDepth) return false;
    // Children of an open container never move: its parent is not touched until it closes.
    stack_.push_back(insert(std::move(container)));
    keys_.emplace_back();
    return true;
}

}  // namespace plat
