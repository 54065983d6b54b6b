#pragma once
// One HTTP request as the library builds it. Headers keep their insertion order and one value per
// name; an empty value is allowed and sent as an empty header ("Name:"), which the payment server
// relies on for its payment identifier header.
// Thread-safety: value types.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Export.h"
#include "platform/foundation/Url.h"

namespace plat {

class PLAT_EXPORT HeaderList {
public:
    // Sets `name` to `value`: replaces the value of an existing header of that name (compared
    // without regard to case) in place, or appends a new header at the end.
    void set(std::string name, std::string value);
    // The value of `name` (case-insensitive), when present.
    std::optional<std::string> get(std::string_view name) const;
    void remove(std::string_view name);
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

struct PLAT_EXPORT HttpRequest {
    // The answer body a request accepts unless it says otherwise, in bytes.
    static constexpr size_t kDefaultMaxBodyBytes = 1024 * 1024;

    explicit HttpRequest(Url address) : url(std::move(address)) {}

    Url url;
    std::string method = "GET";
    HeaderList headers;
    // Absent: no body at all; present and empty: a zero-length body.
    std::optional<Bytes> body;
    // Idle time-out in seconds: the transfer is abandoned when no byte moved for this long.
    double timeout = 60;
    // The longest answer body accepted, counted after content decoding (a small gzip answer that
    // inflates past it counts in full). A longer body stops the transfer with UrlError -1103
    // (kDataLengthExceedsMaximum): never a truncated answer.
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
};

}  // namespace plat
