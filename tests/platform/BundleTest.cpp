#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassFactory.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/FrameworkRegistry.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/Url.h"
#include "platform/testing/ProcessState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vemo-bundle-XXXXXX";
        ASSERT_TRUE(::mkdtemp(pattern));
        root_ = pattern;
        dir_ = root_ / "Sample.bundle";
        writeFile(dir_ / "Strings/Localizable.json",
                  R"({"kLangPay":"Payer","kEmpty":"","kNumber":5,"kSlash":"a\/b \u00e9"})");
        writeFile(dir_ / "Strings/fr_Localizable.json", R"({"kLangPay":"Payer maintenant"})");
        writeFile(dir_ / "Strings/broken_Localizable.json", R"({"kLangPay":)");
        writeFile(dir_ / "Strings/list_Localizable.json", R"(["kLangPay"])");
        writeFile(dir_ / "3ds.html", "<html></html>");
        writeFile(dir_ / "PaymentSdkTheme.plist", "x");
        writeFile(dir_ / "Images/visa.png", "png");
        writeFile(root_ / "outside.json", "{}");
        bundle_ = std::make_shared<plat::Bundle>(dir_.string());
        previous_ = plat::Env::install(std::make_shared<plat::Env>());
        plat::testing::forgetFrozenValues();
    }
    void TearDown() override {
        plat::Env::install(previous_);
        plat::testing::forgetFrozenValues();
        fs::remove_all(root_);
    }

    fs::path root_, dir_;
    plat::Ref<plat::Bundle> bundle_;
    std::shared_ptr<plat::Env> previous_;
};

TEST_F(BundleTest, LocalizedLookupReturnsTheKeyOnlyWhenMissing) {
    struct Case {
        const char* key;
        const char* table;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"kLangPay", "Localizable", "", "Payer"},
        {"kLangPay", "fr_Localizable", "", "Payer maintenant"},
        {"kSlash", "Localizable", "", "a/b \xC3\xA9"},
        {"kMissing", "Localizable", "", "kMissing"},
        {"kMissing", "Localizable", "fallback", "fallback"},
        {"kLangPay", "de_Localizable", "", "kLangPay"},  // no such table
        {"kLangPay", "broken_Localizable", "", "kLangPay"},  // not JSON
        {"kLangPay", "list_Localizable", "", "kLangPay"},  // not an object
        {"kEmpty", "Localizable", "", ""},  // a present empty text is that text
        {"kEmpty", "Localizable", "fallback", ""},
        {"kNumber", "Localizable", "", "kNumber"},  // not a string
        {"kLangPay", "../outside", "", "kLangPay"},  // stays inside the bundle
        {"", "Localizable", "", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(bundle_->localizedString(c.key, c.table, c.value), c.expected) << c.key << " " << c.table;
    EXPECT_EQ(bundle_->localizedString("kLangPay"), "Payer");
    plat::Bundle missing((root_ / "nothing.bundle").string());
    EXPECT_EQ(missing.localizedString("kLangPay"), "kLangPay");
}

TEST_F(BundleTest, PathsAcceptExtensionsWithOrWithoutDot) {
    auto expected = (dir_ / "3ds.html").string();
    EXPECT_EQ(bundle_->path("3ds", "html"), expected);
    EXPECT_EQ(bundle_->path("3ds", ".html"), expected);
    EXPECT_EQ(bundle_->path("3ds.html", ""), expected);
    EXPECT_EQ(bundle_->path("PaymentSdkTheme", ".plist"), (dir_ / "PaymentSdkTheme.plist").string());
    EXPECT_FALSE(bundle_->path("3ds", "htm"));
    EXPECT_FALSE(bundle_->path("Strings", ""));  // a directory is not a resource
    EXPECT_FALSE(bundle_->path("../outside", "json"));
    EXPECT_FALSE(bundle_->path("", "html"));
    EXPECT_EQ(bundle_->resourceFile("Images", "visa", "png"), (dir_ / "Images/visa.png").string());
    EXPECT_FALSE(bundle_->resourceFile("..", "outside", "json"));
    EXPECT_FALSE(bundle_->resourceFile("Images", "mastercard", "png"));
}

TEST_F(BundleTest, FileUrls) {
    auto page = bundle_->url("3ds", ".html");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isFileUrl());
    EXPECT_EQ(page->path(), (dir_ / "3ds.html").string());
    EXPECT_FALSE(bundle_->url("missing", "html"));
    EXPECT_TRUE(bundle_->bundleUrl().isFileUrl());
    EXPECT_EQ(bundle_->bundleUrl().path().rfind(dir_.string(), 0), 0u);
}

TEST_F(BundleTest, InfoDictionaryIsOptional) {
    EXPECT_EQ(bundle_->infoDictionary(), nullptr);
    fs::copy_file(std::string(VEMO_TEST_FIXTURES_DIR) + "/plist/types.plist", dir_ / "Info.plist");
    plat::Bundle withInfo(dir_.string());
    auto* info = withInfo.infoDictionary();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->at("SDKMode").asString(), "TEST");
    EXPECT_EQ(withInfo.infoDictionary(), info);  // parsed once
}

