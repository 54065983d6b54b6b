#pragma once
// Builds an `Any` from a JSON reader's events, in document order: a value, the start of an array or
// object, a member's key, the end of the innermost container. Both readers the project uses (the
// library's own and the reference one its fuzz target compares it with) feed one of these, so the
// tree they build, the depth limit and the duplicate-key rule are written once.
//
// Rules: a repeated key replaces the earlier value (the last one wins); opening a container
// deeper than `kJsonMaxDepth` fails (returns false), which the reader takes as the end of parsing.
// Events out of order (a key outside an object, a close with nothing open) are the reader's fault
// and are not checked.
//
// Not thread-safe; one builder per parse.

#include "platform/foundation/Any.h"
#include "platform/foundation/Export.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

class PLAT_EXPORT JsonValueBuilder {
public:
    bool value(Any scalar);
    bool openArray() { return open(Any(Array{})); }
    bool openObject() { return open(Any(Dict{})); }
    bool key(std::string_view name);
    bool close();

    // The whole value, once the reader has ended without error.
    Any take() { return std::move(root_); }

private:
    Any* insert(Any value);
    bool open(Any container);

    Any root_;
    std::vector<Any*> stack_;  // the open containers, innermost last
    std::vector<std::string> keys_;  // the pending key of each open container
};

}  // namespace plat
