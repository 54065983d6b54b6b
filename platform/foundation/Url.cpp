/*
 * Parsing cuts a URL reference into raw, still escaped parts and checks each against its allowed
 * characters, keeping the given text beside them. Accessors return those parts, and user and path
 * decode them on the way out. Building goes the other way: fileUrl and appending encode segments,
 * join them into text and parse the result again, so text and parts stay in agreement.
 */
#include "platform/foundation/Url.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstring>

namespace plat {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
// strchr also finds the terminating zero of its string, so a NUL character has to be excluded
// first.
bool isSubDelim(char c) { return c != 0 && std::strchr("!$&'()*+,;=", c) != nullptr; }
bool isPchar(char c) { return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@'; }

// True when every character of `text` is allowed by `allowed` or starts a valid %XX escape.
template <class Pred> bool validChars(std::string_view text, Pred allowed) {
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both hex digits must lie inside the text: "%41" passes, while "%4" and "%4G" fail.
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
            i += 2;
            continue;
        }
        if (!allowed(c)) return false;
    }
    return true;
}

bool validPath(std::string_view path) {
    return validChars(path, [](char c) { return isPchar(c) || c == '/'; });
}
bool validQueryOrFragment(std::string_view text) {
    return validChars(text, [](char c) { return isPchar(c) || c == '/' || c == '?'; });
}

}  // namespace

// Fills the private fields of Url, whose default constructor is private too. Any failed check
// returns nullopt, so a partly filled Url does not leave this function.
struct UrlParser {
    static std::optional<Url> parse(std::string_view text) {
        if (text.empty()) return std::nullopt;
        Url url;
        url.text_ = std::string(text);
        std::string_view rest = text;

        // Scheme: the text before the first ":" that comes before any "/", "?" or "#".
        size_t stop = rest.find_first_of(":/?#");
        // If "/", "?" or "#" comes first, a later colon is ordinary text, so "a/b:c" is a relative
        // reference. ":x" and "1a:b" fail, because a scheme must begin with a letter.
        if (stop != std::string_view::npos && rest[stop] == ':') {
            std::string_view scheme = rest.substr(0, stop);
            if (scheme.empty() || !isAlpha(scheme[0])) return std::nullopt;
            for (char c : scheme) {
                if (!(isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')) return std::nullopt;
            }
            url.scheme_ = std::string(scheme);
            rest.remove_prefix(stop + 1);
        }

        size_t hash = rest.find('#');
        if (hash != std::string_view::npos) {
            std::string_view fragment = rest.substr(hash + 1);
            if (!validQueryOrFragment(fragment)) return std::nullopt;
            url.fragment_ = std::string(fragment);
            rest = rest.substr(0, hash);
        }
        size_t question = rest.find('?');
        if (question != std::string_view::npos) {
            std::string_view query = rest.substr(question + 1);
            if (!validQueryOrFragment(query)) return std::nullopt;
            url.query_ = std::string(query);
            rest = rest.substr(0, question);
        }

        if (rest.substr(0, 2) == "//") {
            rest.remove_prefix(2);
            size_t slash = rest.find('/');
            std::string_view authority = rest.substr(0, slash);
            // Without a slash the path is empty. The case is split because substr throws when its
            // start is npos.
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
            if (!parseAuthority(authority, url)) return std::nullopt;
            url.hasAuthority_ = true;
        }
        if (!validPath(rest)) return std::nullopt;
        url.path_ = std::string(rest);
        return url;
    }

    static bool parseAuthority(std::string_view authority, Url& url) {
        // Splits at the last "@". An earlier one then falls into the user information, where it is
        // not allowed, so "a@b@h" is refused.
        size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            std::string_view userInfo = authority.substr(0, at);
            if (!validChars(userInfo, [](char c) { return isUnreserved(c) || isSubDelim(c) || c == ':'; })) {
                return false;
            }
            url.userInfo_ = std::string(userInfo);
            authority.remove_prefix(at + 1);
        }
        std::string_view portText;
        if (!authority.empty() && authority[0] == '[') {
            // An IPv6 literal holds colons itself, so the port is looked for only after the
            // bracket. In "[::1]:80", close is 4, the literal is "::1" and the port text is "80".
            size_t close = authority.find(']');
            if (close == std::string_view::npos) return false;
            // inet_pton needs a zero-terminated string, which a view does not promise.
            std::string literal(authority.substr(1, close - 1));
            in6_addr address{};
            if (inet_pton(AF_INET6, literal.c_str(), &address) != 1) return false;
            url.host_ = literal;
            std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after[0] != ':') return false;
                portText = after.substr(1);
            }
        } else {
            // Only the first colon separates the port. In "h:1:2" the second one lands in the port
            // text and fails the digit check.
            size_t colon = authority.find(':');
            std::string_view host = authority.substr(0, colon);
            if (!validChars(host, [](char c) { return isUnreserved(c) || isSubDelim(c); })) return false;
            url.host_ = std::string(host);
            if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
        }
        // Together with the five-digit limit below, this keeps std::stoi from throwing, here and
        // later in port(). An empty port, as in "h:", is accepted and reads as absent.
        for (char c : portText) {
            if (!isDigit(c)) return false;
        }
        // Digits beyond a usable port number are refused rather than read as some other port.
        if (portText.size() > 5 || (!portText.empty() && std::stoi(std::string(portText)) > 65535)) return false;
        url.port_ = std::string(portText);
        return true;
    }
};

