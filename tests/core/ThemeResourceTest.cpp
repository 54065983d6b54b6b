/*
 * Checks how theme colours and the font name are resolved from property lists, named colours and
 * built-in defaults, and how hex texts become colours. Small helpers build theme files as text,
 * which the tests write into temporary SDK and app bundles. Each test then loads a theme by name
 * and reads the values through the getters, so files have to be written before the load that
 * should see them.
 */
#include "sdk/Util/ThemeResource.h"
#include "sdk/Util/UIColorExtension.h"

#include "platform/ui/Color.h"
#include "tests/core/CoreFixture.h"
#include "tests/core/TempBundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::ui::Color;
using vemo::ThemeResource;
using vemo::test::TempBundle;

// Divides by 255.0 so that the expected channels are computed as fractions of one, with full
// opacity.
Color rgb255(int r, int g, int b) { return Color::rgb(r / 255.0, g / 255.0, b / 255.0, 1.0); }

std::string themePlist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

// The extra XML goes after the colour dictionary, at the top level of the theme, which is where
// the font key belongs.
std::string colorTheme(const std::string& primary, const std::string& extra = "") {
    return themePlist("<key>PaymentSDKColor</key><dict><key>PaymentSDK_PrimaryColor</key><string>" + primary +
                      "</string></dict>" + extra);
}

// Owns the two bundles for the length of a test, since their directories are deleted with the
// objects. Both pointers are null until bareBundles() has run, so it must come before any write
// through them.
class ThemeResourceTest : public vemo::test::CoreFixture {
protected:
    // An SDK bundle without its own theme, and an app bundle with nothing.
    void bareBundles() {
        sdk = std::make_unique<TempBundle>();
        app = std::make_unique<TempBundle>();
        // Set directly because installAsMain() on the next line forgets the frozen values, which
        // then covers both directories.
        plat::Env::current().sdkBundleDir = sdk->path();
        app->installAsMain();
    }

    std::unique_ptr<TempBundle> sdk;
    std::unique_ptr<TempBundle> app;
};

