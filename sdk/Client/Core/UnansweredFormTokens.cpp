/*
 * Keeps a bounded, process-wide list that maps the digest of a formToken to its last unanswered
 * failure. Callers compute the digest once with digestOf and then use it both to remember a
 * failure and to look it up. One mutex covers every access to the list.
 */
#include "sdk/Client/Core/UnansweredFormTokens.h"

#include <openssl/sha.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"

namespace vemo {

namespace {

// SHA256 writes its full output through a bare pointer and is not told the size of the array, so
// the two sizes must agree at compile time.
static_assert(std::tuple_size_v<UnansweredFormTokens::Digest> == SHA256_DIGEST_LENGTH);

struct Registry {
    // Guards entries: attempts end on the networking queues, payments start on the main queue.
    std::mutex mutex;
    std::vector<std::pair<UnansweredFormTokens::Digest, VemoError>> entries;  // oldest first
};

// The registered reset empties the list under the lock but leaves the registry itself in place, so
// references to it stay valid.
Registry& registry() {
    static plat::Permanent<Registry> state;
    static const plat::detail::RegisteredReset reset([] {
        std::lock_guard lock(state->mutex);
        state->entries.clear();
    });
    return *state;
}

}  // namespace

UnansweredFormTokens::Digest UnansweredFormTokens::digestOf(std::string_view formToken) {
    Digest digest{};
    SHA256(reinterpret_cast<const unsigned char*>(formToken.data()), formToken.size(), digest.data());
    return digest;
}

void UnansweredFormTokens::remember(const Digest& formToken, const VemoError& failure) {
    Registry& state = registry();
    std::lock_guard lock(state.mutex);
    auto& entries = state.entries;
    // Removing the old entry first keeps one entry per token and makes a repeated token the
    // newest. It must come before the capacity check: with 256 entries, remembering a known token
    // again then evicts no other token.
    std::erase_if(entries, [&](const auto& entry) { return entry.first == formToken; });
    if (entries.size() >= kCapacity) entries.erase(entries.begin());
    entries.emplace_back(formToken, failure);
}

std::optional<VemoError> UnansweredFormTokens::failureOf(const Digest& formToken) {
    Registry& state = registry();
    std::lock_guard lock(state.mutex);
    for (const auto& [known, failure] : state.entries)
        if (known == formToken) return failure;
    return std::nullopt;
}

}  // namespace vemo