std::optional<Url> Url::parse(std::string_view text) { return UrlParser::parse(text); }

Url Url::fileUrl(std::string path) {
    if (path.empty() || path[0] != '/') {
        char buffer[4096];
        // If the current directory can't be read, the relative path is taken from the root.
        std::string cwd = getcwd(buffer, sizeof buffer) ? buffer : "/";
        if (cwd.empty() || cwd.back() != '/') cwd += '/';
        path = cwd + path;
    }
    std::string encoded;
    size_t start = 0;
    // The <= lets a trailing slash produce one last empty segment, so "/a b/" becomes "/a%20b/"
    // with its slash kept.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view segment =
            std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        encoded += percentEncodePathSegment(segment);
        if (slash == std::string::npos) break;
        encoded += '/';
        start = slash + 1;
    }
    // Dereferencing needs no check: the encoded path starts with "/" and holds only slashes,
    // allowed characters and complete escapes, which parse accepts.
    return *parse("file://" + encoded);
}

std::string Url::scheme() const { return scheme_; }
std::string Url::host() const { return host_; }
std::string Url::user() const {
    std::string_view userInfo = userInfo_;
    // The cut at ":" comes before decoding, so an escaped colon stays in the name: "a%3Ab:pw"
    // gives "a:b".
    userInfo = userInfo.substr(0, userInfo.find(':'));
    return percentDecode(userInfo).value_or(std::string(userInfo));
}
std::optional<int> Url::port() const {
    if (port_.empty()) return std::nullopt;
    return std::stoi(port_);
}
// An escaped slash is decoded as well, so "/a%2Fb" and "/a/b" give the same result here.
std::string Url::path() const { return percentDecode(path_).value_or(path_); }
std::optional<std::string> Url::query() const { return query_; }
std::optional<std::string> Url::fragment() const { return fragment_; }

bool Url::isFileUrl() const {
    if (scheme_.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        // Setting bit 0x20 turns an ASCII capital into its small letter, so "FILE" matches too.
        if ((scheme_[i] | 0x20) != "file"[i]) return false;
    }
    return true;
}

Url Url::appending(std::string_view component) const {
    std::string encoded;
    size_t start = 0;
    while (start <= component.size()) {
        size_t slash = component.find('/', start);
        encoded += percentEncodePathSegment(
            component.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        encoded += '/';
        start = slash + 1;
    }
    // The text up to the end of the path, then the new component, then query and fragment.
    std::string head = text_;
    size_t tailStart = head.size();
    if (fragment_) tailStart -= fragment_->size() + 1;
    if (query_) tailStart -= query_->size() + 1;
    std::string tail = head.substr(tailStart);
    head.resize(tailStart);
    bool pathEndsWithSlash = !path_.empty() && path_.back() == '/';
    if (!pathEndsWithSlash) head += '/';
    if (!encoded.empty() && encoded[0] == '/') encoded.erase(0, 1);
    std::optional<Url> result = parse(head + encoded + tail);
    // If the joined text does not parse, the caller gets this URL back unchanged.
    return result ? *result : *this;
}

std::string percentEncodePathSegment(std::string_view segment) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(segment.size());
    // The unsigned type keeps bytes from 0x80 up positive, so both table indexes stay within 0 to
    // 15. "é" is C3 A9 in UTF-8 and becomes "%C3%A9".
    for (unsigned char c : segment) {
        if (isPchar(static_cast<char>(c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return std::nullopt;
        // Valid only for hex digits, which the check above ensures. "%2F" gives 2 * 16 + 15 = 47,
        // the slash.
        auto value = [](char c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; };
        out += static_cast<char>(value(text[i + 1]) * 16 + value(text[i + 2]));
        i += 2;
    }
    return out;
}

}  // namespace plat
