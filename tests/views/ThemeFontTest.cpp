/*
 * Writes a theme file that names a font, loads it through ThemeResource and checks which font the
 * loading, message, helper and drop-down views end up with. useThemeFont sets up the file, the
 * environment and the theme dictionary, and both tests call it before building a view. One test
 * installs the named face and expects it at each view's own size; the other names a face it never
 * installs and expects no font. TearDown deletes the file and loads the theme again.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Env.h"
#include "platform/foundation/Once.h"
#include "platform/testing/ProcessState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/DropDown/helpers/DPDConstant.h"
#include "sdk/View/DropDown/src/DropDownZQ.h"
#include "sdk/View/HelperView.h"
#include "sdk/View/LoadingView.h"
#include "sdk/View/MessageView.h"
#include "tests/views/ViewsFixture.h"

namespace vemo::viewstest {
namespace {

// The theme's preferred font: the app's theme file names it; the platform knows only installed faces.
class ThemeFontTest : public ViewsTest {
protected:
    // The theme file is read from disk; the bundle lookup goes through the environment's files.
    void useThemeFont(const std::string& name) {
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            "<key>PaymentSDKFont</key><string>" +
            name + "</string>\n</dict>\n</plist>\n";
        // The process id keeps test programs that run side by side out of each other's directory.
        dir = std::filesystem::temp_directory_path() / ("vemo-views-theme-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the text is fully written
        // before loadThemeDict runs.
        std::ofstream(dir / "PaymentSdkTheme.plist") << xml;
        env->fileSystem().addFile((dir / "PaymentSdkTheme.plist").string(), xml);
        env->env().mainBundleDir = dir.string();
        plat::testing::forgetFrozenValues();
        ThemeResource::loadThemeDict();
    }
    void TearDown() override {
        // dir stays empty when a test never calls useThemeFont, and then nothing is deleted.
        if (!dir.empty()) std::filesystem::remove_all(dir);
        ThemeResource::loadThemeDict();  // no font for the tests that follow
        ViewsTest::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(ThemeFontTest, KnownFaceKeepsTheNibSize) {
    plat::ui::Font::install("Brand Sans");
    useThemeFont("Brand Sans");
    ASSERT_EQ(ThemeResource::getPreferredFontName(), "Brand Sans");
    const plat::ui::Font brand15{"Brand Sans", 15};
    const plat::ui::Font brand14{"Brand Sans", 14};

    auto overlay = std::make_shared<LoadingView>(plat::ui::Screen::main().bounds());
    overlay->customizeView("Busy");
    EXPECT_EQ(overlay->lbMessage()->font(), brand15);
    auto banner = MessageView::make({0, 0, 30, 0});
    // The banner expects size 14 where the others expect 15, so one size shared by all views would
    // fail here.
    EXPECT_EQ(banner->lbMessage()->font(), brand14);
    auto dialog = HelperView::make(plat::ui::View::make());
    EXPECT_EQ(dialog->btnClose()->titleLabel().font(), brand15);
    EXPECT_EQ(DPDConstant::UI::TextFont(), brand15);
    EXPECT_EQ(DropDownZQ::make()->textFont(), brand15);
}

TEST_F(ThemeFontTest, UnknownFaceFallsBackToTheDefault) {
    useThemeFont("No Such Face");
    auto overlay = std::make_shared<LoadingView>(plat::ui::Screen::main().bounds());
    overlay->customizeView("Busy");
    EXPECT_EQ(overlay->lbMessage()->font(), std::nullopt) << "the default label font shows";
    EXPECT_EQ(DPDConstant::UI::TextFont(), std::nullopt);
    EXPECT_EQ(DropDownZQ::make()->textFont(), std::nullopt) << "lists then have no font of their own";
}

}  // namespace
}  // namespace vemo::viewstest
