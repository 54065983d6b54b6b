/*
 * Writes a small bundle of images and colours to a temporary directory and reads it back through
 * the named lookups, where an unknown or unreadable name gives an empty result instead of an
 * error. The remaining tests leave that bundle alone and check shared state: installed fonts, the
 * application's window list, the device orientation and the handler for main-thread violations.
 * Where a test changes shared state, the order of its steps matters.
 */
#include "UiFixture.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/testing/NotificationRecorder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"

using namespace plat::ui;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // directory. Tests in one process reuse the path, which TearDown empties in between.
        dir = fs::temp_directory_path() / ("ui-bundle-" + std::to_string(::getpid()));
        // Must come before the writes, since an ofstream does not create missing directories.
        fs::create_directories(dir / "Images");
        // A PNG header of a 40×20 image (signature, IHDR length, type, width, height).
        const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,  0, 0, 13, 'I', 'H', 'D',
                                     'R',  0,   0,   0,   40,   0,    0,    0,    20, 8, 6, 0,  0,   0};
        // The file ends before any checksum or pixel data, so the size can only come from the
        // header. The temporary stream closes at the end of the statement, so the bytes are on
        // disk before a lookup.
        std::ofstream(dir / "Images" / "ImgLogo.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png), sizeof png);
        std::ofstream(dir / "Images" / "ImgVector.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"16px\"></svg>";
        // Eight digits carry alpha last: 80 is 128, giving 128/255. Six digits mean opaque, and a
        // value without the hash gives no colour.
        std::ofstream(dir / "Colors.json") << R"({"PrimaryColor": "#FF000080", "Accent": "#00ff00", "Bad": "red"})";
        bundle = std::make_shared<plat::Bundle>(dir.string());
    }
    void TearDown() override {
        fs::remove_all(dir);
        UiTest::TearDown();
    }
    fs::path dir;
    plat::Ref<plat::Bundle> bundle;
};

}  // namespace

TEST_F(ResourcesTest, ImagesAreFoundByNameWithTheirSize) {
    auto png = Image::named("ImgLogo", *bundle);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->size(), (Size{40, 20}));
    auto svg = Image::named("ImgVector", *bundle);
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->size(), (Size{24, 16}));
    EXPECT_EQ(svg->withRenderingMode(RenderingMode::alwaysTemplate)->renderingMode(), RenderingMode::alwaysTemplate);
    // Only a bare name inside the image folder matches: a path leading out of it fails, and so
    // does the folder's own prefix.
    for (const char* name : {"Missing", "", "../Colors", "Images/ImgLogo"})
        EXPECT_EQ(Image::named(name, *bundle), nullptr) << name;
}

TEST_F(ResourcesTest, NamedColoursComeFromTheMainBundle) {
    EXPECT_EQ(Color::named("PrimaryColor", *bundle), Color::rgb(1, 0, 0, 128 / 255.0));
    EXPECT_EQ(Color::named("Accent", *bundle), Color::rgb(0, 1, 0));
    EXPECT_FALSE(Color::named("Bad", *bundle));
    EXPECT_FALSE(Color::named("Nothing", *bundle));
    EXPECT_FALSE(Color::named("PrimaryColor", plat::Bundle("/nonexistent")));
}

TEST_F(ResourcesTest, FontsResolveOnlyWhenInstalled) {
    // Has to run before the install below, which makes the same name resolve.
    EXPECT_FALSE(Font::named("Brand-Regular", 15));
    Font::install("Brand-Regular");
    EXPECT_EQ(Font::named("Brand-Regular", 15), (Font{"Brand-Regular", 15}));
    EXPECT_EQ(Font::named(Font::kSystemName, 12), Font::system(12));
}

TEST_F(ResourcesTest, WindowsAreOrderedByLevelAndOneIsKey) {
    auto normal = Window::make();
    auto alert = Window::make();
    alert->setLevel(kWindowLevelAlert);
    auto second = Window::make();
    auto windows = Application::shared().windows();
    ASSERT_EQ(windows.size(), 3u);
    // Level outranks creation order: the alert was made second but sorts last, while the two
    // windows of equal level keep the order they were made in.
    EXPECT_EQ(windows.back(), alert);
    EXPECT_EQ(windows[1], second);
    second->makeKeyAndVisible();
    EXPECT_TRUE(second->isKeyWindow());
    EXPECT_EQ(Application::shared().keyWindow(), second.get());
}

TEST_F(ResourcesTest, OrientationChangesPostOnce) {
    plat::NotificationRecorder recorder;
    Device::current().setOrientation(DeviceOrientation::landscapeLeft);
    // Setting the same orientation again posts nothing, so the count stays at one.
    Device::current().setOrientation(DeviceOrientation::landscapeLeft);
    EXPECT_EQ(recorder.count(kDeviceOrientationDidChangeNotification), 1u);
    EXPECT_TRUE(Device::isLandscape(Device::current().orientation()));
}

TEST_F(ResourcesTest, UiCallsOffTheMainThreadAreReported) {
    std::vector<std::string> violations;
    auto previous = plat::setMainThreadViolationHandler([&](const char* what) { violations.push_back(what); });
    auto view = View::make();
    std::thread([&] { view->setAlpha(0.5); }).join();
    // The handler refers to the local vector, so the previous one goes back before that vector is
    // destroyed.
    plat::setMainThreadViolationHandler(previous);
#ifdef NDEBUG
    EXPECT_TRUE(violations.empty());
#else
    EXPECT_EQ(violations.size(), 1u);
#endif
}
