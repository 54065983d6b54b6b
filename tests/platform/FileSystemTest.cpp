/*
 * Checks the disk-backed file system and its in-memory counterpart against the same contract:
 * whole-file replacement, copies that refuse an existing target, strict UTF-8 reads and creation
 * dates that may be absent. The disk tests share a fixture that makes a temporary directory, swaps
 * in a blank Env and puts the old one back afterwards, because the installed Env decides which
 * file system and library directory are in force. The memory tests arm a fault or set a date first
 * and then make the call it should affect. The mirror test joins the two sides by comparing bytes
 * read through memory with those on disk.
 */
#include "platform/foundation/Env.h"
#include "platform/foundation/PosixFileSystem.h"
#include "platform/testing/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

plat::Bytes bytes(const std::string& text) { return plat::Bytes(text.begin(), text.end()); }

// gtest builds a new fixture object for each test, so files_ starts without the application id
// that another test may have set.
class PosixFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vemo-fs-XXXXXX";
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        ASSERT_TRUE(::mkdtemp(pattern));
        dir_ = pattern;
        previous_ = plat::Env::install(std::make_shared<plat::Env>());
    }
    // Runs even when a test body stopped at a failed ASSERT, so neither its Env nor its directory
    // is left behind for the next test.
    void TearDown() override {
        plat::Env::install(previous_);
        fs::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    plat::PosixFileSystem files_;
    fs::path dir_;
    std::shared_ptr<plat::Env> previous_;
};

TEST_F(PosixFileSystemTest, AtomicWriteReplacesWholeAndRecordsCreation) {
    const std::string target = path("BINRangeFile.json");
    const double before = static_cast<double>(std::time(nullptr));
    ASSERT_TRUE(files_.writeAtomically(target, bytes("old contents")));
    ASSERT_TRUE(files_.writeAtomically(target, bytes("new")));
    EXPECT_EQ(files_.readBytes(target), bytes("new"));
    EXPECT_EQ(files_.listDirectory(dir_.string()),
              std::vector<std::string>{"BINRangeFile.json"});  // no temporaries left

    auto created = files_.creationDate(target);
    // The write checks have run by this point; the skip leaves out just the date checks below it.
    if (!created) GTEST_SKIP() << "this file system records no birth time";
    // time() counts whole seconds, so both bounds get one second of slack against rounding and a
    // file clock that lags slightly behind.
    EXPECT_GE(*created, before - 1);
    EXPECT_LE(*created, static_cast<double>(std::time(nullptr)) + 1);
    EXPECT_FALSE(files_.creationDate(path("missing")));
}

TEST_F(PosixFileSystemTest, ReadersSeeOldOrNewNeverAMix) {
    const std::string target = path("data");
    // The two versions differ in length as well as in letter, so a half-written file shows up: 64
    // KiB of 'b' equals neither of them.
    const plat::Bytes first(64 * 1024, 'a'), second(96 * 1024, 'b');
    ASSERT_TRUE(files_.writeAtomically(target, first));
    std::atomic<bool> done{false};
    std::atomic<int> mixed{0};
    std::thread reader([&] {
        while (!done) {
            auto read = files_.readBytes(target);
            // A failed read counts as mixed too. The file exists before the reader starts, so a
            // replacement that removed it first and wrote it later would be caught here.
            if (!read || (*read != first && *read != second)) ++mixed;
        }
    });
    // i = 0 writes second over the initial first, and the two alternate from there, so each pass
    // really changes the contents.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(files_.writeAtomically(target, i % 2 ? first : second));
    done = true;
    reader.join();
    EXPECT_EQ(mixed, 0);
}

TEST_F(PosixFileSystemTest, WritesAndCopiesFailCleanly) {
    EXPECT_FALSE(files_.writeAtomically(path("no/such/dir/file"), bytes("x")));
    // A failed write must not leave behind the parent directories it lacked.
    EXPECT_FALSE(files_.fileExists(path("no")));

    const std::string source = path("source"), copy = path("copy");
    ASSERT_TRUE(files_.writeAtomically(source, bytes("bundle copy")));
    EXPECT_TRUE(files_.copyItemNoOverwrite(source, copy));
    EXPECT_EQ(files_.readBytes(copy), bytes("bundle copy"));
    // Changing the source first makes an overwrite visible: the copy would then read "changed".
    ASSERT_TRUE(files_.writeAtomically(source, bytes("changed")));
    EXPECT_FALSE(files_.copyItemNoOverwrite(source, copy));  // never replaces
    EXPECT_EQ(files_.readBytes(copy), bytes("bundle copy"));
    EXPECT_FALSE(files_.copyItemNoOverwrite(path("missing"), path("other")));
    EXPECT_FALSE(files_.fileExists(path("other")));
    // The comparison depends on order. "copy" was created after "source" yet comes first, so the
    // listing has to be sorted by name, and the failed calls must have added nothing.
    EXPECT_EQ(files_.listDirectory(dir_.string()), (std::vector<std::string>{"copy", "source"}));
}