TEST(ColorFromHexString, Table) {
    struct Case {
        std::string text;
        Color color;
    };
    // Surrounding white space and one leading "#" are dropped, then hex digits are read up to the
    // first other character: "#12AB34ZZ" stops at "Z" and keeps 0x12AB34. Short input isn't
    // padded, so "#FFF" is 0x000FFF, or red 0, green 15, blue 255. Text without a leading hex
    // digit, such as "red", gives opaque black and not an error.
    const std::vector<Case> cases = {
        {"#1A2B3C", rgb255(0x1A, 0x2B, 0x3C)},    {"1A2B3C", rgb255(0x1A, 0x2B, 0x3C)},
        {"#1a2b3c", rgb255(0x1A, 0x2B, 0x3C)},    {"  #1A2B3C\n", rgb255(0x1A, 0x2B, 0x3C)},
        {"\t1A2B3C ", rgb255(0x1A, 0x2B, 0x3C)},  {"0x1A2B3C", rgb255(0x1A, 0x2B, 0x3C)},
        {"##1A2B3C", Color::rgb(0, 0, 0, 1)},  // the second "#" stops the scan
        {"#FFF", rgb255(0x00, 0x0F, 0xFF)},  // not expanded
        {"#80FF0000", rgb255(0xFF, 0x00, 0x00)},  // highest byte dropped, opacity from the argument
        {"#123456789", rgb255(0xFF, 0xFF, 0xFF)},  // saturates: all bits set
        {"#12AB34ZZ", rgb255(0x12, 0xAB, 0x34)},  {"", Color::rgb(0, 0, 0, 1)},
        {"red", Color::rgb(0, 0, 0, 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(vemo::colorFromHexString(c.text), c.color) << "[" << c.text << "]";
    EXPECT_EQ(vemo::colorFromHexString("#1A2B3C", 0.5), Color::rgb(0x1A / 255.0, 0x2B / 255.0, 0x3C / 255.0, 0.5));
}

TEST_F(ThemeResourceTest, DefaultsWithoutThemeOrNamedColours) {
    bareBundles();
    ThemeResource::loadThemeDict();
    EXPECT_FALSE(ThemeResource::themeDict());
    EXPECT_EQ(ThemeResource::getSdkPrimaryColor(), rgb255(49, 58, 110));
    EXPECT_EQ(ThemeResource::getSdkSecondaryColor(), Color::white());
    EXPECT_EQ(ThemeResource::getColorForTextError(), rgb255(220, 0, 0));
    EXPECT_EQ(ThemeResource::getColorForText(), Color::black());
    EXPECT_EQ(ThemeResource::getColorForTextPlaceHolder(), Color::rgb(0.8, 0.8, 0.8, 1));
    EXPECT_EQ(ThemeResource::getColorForDisableComponents(), rgb255(70, 70, 70));
    EXPECT_EQ(ThemeResource::getColorForBackground(), Color::rgb(1, 1, 1, 1));
    EXPECT_EQ(ThemeResource::getColorForTextInTestForm(), rgb255(49, 58, 110));
    EXPECT_FALSE(ThemeResource::getPreferredFontName());
}

// bareBundles() isn't called, so the fixture's SDK bundle stays in place. The shipped colours
// equal the built-in defaults, which is why the test must first assert that a theme was loaded;
// the colours alone couldn't tell the two apart.
TEST_F(ThemeResourceTest, ShippedThemeIsTheFallback) {
    ThemeResource::loadThemeDict(std::string("NoSuchTheme"));
    ASSERT_TRUE(ThemeResource::themeDict());
    EXPECT_EQ(ThemeResource::getSdkPrimaryColor(), rgb255(49, 58, 110));
    EXPECT_EQ(ThemeResource::getSdkSecondaryColor(), rgb255(255, 255, 255));
    EXPECT_FALSE(ThemeResource::getPreferredFontName());
}

TEST_F(ThemeResourceTest, FileLookupOrder) {
    bareBundles();
    // The three files differ only in the blue channel, so the colour read back names the file that
    // was used.
    sdk->write("PaymentSdkTheme.plist", colorTheme("#000001"));
    app->write("PaymentSdkTheme.plist", colorTheme("#000002"));
    app->write("Brand.plist", colorTheme("#000003"));

    ThemeResource::loadThemeDict();  // the app's file of the default name
    EXPECT_EQ(ThemeResource::getSdkPrimaryColor(), rgb255(0, 0, 2));
    ThemeResource::loadThemeDict(std::string("Brand"));
    EXPECT_EQ(ThemeResource::getSdkPrimaryColor(), rgb255(0, 0, 3));
    // A name the app lacks: the SDK's own file, not the app's file of the default name.
    ThemeResource::loadThemeDict(std::string("Missing"));
    EXPECT_EQ(ThemeResource::getSdkPrimaryColor(), rgb255(0, 0, 1));
}

// With no SDK theme to fall back on, a failed load must drop the earlier theme whole. If it
// stayed, the colour would still be #102030 and the font "Avenir".
TEST_F(ThemeResourceTest, SecondLoadWithoutFileClearsTheTheme) {
    bareBundles();
    app->write("Brand.plist", colorTheme("#102030", "<key>PaymentSDKFont</key><string>Avenir</string>"));
    ThemeResource::loadThemeDict(std::string("Brand"));
    EXPECT_EQ(ThemeResource::getPreferredFontName(), "Avenir");
    ThemeResource::loadThemeDict(std::string("Missing"));
    EXPECT_FALSE(ThemeResource::themeDict());
    EXPECT_EQ(ThemeResource::getSdkPrimaryColor(), rgb255(49, 58, 110));
    EXPECT_FALSE(ThemeResource::getPreferredFontName());
}

TEST_F(ThemeResourceTest, WrongTypesCountAsAbsent) {
    bareBundles();
    // The cases cover a string in place of the colour dictionary, a number as a colour, an empty
    // font name, a font key nested in the wrong dictionary, a boolean font, text that isn't a
    // property list, and a list whose root is an array.
    const std::vector<std::string> themes = {
        themePlist("<key>PaymentSDKColor</key><string>#102030</string>"),
        themePlist("<key>PaymentSDKColor</key><dict><key>PaymentSDK_PrimaryColor</key><integer>5</integer></dict>"),
        themePlist("<key>PaymentSDKFont</key><string></string>"),
        themePlist("<key>PaymentSDKColor</key><dict><key>PaymentSDKFont</key><string>Avenir</string></dict>"),
        themePlist("<key>PaymentSDKFont</key><true/>"),
        "not a property list",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>",
    };
    for (const auto& theme : themes) {
        // Each round overwrites the same file, and loading the same name again has to read the new
        // content.
        app->write("Theme.plist", theme);
        ThemeResource::loadThemeDict(std::string("Theme"));
        EXPECT_EQ(ThemeResource::getSdkPrimaryColor(), rgb255(49, 58, 110)) << theme;
        EXPECT_FALSE(ThemeResource::getPreferredFontName()) << theme;
    }
}

TEST_F(ThemeResourceTest, ThemeThenNamedColourThenDefault) {
    bareBundles();
    // These named colours come from the app's bundle and are looked up by their own keys, not by
    // the theme's.
    app->write("Colors.json", R"({"PrimaryColor":"#0A0B0C","SecondaryColor":"#010203","TextColor":"#111111",)"
                              R"("TextErrorColor":"#FF0001","BackgroundColor":"#EEEEEE"})");
    app->write("Theme.plist", colorTheme("#1A2B3C"));
    ThemeResource::loadThemeDict(std::string("Theme"));
    EXPECT_EQ(ThemeResource::getSdkPrimaryColor(), rgb255(0x1A, 0x2B, 0x3C));  // theme wins
    // This getter passes over the theme's primary colour: it gives the named #0A0B0C although the
    // theme says #1A2B3C.
    EXPECT_EQ(ThemeResource::getColorForTextInTestForm(), rgb255(0x0A, 0x0B, 0x0C));  // named colour
    EXPECT_EQ(ThemeResource::getSdkSecondaryColor(), rgb255(1, 2, 3));  // no theme value
    EXPECT_EQ(ThemeResource::getColorForText(), rgb255(0x11, 0x11, 0x11));
    EXPECT_EQ(ThemeResource::getColorForTextError(), rgb255(0xFF, 0, 1));
    EXPECT_EQ(ThemeResource::getColorForBackground(), rgb255(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(ThemeResource::getColorForDisableComponents(), rgb255(70, 70, 70));  // default
}

// Any string under the colour key counts as a theme value, even one that doesn't parse. The second
// "#" stops the scan before a digit, so the result is black and not the default 49, 58, 110.
TEST_F(ThemeResourceTest, InvalidHexInThemeDoesNotFallBack) {
    bareBundles();
    app->write("Theme.plist", colorTheme("##1A2B3C"));
    ThemeResource::loadThemeDict(std::string("Theme"));
    EXPECT_EQ(ThemeResource::getSdkPrimaryColor(), Color::rgb(0, 0, 0, 1));
}

}  // namespace