TEST_F(BundleTest, SdkAndMainBundlesComeFromTheEnvironmentOnce) {
    auto env = std::make_shared<plat::Env>();
    env->sdkBundleDir = dir_.string();
    env->mainBundleDir = root_.string();
    plat::Env::install(env);
    plat::testing::forgetFrozenValues();

    auto sdk = plat::Bundle::sdk();
    EXPECT_EQ(sdk->bundlePath(), dir_.string());
    EXPECT_EQ(plat::Bundle::sdk(), sdk);
    EXPECT_EQ(plat::Bundle::main()->bundlePath(), root_.string());
    EXPECT_EQ(sdk->localizedString("kLangPay"), "Payer");

    env->sdkBundleDir = root_.string();
    EXPECT_EQ(plat::Bundle::sdk(), sdk);  // frozen until reset
    plat::testing::forgetFrozenValues();
    EXPECT_EQ(plat::Bundle::sdk()->bundlePath(), root_.string());
}

// A library found through a run path such as prefix/lib/pkgconfig/../../lib: the bundle's path and
// URL name its folder without "." or ".." segments, as a web engine reports the page's address.
TEST_F(BundleTest, SdkBundlePathAndUrlHaveNoDotSegments) {
    auto env = std::make_shared<plat::Env>();
    env->sdkBundleDir = (root_ / "Images" / ".." / "." / "Sample.bundle" / "").string();
    fs::create_directories(root_ / "Images");
    plat::Env::install(env);
    plat::testing::forgetFrozenValues();

    auto sdk = plat::Bundle::sdk();
    EXPECT_EQ(sdk->bundlePath(), dir_.string());
    EXPECT_EQ(sdk->bundleUrl().absoluteString(), plat::Url::fileUrl(dir_.string()).absoluteString());
    ASSERT_TRUE(sdk->url("3ds", "html"));
    EXPECT_EQ(sdk->url("3ds", "html")->absoluteString(),
              plat::Url::fileUrl((dir_ / "3ds.html").string()).absoluteString());
    EXPECT_EQ(plat::Bundle(dir_.string() + "/Strings/..//").bundlePath(), dir_.string());
}

TEST_F(BundleTest, DefaultSdkBundleSitsNextToTheLibrary) {
    auto path = plat::Bundle::sdk()->bundlePath();
    EXPECT_EQ(fs::path(path).filename(), "VemoPaymentSDK.bundle");
    EXPECT_TRUE(fs::exists(fs::path(path).parent_path()));
}

using RecognizerFactory = std::function<int(int)>;

TEST_F(BundleTest, RegisteredClassesResolveByName) {
    auto registry = std::make_shared<plat::FrameworkRegistry>();
    auto env = std::make_shared<plat::Env>();
    env->frameworks = registry;
    plat::Env::install(env);

    EXPECT_TRUE(plat::Bundle::allFrameworks().empty());
    EXPECT_FALSE(registry->classNamed("VemoCardsRecognizer"));

    registry->registerClass("Other", RecognizerFactory([](int x) { return x; }), "First");
    registry->registerClass("VemoCardsRecognizer", RecognizerFactory([](int x) { return x * 2; }), "Second");
    registry->registerClass("VemoCardsRecognizer", RecognizerFactory([](int x) { return x * 3; }), "Third");
    auto frameworks = plat::Bundle::allFrameworks();
    ASSERT_EQ(frameworks.size(), 3u);
    EXPECT_EQ(frameworks[0]->bundlePath(), "First");
    EXPECT_FALSE(frameworks[0]->classNamed("VemoCardsRecognizer"));

    auto factory = registry->classNamed("VemoCardsRecognizer");  // the first framework that has it
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory->name(), "VemoCardsRecognizer");
    EXPECT_EQ(factory->symbol(), nullptr);
    ASSERT_TRUE(factory->factoryAs<RecognizerFactory>());
    EXPECT_EQ((*factory->factoryAs<RecognizerFactory>())(5), 10);
    EXPECT_EQ(factory->factoryAs<int>(), nullptr);

    EXPECT_FALSE(bundle_->classNamed("VemoCardsRecognizer"));  // a plain bundle has no classes
    registry->clear();
    EXPECT_FALSE(registry->classNamed("VemoCardsRecognizer"));
    EXPECT_TRUE(plat::Bundle::allFrameworks().empty());
}

TEST_F(BundleTest, SharedObjectsLoadFromThePluginDirectory) {
    auto plugins = root_ / "plugins";
    fs::create_directories(plugins);
    writeFile(plugins / "a-broken.so", "not an ELF file");
    writeFile(plugins / "notes.txt", "ignored");
    // The C library exports "pthread_create", so the class "pthread" resolves in it.
    const fs::path libc = "/lib/x86_64-linux-gnu/libc.so.6";
    if (!fs::exists(libc)) GTEST_SKIP() << "no " << libc;
    fs::create_symlink(libc, plugins / "b-libc.so");

    plat::FrameworkRegistry registry;
    EXPECT_EQ(registry.loadDirectory(plugins.string()), 1u);
    EXPECT_EQ(registry.loadDirectory((root_ / "missing").string()), 0u);
    auto frameworks = registry.frameworks();
    ASSERT_EQ(frameworks.size(), 1u);
    EXPECT_TRUE(frameworks[0]->isLoadedFramework());
    auto factory = registry.classNamed("pthread");
    ASSERT_TRUE(factory);
    EXPECT_NE(factory->symbol(), nullptr);
    EXPECT_EQ(factory->frameworkPath(), (plugins / "b-libc.so").string());
    EXPECT_FALSE(registry.classNamed("VemoCardsRecognizer"));
}

}  // namespace