TEST_F(PosixFileSystemTest, StrictUtf8Reads) {
    // The rejected sequences are ones a lax decoder would accept: C0 AF yields 2F, ED A0 80 yields
    // U+D800 and F4 90 80 80 yields U+110000. When adding a case, note that a hex escape swallows
    // every hex digit that follows it; the '(' after \xC3 ends that one.
    const std::pair<std::string, bool> cases[] = {
        {"plain", true},
        {"caf\xC3\xA9 \xF0\x9F\x92\xB3", true},
        {"", true},
        {"\xC3(", false},  // truncated sequence
        {"\xC0\xAF", false},  // overlong "/"
        {"\xED\xA0\x80", false},  // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"abc\xE2\x82", false},  // cut at the end
        {"\xFF", false},
    };
    for (auto& [text, valid] : cases) {
        const std::string file = path("text");
        ASSERT_TRUE(files_.writeAtomically(file, bytes(text)));
        auto read = files_.readTextUtf8(file);
        EXPECT_EQ(read.has_value(), valid) << text;
        if (valid) {
            EXPECT_EQ(*read, text);
        }
    }
    EXPECT_FALSE(files_.readTextUtf8(path("missing")));
    // On Linux a directory can be opened for reading and fails only at the read itself, a
    // different path from a missing file. Both must give no value.
    EXPECT_FALSE(files_.readTextUtf8(dir_.string()));
}

TEST_F(PosixFileSystemTest, BackupMarkAndDirectories) {
    EXPECT_FALSE(files_.setExcludedFromBackup(path("missing"), true));
    const std::string file = path("f");
    ASSERT_TRUE(files_.writeAtomically(file, bytes("x")));
    EXPECT_TRUE(files_.setExcludedFromBackup(file, true));
    char value[8] = {};
    // getxattr returns the value's length, so 1 means exactly one byte was stored. Where user
    // attributes are unsupported it returns -1 and the byte is not checked, but the marking call
    // above must still report success.
    if (::getxattr(file.c_str(), "user.excluded-from-backup", value, sizeof value) == 1) {
        EXPECT_EQ(value[0], '1');
    }
    EXPECT_TRUE(files_.setExcludedFromBackup(file, false));
    // Clearing a mark that is already cleared succeeds as well.
    EXPECT_TRUE(files_.setExcludedFromBackup(file, false));

    EXPECT_TRUE(files_.createDirectories(path("a/b/c")));
    EXPECT_TRUE(files_.isDirectory(path("a/b/c")));
    EXPECT_FALSE(files_.createDirectories(path("f/sub")));  // a file is in the way
    // Removal can be repeated: the second call finds nothing and still succeeds. It has to follow
    // the createDirectories check, which needs f to exist as a file.
    EXPECT_TRUE(files_.removeItem(file));
    EXPECT_TRUE(files_.removeItem(file));
    EXPECT_FALSE(files_.fileExists(file));
}

