// The 3-D Secure page: filling, escaping, size data, missing page, the bundle page's own policy.
#include <openssl/sha.h>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/Json.h"
#include "platform/testing/TestEnv.h"
#include "sdk/Engine/PaymentForm/Generator/AuthenticationPage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vemo {
namespace {

const std::string kFixtureBundle = std::string(VEMO_TEST_FIXTURES_DIR) + "/generator/VemoPaymentSDK.bundle";

// "%%" is consumed as a pair before "%@" is looked for. In "%%@ then %@" the first three
// characters become a literal "%@", and the answer goes into the later placeholder. Once one
// placeholder is filled, a second stays as text, as do a lone "%" and other format codes.
TEST(AuthenticationPage, FillsTheFirstPlaceholderAndUnescapesPercents) {
    struct Case {
        const char* page;
        const char* filled;
    };
    const std::vector<Case> cases = {
        {"<script>var a = %@;</script>", "<script>var a = {\"k\":1};</script>"},
        {"width: 100%%; %@", "width: 100%; {\"k\":1}"},
        {"%%@ then %@", "%@ then {\"k\":1}"},
        {"%@ and %@", "{\"k\":1} and %@"},
        {"100% %d %s %1$@ %", "100% %d %s %1$@ %"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AuthenticationPage::fill(c.page, "{\"k\":1}"), c.filled) << c.page;
}

// The JSON is written inside a script element, where a raw "</script>" in a value would end the
// element early. The line separators U+2028 and U+2029 are escaped too, since older JavaScript
// treats them as line ends inside string literals.
TEST(AuthenticationPage, AnswerJsonIsCompactAndCannotLeaveTheScript) {
    const plat::Dict answer = {
        {"value", plat::Dict{{"html", "</script><script>alert(1)</script>"}, {"sep", "a\u2028b\u2029c"}}},
        {"n", 3},
        {"amp", "x&y"},
    };
    auto json = AuthenticationPage::answerJson(answer);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->find('\n'), std::string::npos);
    // No key or value in this sample contains a space, so any space found would come from
    // formatting.
    EXPECT_EQ(json->find(' '), std::string::npos);
    for (const char* raw : {"<", ">", "&", "\u2028", "\u2029"}) EXPECT_EQ(json->find(raw), std::string::npos) << raw;
    for (const char* escaped : {"\\u003c", "\\u003e", "\\u0026", "\\u2028", "\\u2029"})
        EXPECT_NE(json->find(escaped), std::string::npos) << escaped;
    // The page's script reads the very same data back.
    auto back = plat::parseJson(*json);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, plat::Any(answer));

    // The bytes FF FE are not valid UTF-8, so no JSON text can be written and the result is empty.
    const plat::Dict unwritable = {{"bad", std::string("\xff\xfe")}};
    EXPECT_FALSE(AuthenticationPage::answerJson(unwritable));
}

// The page is looked up through the bundle directory set in TestEnv. Each block owns its
// environment, so the first is destroyed before the second one starts.
TEST(AuthenticationPage, MakeReadsTheBundlesPageOrGivesNothing) {
    const plat::Dict answer = {{"id", "a b"}};
    {
        plat::TestEnv::Options options;
        options.sdkBundleDir = kFixtureBundle;
        plat::TestEnv env(options);
        auto page = AuthenticationPage::make(answer);
        ASSERT_TRUE(page);
        // The answer's own space survives here: compact output drops spaces between tokens, not
        // those inside values.
        EXPECT_NE(page->find("var answer = {\"id\":\"a b\"};"), std::string::npos);
        EXPECT_NE(page->find("width: 100%;"), std::string::npos);
        EXPECT_EQ(page->find("%@"), std::string::npos);
    }
    {
        plat::TestEnv::Options options;
        options.sdkBundleDir = std::string(VEMO_TEST_FIXTURES_DIR) + "/bundles/EmptyApp.bundle";
        plat::TestEnv env(options);
        // Without a page to read, the result is empty, not an unfilled or partial page.
        EXPECT_FALSE(AuthenticationPage::make(answer));
    }
}

