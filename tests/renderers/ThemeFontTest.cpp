/*
 * Checks which font a text field, a boolean row and the expiry keyboard end up with when the theme
 * names an installed font, an unknown one, or none. The first two cases write a one-key plist into
 * a temporary bundle, make it the main bundle and load it. Only then are the renderers built, so
 * the font name is in place when their labels are set up.
 */
#include "sdk/Engine/PaymentForm/Renderer/BooleanRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "tests/core/TempBundle.h"
#include "tests/renderers/RendererFixture.h"
#include "tests/support/BooleanRendererTestAccess.h"
#include "tests/support/TextFieldRendererTestAccess.h"

namespace vemo::rendertest {
namespace {

using plat::ui::Font;

// The theme's font, installed or not, on every renderer label and field.
class ThemeFontTest : public RendererTest {
protected:
    // The plist must be written and its bundle made the main one before loadThemeDict looks for
    // Brand. A failed ASSERT leaves only this helper, so the calling test would still go on.
    void useThemeFont(const std::string& name) {
        app = std::make_unique<vemo::test::TempBundle>();
        app->write(
            "Brand.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict><key>PaymentSDKFont</key>"
            "<string>" +
                name + "</string></dict>\n</plist>\n");
        plat::Env::current().mainBundleDir = app->path();
        ThemeResource::loadThemeDict(std::string("Brand"));
        ASSERT_EQ(ThemeResource::getPreferredFontName(), name);
    }
    std::unique_ptr<vemo::test::TempBundle> app;
};

TEST_F(ThemeFontTest, InstalledFontAtEachElementsOwnSize) {
    Font::install("Avenir");
    useThemeFont("Avenir");
    auto field = makeField("cardHolderName");
    auto text = TextFieldRenderer::make(field, binderFor(*field), 1);
    // The size is read from the label itself, so the error label check below pins the font's name
    // and not its size.
    const double errorSize = parts(*text).txtElement()->errorLabel().effectiveFont().pointSize;
    EXPECT_EQ(parts(*text).txtElement()->font(), Font::named("Avenir", 17));
    EXPECT_EQ(parts(*text).txtElement()->errorLabel().font(), Font::named("Avenir", errorSize));
    EXPECT_EQ(parts(*text).txtElement()->placeholderLabel().font()->name, "Avenir");

    auto boolean = BooleanRenderer::make(makeField("doRegister"), binderFor(*makeField("doRegister")));
    EXPECT_EQ(parts(*boolean).labelElement()->font(), Font::named("Avenir", 14));

    auto keyboard = ExpiryDateKeyboard::make({0, 0, 0, 300});
    EXPECT_EQ(keyboard->lbYear()->font(), Font::named("Avenir", 14));
    EXPECT_EQ(keyboard->lbMonth()->font(), Font::named("Avenir", 14));
}

TEST_F(ThemeFontTest, UnknownFontFallsBackToTheDefault) {
    useThemeFont("NoSuchFace");
    auto field = makeField("cardHolderName");
    auto text = TextFieldRenderer::make(field, binderFor(*field), 1);
    EXPECT_EQ(parts(*text).txtElement()->font(), Font::system(17));
    EXPECT_EQ(parts(*text).txtElement()->placeholderLabel().font()->name, Font::kSystemName);

    auto boolean = BooleanRenderer::make(makeField("doRegister"), binderFor(*makeField("doRegister")));
    // Compares the effective font, so a label with no font of its own passes too, as long as it
    // ends up with the default.
    EXPECT_EQ(parts(*boolean).labelElement()->effectiveFont(), Font::defaultLabel());

    auto keyboard = ExpiryDateKeyboard::make({0, 0, 0, 300});
    EXPECT_EQ(keyboard->lbYear()->effectiveFont(), Font::defaultLabel());
}

TEST_F(ThemeFontTest, NoThemeFontKeepsTheKitsFonts) {
    auto field = makeField("cardHolderName");
    auto text = TextFieldRenderer::make(field, binderFor(*field), 1);
    // With no theme the field's font stays unset, unlike the unknown-name case above, where system
    // 17 is set on it.
    EXPECT_FALSE(parts(*text).txtElement()->font());
    auto boolean = BooleanRenderer::make(makeField("doRegister"), binderFor(*makeField("doRegister")));
    EXPECT_EQ(parts(*boolean).labelElement()->font(), Font::system(14));
}

}  // namespace
}  // namespace vemo::rendertest
