// The normal form of a URL (RFC 3986, section 6.2), kept apart from parsing.
#include "platform/foundation/Url.h"

#include <cctype>
#include <vector>

namespace plat {

namespace {

// The cast matters because std::tolower is undefined for negative values, which a plain char may
// hold.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

// Expects a hex digit; another character would give a meaningless number.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return lower(c) - 'a' + 10;
}

bool isUnreservedChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Escapes of unreserved characters decoded, the other escapes' hex digits in upper case (the
// text was validated when parsed: every '%' starts a valid escape).
std::string normalEscapes(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 2 >= text.size()) {
            out += text[i];
            continue;
        }
        const auto value = static_cast<unsigned char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        // "%7e" becomes "~", but "%2f" becomes "%2F" and stays escaped, because a decoded slash
        // would act as a path separator.
        if (isUnreservedChar(value)) {
            out += static_cast<char>(value);
        } else {
            out += '%';
            out += kHex[value >> 4];
            out += kHex[value & 0xF];
        }
        i += 2;
    }
    return out;
}

// RFC 3986, 5.2.4: "." and ".." segments removed; ".." above the root stays at the root.
std::string withoutDotSegments(std::string_view path) {
    // Kept segments form a stack that ".." pops. "/a/b/../c/." leaves a and c, and the final "."
    // marks a directory, giving "/a/c/".
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> segments;
    bool endsAsDirectory = false;
    size_t start = absolute ? 1 : 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const bool last = slash == std::string_view::npos;
        if (segment == ".") {
            endsAsDirectory = last;
        } else if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
            endsAsDirectory = last;
        } else {
            // Empty segments are kept too, so "/a//b" stays as it is and the slash ending "/a/"
            // returns when the segments are joined.
            segments.push_back(segment);
            endsAsDirectory = false;
        }
        if (last) break;
        start = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) out += '/';
        out += segments[i];
    }
    // With no segments left, as for "/a/..", out is already "/" and a second slash would be wrong.
    if (endsAsDirectory && !segments.empty()) out += '/';
    return out;
}

std::string_view defaultPort(const std::string& scheme) {
    if (scheme == "http") return "80";
    if (scheme == "https") return "443";
    return "";
}

}  // namespace

Url Url::normalized() const {
    const std::string scheme = lowerCase(scheme_);
    std::string text;
    if (!scheme.empty()) text += scheme + ":";
    if (hasAuthority_) {
        text += "//";
        if (!userInfo_.empty()) text += normalEscapes(userInfo_) + "@";
        std::string host = lowerCase(normalEscapes(host_));
        if (scheme == "file" && host == "localhost") host.clear();
        // Parsing stores an IPv6 host without brackets and allows a colon in no other host, so a
        // colon shows that brackets must be put back.
        text += host_.find(':') != std::string::npos ? "[" + host + "]" : host;
        if (!port_.empty() && port_ != defaultPort(scheme)) text += ":" + port_;
    }
    // Escapes are decoded before dot segments are removed, so "/a/%2E%2E/b" is treated as
    // "/a/../b" and becomes "/b".
    std::string path = withoutDotSegments(normalEscapes(path_));
    if (path.empty() && hasAuthority_ && (scheme == "http" || scheme == "https")) path = "/";
    text += path;
    if (query_) text += "?" + normalEscapes(*query_);
    if (fragment_) text += "#" + normalEscapes(*fragment_);
    // Parsing again makes the parts match the new text. If that fails, the URL is returned as it
    // was.
    return parse(text).value_or(*this);
}

}  // namespace plat