TEST(AuthenticationPage, ShownOnlyWithVisibleTrueAndNumericSizes) {
    // Wraps the target in the value/target nesting that visibleSize reads. The "no value" case
    // below is written out by hand because it leaves out that outer level.
    auto answer = [](plat::Any target) { return plat::Dict{{"value", plat::Dict{{"target", std::move(target)}}}}; };
    struct Case {
        const char* name;
        plat::Dict answer;
        bool shown;
    };
    // Types are matched strictly: the number 1 does not pass for true, and the text "400" does not
    // pass for a width. Whole and fractional numbers are both accepted as sizes.
    const std::vector<Case> cases = {
        {"visible", answer(plat::Dict{{"visible", true}, {"width", 400}, {"height", 600.5}}), true},
        {"not visible", answer(plat::Dict{{"visible", false}, {"width", 400}, {"height", 600}}), false},
        {"width as text", answer(plat::Dict{{"visible", true}, {"width", "400"}, {"height", 600}}), false},
        {"visible as number", answer(plat::Dict{{"visible", 1}, {"width", 400}, {"height", 600}}), false},
        {"no height", answer(plat::Dict{{"visible", true}, {"width", 400}}), false},
        {"target not a dict", answer(plat::Array{}), false},
        {"no value", plat::Dict{{"target", plat::Dict{{"visible", true}, {"width", 1}, {"height", 1}}}}, false},
        {"value not a dict", plat::Dict{{"value", "x"}}, false},
    };
    for (const auto& c : cases) {
        auto size = AuthenticationPage::visibleSize(c.answer);
        EXPECT_EQ(size.has_value(), c.shown) << c.name;
        // The one shown case is 400 by 600.5, so the fixed numbers fit it and also prove that the
        // fraction is kept.
        if (size && c.shown) {
            EXPECT_EQ(size->width, 400);
            EXPECT_EQ(size->height, 600.5);
        }
    }
}

// The content-security-policy source of an inline element's text: "'sha256-<base64 digest>'".
std::string hashSource(const std::string& text) {
    // The digest covers the exact bytes between the tags, including line breaks and indentation,
    // so even a whitespace edit gives a different hash.
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    // The length is passed explicitly because the raw digest can contain zero bytes, which would
    // cut a C string short.
    return "'sha256-" + plat::base64Encode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest)) +
           "'";
}

// The bodies of every `<tag>...</tag>` written without attributes, in page order.
std::vector<std::string> inlineBodies(const std::string& page, const std::string& tag) {
    std::vector<std::string> bodies;
    // [\s\S] is used because a dot does not match line breaks in this regex grammar, and the lazy
    // *? stops each body at the nearest closing tag.
    const std::regex element("<" + tag + ">([\\s\\S]*?)</" + tag + ">");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), element); it != std::sregex_iterator(); ++it)
        bodies.push_back((*it)[1].str());
    return bodies;
}

// Recomputes the hashes from the page's source and compares them with its declared policy. Any
// edit to the inline script or style therefore needs the matching hash in the meta element changed
// too.
TEST(AuthenticationPage, TheBundlesPageRunsOnlyItsOwnScriptAndStyle) {
    std::ifstream in(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/3ds.html");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    // The engine hashes the page as filled, "%%" already read as "%".
    const std::string page = AuthenticationPage::fill(text.str(), "{}");

    const std::regex meta("<meta http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\">");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(page, found, meta)) << "the page declares no content-security policy";
    std::map<std::string, std::vector<std::string>> policy;
    std::stringstream directives(found[1].str());
    // Each directive is split on spaces, the first word being its name: "frame-src https:" becomes
    // the entry frame-src with the single source https:. A blank piece after a final semicolon has
    // no sources and so adds no entry.
    for (std::string directive; std::getline(directives, directive, ';');) {
        std::stringstream words(directive);
        std::string name;
        words >> name;
        for (std::string source; words >> source;) policy[name].push_back(source);
    }

    // Scripts run only as the page's own inline code, and the one element that carries the
    // answer is a JSON data block, never run. No element loads a file of its own.
    std::vector<std::string> scripts;
    // Hashes are collected in page order and the lists are compared in order, so the policy must
    // name them in that same order.
    for (const std::string& body : inlineBodies(page, "script")) scripts.push_back(hashSource(body));
    std::vector<std::string> styles;
    for (const std::string& body : inlineBodies(page, "style")) styles.push_back(hashSource(body));
    EXPECT_FALSE(scripts.empty());
    EXPECT_FALSE(styles.empty());
    // Matches "<script " followed by anything but the data block's exact attributes. A plain
    // "<script>" has no space after the name and is not caught.
    const std::regex otherScript("<script (?!type=\"application/json\" id=\"vemo-3ds-instruction\">)");
    EXPECT_FALSE(std::regex_search(page, otherScript)) << "a script element with attributes";
    EXPECT_EQ(page.find(" src="), std::string::npos);
    EXPECT_EQ(page.find(" href="), std::string::npos);

    // The whole map is compared, so an extra directive or source fails the test just as a missing
    // one does.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"default-src", {"'none'"}}, {"script-src", scripts},     {"style-src", styles},
        {"frame-src", {"https:"}},   {"form-action", {"https:"}}, {"base-uri", {"'none'"}},
    };
    EXPECT_EQ(policy, expected) << "script-src and style-src must list the hashes of the page's own script and style: "
                                << ::testing::PrintToString(scripts) << " " << ::testing::PrintToString(styles);
}

}  // namespace
}  // namespace vemo
