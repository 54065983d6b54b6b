/*
 * Tables of URL texts are parsed, extended, normalised and compared with the exact text expected.
 * Parsing is strict and yields an empty optional for bad input, while an accepted URL keeps its
 * text unchanged and hands out decoded parts. Normalisation is a separate step on a parsed URL,
 * and resource comparison is checked against its results. The percent-encoding helpers are tested
 * on their own at the end.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Url.h"

namespace {

using plat::Url;

// The defaults serve the rejected rows, whose parts are not compared. In accepted rows an empty
// string means that the part is absent.
struct ParseCase {
    const char* text;
    bool valid;
    const char* scheme = "";
    const char* host = "";
    const char* path = "";
};

// Scheme and host keep their letter case, and the path comes back decoded, so "/a%20b" reads "/a
// b". Among the rejected texts, "100%" and "%zz" lack two hex digits after the percent sign, 65536
// is one above the largest 16-bit port, and raw non-ASCII bytes must be escaped.
const ParseCase kParseCases[] = {
    ParseCase{"https://api.example.test/api-payment/V4/Charge/Pay", true, "https", "api.example.test",
              "/api-payment/V4/Charge/Pay"},
    ParseCase{"HTTPS://API.Example.test/", true, "HTTPS", "API.Example.test", "/"},
    ParseCase{"https://api.example.test//", true, "https", "api.example.test", "//"},
    ParseCase{"https://api.example.test", true, "https", "api.example.test", ""},
    ParseCase{"https://user:pw@h.test:8443/a%20b?x=1&y=%2F#frag", true, "https", "h.test", "/a b"},
    ParseCase{"https://[::1]:443/x", true, "https", "::1", "/x"},
    ParseCase{"file:///tmp/a%20b.json", true, "file", "", "/tmp/a b.json"},
    ParseCase{"mailto:someone@example.test", true, "mailto", "", "someone@example.test"},
    ParseCase{"relative/path", true, "", "", "relative/path"},
    ParseCase{"/absolute/path?q", true, "", "", "/absolute/path"},
    ParseCase{"", false},
    ParseCase{"https://api.example.test/with space", false},
    ParseCase{" https://api.example.test", false},
    ParseCase{"https://api.example.test/a\"b", false},
    ParseCase{"https://api.example.test/a<b>", false},
    ParseCase{"https://api.example.test/100%", false},
    ParseCase{"https://api.example.test/%zz", false},
    ParseCase{"https://api.example.test/caf\xc3\xa9", false},
    ParseCase{"https://api.example.test/a#b#c", false},
    ParseCase{"https://api.exa mple.test/", false},
    ParseCase{"https://h.test:80a/", false},
    ParseCase{"https://h.test:65536/", false},
    ParseCase{"https://[::1/", false},
    ParseCase{"1http://h.test/", false},
    ParseCase{"ht tp://h.test/", false},
    ParseCase{"https://h.test/{json}", false},
    ParseCase{"https://h.test/a|b", false},
    ParseCase{"https://h.test/a\\b", false},
};

TEST(UrlTest, ParsesStrictlyAndKeepsTheText) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.text);
        auto url = Url::parse(c.text);
        // A mismatch ends the whole test here, so later rows do not run; the trace above names the
        // text at fault.
        ASSERT_EQ(url.has_value(), c.valid);
        if (!url) continue;
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->path(), c.path);
    }
}

TEST(UrlTest, PortUserQueryAndFragment) {
    auto url = Url::parse("https://key%21@h.test:8443/p?x=1#top");
    ASSERT_TRUE(url);
    // The user part is decoded, "%21" giving "!".
    EXPECT_EQ(url->user(), "key!");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->query(), "x=1");
    EXPECT_EQ(url->fragment(), "top");
    auto plain = Url::parse("https://h.test/p");
    ASSERT_TRUE(plain);
    // A port that is not written stays absent and is not filled in with the scheme's default of
    // 443. A missing user, by contrast, is an empty string and not an empty optional.
    EXPECT_EQ(plain->port(), std::nullopt);
    EXPECT_EQ(plain->query(), std::nullopt);
    EXPECT_EQ(plain->user(), "");
}

TEST(UrlTest, AppendingAddsOneSegment) {
    // The component goes in before any query or fragment, with exactly one slash at the joint
    // whether or not either side brings one. Slashes inside it still separate segments, while "%",
    // "?" and "#" are escaped: "50%?#" becomes "50%25%3F%23".
    struct Case {
        const char* base;
        const char* component;
        const char* expected;
    } cases[] = {
        {"https://h.test", "a", "https://h.test/a"},
        {"https://h.test/", "a", "https://h.test/a"},
        {"https://h.test/dir", "file.json", "https://h.test/dir/file.json"},
        {"https://h.test/dir/", "a b", "https://h.test/dir/a%20b"},
        {"https://h.test/dir", "sub/file", "https://h.test/dir/sub/file"},
        {"https://h.test/dir", "/file", "https://h.test/dir/file"},
        {"https://h.test/dir?q=1#f", "x", "https://h.test/dir/x?q=1#f"},
        {"https://h.test/dir", "50%?#", "https://h.test/dir/50%25%3F%23"},
        {"file:///tmp", "BINRangeFile.json", "file:///tmp/BINRangeFile.json"},
    };
    for (const auto& c : cases) {
        auto base = Url::parse(c.base);
        ASSERT_TRUE(base) << c.base;
        EXPECT_EQ(base->appending(c.component).absoluteString(), c.expected) << c.base << " + " << c.component;
    }
}

TEST(UrlTest, FileUrlEncodesThePath) {
    // The argument is a plain file path, not URL text, so its "%" is a literal character and is
    // written as "%25".
    Url url = Url::fileUrl("/tmp/Library/a b%.json");
    EXPECT_EQ(url.absoluteString(), "file:///tmp/Library/a%20b%25.json");
    EXPECT_TRUE(url.isFileUrl());
    EXPECT_EQ(url.path(), "/tmp/Library/a b%.json");
    EXPECT_EQ(url.host(), "");
    // A relative name is made absolute. The directory put in front is not fixed by the test, so
    // just the leading slash and the last seven characters, "/x.json", are compared.
    Url relative = Url::fileUrl("x.json");
    EXPECT_EQ(relative.path().front(), '/');
    EXPECT_EQ(relative.path().substr(relative.path().size() - 7), "/x.json");
}

struct NormalCase {
    const char* text;
    const char* normal;
};

// Each URL and its normal form; the texts on one line name the same resource.
const NormalCase kNormalCases[] = {
    {"file:///opt/vemo/lib/pkgconfig/../../lib/VemoPaymentSDK.bundle/", "file:///opt/vemo/lib/VemoPaymentSDK.bundle/"},
    {"file:///opt/./vemo/lib/..", "file:///opt/vemo/"},
    {"file:///../../a", "file:///a"},
    {"file://localhost/tmp/a%20b", "file:///tmp/a%20b"},
    {"HTTPS://API.Example.TEST:443", "https://api.example.test/"},
    {"http://h.test:80/a/b/../c?x=%2f#f", "http://h.test/a/c?x=%2F#f"},
    {"https://h.test:8443/%7euser/%41", "https://h.test:8443/~user/A"},
    {"https://[::1]:443/x/./y", "https://[::1]/x/y"},
    {"https://h.test/a%2Fb", "https://h.test/a%2Fb"},  // an escaped "/" is not a separator
    {"a/../b/./c", "b/c"},
};

// Escapes that need not be there are decoded, "%41" giving "A", and the remaining ones get
// upper-case hex digits, so "%2f" becomes "%2F". Dot segments above the root are dropped:
// "/../../a" ends as "/a".
TEST(UrlTest, NormalFormResolvesDotSegmentsCaseEscapesAndDefaultPorts) {
    for (const NormalCase& c : kNormalCases) {
        SCOPED_TRACE(c.text);
        auto url = Url::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->normalized().absoluteString(), c.normal);
        EXPECT_TRUE(url->isSameResource(*Url::parse(c.normal)));
        // Normalising twice must change nothing more, otherwise a stored normal form could differ
        // from one computed later.
        EXPECT_EQ(url->normalized().normalized().absoluteString(), c.normal);  // already normal
    }
    // Different resources stay apart.
    const auto page = *Url::parse("file:///opt/vemo/lib/VemoPaymentSDK.bundle/");
    // The differences that must survive are a missing trailing slash, another last segment, an
    // extra directory, another scheme and an added query.
    for (const char* other :
         {"file:///opt/vemo/lib/VemoPaymentSDK.bundle", "file:///opt/vemo/lib/Other.bundle/",
          "file:///opt/vemo/lib/pkgconfig/VemoPaymentSDK.bundle/", "https://opt/vemo/lib/VemoPaymentSDK.bundle/",
          "file:///opt/vemo/lib/VemoPaymentSDK.bundle/?x"}) {
        EXPECT_FALSE(page.isSameResource(*Url::parse(other))) << other;
    }
    // A port is ignored in the comparison when it is the scheme's default; 8443 is not, so it
    // counts.
    EXPECT_FALSE(Url::parse("https://h.test:8443/")->isSameResource(*Url::parse("https://h.test/")));
}

TEST(UrlTest, PercentEncodingOfOneSegment) {
    // These marks may stand unescaped inside a path segment, so the encoder has to leave them as
    // they are.
    EXPECT_EQ(plat::percentEncodePathSegment("abc-._~!$&'()*+,;=:@"), "abc-._~!$&'()*+,;=:@");
    // A slash is escaped here, unlike in `appending`, because the input is one segment and must
    // stay one.
    EXPECT_EQ(plat::percentEncodePathSegment("a/b c?d#e%f"), "a%2Fb%20c%3Fd%23e%25f");
    // Text is escaped byte by byte, so a two-byte UTF-8 letter gives two escapes. They are written
    // in upper case, though the decoder takes lower case too.
    EXPECT_EQ(plat::percentEncodePathSegment("\xc3\xa9"), "%C3%A9");
    EXPECT_EQ(plat::percentDecode("a%2Fb%c3%a9"), "a/b\xc3\xa9");
    // An escape cut off at the end makes the whole decoding fail, with no partial result.
    EXPECT_EQ(plat::percentDecode("a%2"), std::nullopt);
}

}  // namespace