TEST_F(PosixFileSystemTest, LibraryDirectory) {
    auto env = std::make_shared<plat::Env>();
    env->libraryDir = path("host/Library");
    plat::Env::install(env);
    EXPECT_EQ(files_.libraryDirectory(), path("host/Library"));
    EXPECT_TRUE(files_.isDirectory(path("host/Library")));

    // env is the installed object itself, so this change takes effect without another install.
    // With no libraryDir set, the path is built from XDG_DATA_HOME and the application id.
    env->libraryDir.clear();
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    // The optional keeps "unset" apart from "set but empty" for the restore.
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_DATA_HOME", path("data").c_str(), 1);
    files_.setApplicationId("com.example.shop");
    EXPECT_EQ(files_.libraryDirectory(), path("data/com.example.shop/Library"));
    EXPECT_TRUE(files_.isDirectory(path("data/com.example.shop/Library")));
    if (saved)
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST(FileSystem, CurrentIsTheInstalledOneOrTheRealOne) {
    auto previous = plat::Env::install(std::make_shared<plat::Env>());
    // The blank Env carries no file system, so the shared disk one is used. Addresses are compared
    // because identity matters here, not equal behaviour.
    EXPECT_EQ(&plat::FileSystem::current(), &plat::PosixFileSystem::shared());
    auto memory = std::make_shared<plat::MemoryFileSystem>();
    auto env = std::make_shared<plat::Env>();
    env->fileSystem = memory;
    plat::Env::install(env);
    EXPECT_EQ(&plat::FileSystem::current(), memory.get());
    plat::Env::install(previous);
}

// Each block arms one fault, makes the call that must fail, and then a call that must succeed,
// which shows the fault was used up.
TEST(MemoryFileSystem, EachFaultHitsOnlyTheNextCallAndChangesNothing) {
    plat::MemoryFileSystem files;
    const std::string library = files.libraryDirectory();
    const std::string file = library + "/file", copy = library + "/copy";
    files.addFile(file, "original", 100.0);

    files.failNextWrite();
    EXPECT_FALSE(files.writeAtomically(file, bytes("new")));
    EXPECT_EQ(files.contents(file), bytes("original"));
    EXPECT_TRUE(files.writeAtomically(library + "/other", bytes("x")));

    files.failNextCopy();
    EXPECT_FALSE(files.copyItemNoOverwrite(file, copy));
    EXPECT_FALSE(files.fileExists(copy));
    EXPECT_TRUE(files.copyItemNoOverwrite(file, copy));

    files.failNextRead();
    EXPECT_FALSE(files.readBytes(file));
    // readBytes spent the fault, so a read through the other method already gets the full text.
    EXPECT_EQ(files.readTextUtf8(file), "original");

    files.failNextAttributeRead();
    EXPECT_FALSE(files.creationDate(file));
    EXPECT_EQ(files.creationDate(file), 100.0);

    files.failNextAttributeWrite();
    EXPECT_FALSE(files.setExcludedFromBackup(file, true));
    EXPECT_FALSE(files.isExcludedFromBackup(file));
    EXPECT_TRUE(files.setExcludedFromBackup(file, true));
    EXPECT_TRUE(files.isExcludedFromBackup(file));
}

TEST(MemoryFileSystem, TornWriteKeepsAPrefixButReportsSuccess) {
    plat::MemoryFileSystem files;
    const std::string file = files.libraryDirectory() + "/BINRangeFile.json";
    files.tearNextWrite(5);
    // Five bytes of the text are kept, {"bin, while the call returns true. The caller can notice
    // the loss only by reading the file back.
    EXPECT_TRUE(files.writeAtomically(file, bytes("{\"bins\":[]}")));
    EXPECT_EQ(files.contents(file), bytes("{\"bin"));
    EXPECT_FALSE(files.readTextUtf8(file) == "{\"bins\":[]}");
    EXPECT_TRUE(files.writeAtomically(file, bytes("{}")));
    EXPECT_EQ(files.contents(file), bytes("{}"));
    EXPECT_EQ(files.writeCount(), 2u);
}

TEST(MemoryFileSystem, CreationDatesAndDiskRules) {
    plat::MemoryFileSystem files("/home/app/Library");
    const std::string library = files.libraryDirectory();
    EXPECT_EQ(library, "/home/app/Library");
    EXPECT_TRUE(files.isDirectory("/home/app"));

    EXPECT_TRUE(files.writeAtomically(library + "/a", bytes("x")));
    EXPECT_FALSE(files.creationDate(library + "/a"));  // no birth time unless set
    files.setDefaultCreationDate(1000.0);
    EXPECT_TRUE(files.writeAtomically(library + "/a", bytes("y")));
    EXPECT_EQ(files.creationDate(library + "/a"), 1000.0);  // a replaced file is a new file
    files.setCreationDate(library + "/a", 5.0);
    EXPECT_EQ(files.creationDate(library + "/a"), 5.0);

    EXPECT_FALSE(files.writeAtomically("/elsewhere/a", bytes("x")));  // parent missing
    EXPECT_FALSE(files.writeAtomically(library, bytes("x")));  // a directory
    EXPECT_FALSE(files.copyItemNoOverwrite(library + "/missing", library + "/b"));
    EXPECT_TRUE(files.copyItemNoOverwrite(library + "/a", library + "/b"));
    EXPECT_FALSE(files.copyItemNoOverwrite(library + "/a", library + "/b"));
    EXPECT_EQ(files.listDirectory(library), (std::vector<std::string>{"a", "b"}));
    // Just the direct child is listed, not app/Library below it.
    EXPECT_EQ(files.listDirectory("/home"), std::vector<std::string>{"app"});
    EXPECT_TRUE(files.removeItem(library + "/b"));
    EXPECT_FALSE(files.fileExists(library + "/b"));
    EXPECT_FALSE(files.createDirectories(library + "/a/sub"));
    EXPECT_FALSE(files.setExcludedFromBackup(library + "/missing", true));

    files.addFile(library + "/bad", std::string("\xC3("));
    EXPECT_FALSE(files.readTextUtf8(library + "/bad"));
}

TEST(MemoryFileSystem, MirroredDirectoriesReadFromDisk) {
    const std::string fixtures = std::string(VEMO_TEST_FIXTURES_DIR) + "/plist";
    plat::MemoryFileSystem files;
    EXPECT_FALSE(files.fileExists(fixtures + "/types.plist"));
    files.mirror(fixtures);
    EXPECT_TRUE(files.fileExists(fixtures + "/types.plist"));
    EXPECT_TRUE(files.isDirectory(fixtures));
    auto disk = plat::PosixFileSystem::shared().readBytes(fixtures + "/types.plist");
    // Without this check a failed disk read and a failed mirrored read would compare equal as two
    // empty optionals.
    ASSERT_TRUE(disk);
    EXPECT_EQ(files.readBytes(fixtures + "/types.plist"), disk);
    const std::string copy = files.libraryDirectory() + "/types.plist";
    EXPECT_TRUE(files.copyItemNoOverwrite(fixtures + "/types.plist", copy));
    EXPECT_EQ(files.contents(copy), disk);
    EXPECT_FALSE(files.writeAtomically(fixtures + "/new", bytes("x")));  // parent not a memory directory
    // Asks the real disk, since a write to a mirrored path must not reach the fixtures.
    EXPECT_FALSE(fs::exists(fixtures + "/new"));
}

}  // namespace
