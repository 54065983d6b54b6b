#pragma once
// An absolute or relative URL reference, parsed strictly (RFC 3986): a space or any other character
// that may not stand in a URL makes `parse` fail, percent signs must start a valid escape, a port
// must be at most 65535. The text
// is kept exactly as given (`absoluteString()` returns it unchanged, case included); the parts are
// read from it on demand.
// Thread-safety: a value type; distinct copies may be used from any thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Export.h"

namespace plat {

class PLAT_EXPORT Url {
public:
    // The URL for `text`, or nullopt when it is not a valid URI reference (empty text fails too).
    static std::optional<Url> parse(std::string_view text);
    // A `file://` URL for an absolute path (a relative path is taken from the current directory);
    // each path segment is percent-encoded as needed.
    static Url fileUrl(std::string path);

    // The text given to `parse` (or built by `fileUrl`/`appending`), unchanged.
    const std::string& absoluteString() const { return text_; }
    // The scheme as written ("HTTPS" stays upper case); empty for a relative reference.
    std::string scheme() const;
    // The host as written, without brackets for an IPv6 literal; empty when there is no authority.
    std::string host() const;
    // The user-information part before "@" in the authority, percent-decoded; empty when absent.
    std::string user() const;
    // The port, when written.
    std::optional<int> port() const;
    // The path, percent-decoded ("/a%20b" gives "/a b"); empty when there is none.
    std::string path() const;
    // The raw query without "?", when present.
    std::optional<std::string> query() const;
    bool isFileUrl() const;

    // A new URL with `component` added to the path: a "/" is put between them unless the path
    // already ends with one (so "https://h/" + "a" gives "https://h/a", "https://h" + "a" gives
    // "https://h/a"); `component` is percent-encoded as one segment except for "/" it holds.
    // A query or fragment of this URL is kept after the new path.
    Url appending(std::string_view component) const;

    // Compares the texts: "file:///a/../b" and "file:///b" differ here (see `normalized`).
    bool operator==(const Url& other) const { return text_ == other.text_; }

    // The URL in its normal form (RFC 3986, section 6.2): scheme and host in lower case, escapes
    // of unreserved characters decoded and the others' hex digits in upper case, "." and ".."
    // segments of the path removed, a port equal to the scheme's default (http 80, https 443)
    // dropped, an empty http(s) path given as "/", and "localhost" as a file URL's host dropped.
    // Two URLs name the same resource when their normal forms are equal: a web engine reports the
    // normal form of the address it was given, which a comparison of texts would refuse.
    Url normalized() const;
    bool isSameResource(const Url& other) const { return normalized() == other.normalized(); }

    // The fragment without "#", when present.
    std::optional<std::string> fragment() const;

private:
    Url() = default;
    friend struct UrlParser;

    std::string text_;
    std::string scheme_;
    bool hasAuthority_ = false;
    std::string userInfo_;
    std::string host_;
    std::string port_;
    std::string path_;  // raw, still percent-encoded
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

// Percent-encodes `segment` for use as one path segment: unreserved characters and the sub-delims,
// ":" and "@" stay, everything else (including "/", "?", "#", "%" and non-ASCII bytes) becomes %XX.
PLAT_EXPORT std::string percentEncodePathSegment(std::string_view segment);

// Decodes %XX escapes; nullopt when an escape is malformed.
PLAT_EXPORT std::optional<std::string> percentDecode(std::string_view text);

}  // namespace plat
