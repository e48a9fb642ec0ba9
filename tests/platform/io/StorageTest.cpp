/*
 * Runs file operations against a real temporary folder and checks both what a call returns and
 * what is left on disk. Most checks use a fixture whose storage root does not exist until
 * something creates it, with plain filesystem calls to place files or look at them without going
 * through the class under test. Paths are first tested on their own as strings, then through the
 * operations that take them. The write tests follow the replacement of a file through success,
 * failure and a killed process, with hidden temporaries as the evidence. The last test changes the
 * process-wide instance and has to reset it.
 */
#include "platform/io/Storage.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "tests/support/TempDir.h"

namespace pf::io {
namespace {

namespace fs = std::filesystem;

// Reads bytes without going through Storage, so a check does not lean on the code it tests. A
// missing file gives an empty string, not an error.
std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class StorageTest : public testing::Test {
protected:
    velloran::test::TempDir dir;
    // The root sits one level below the temporary folder, so a path that climbs out with ".."
    // still lands where the test can see it. The order of these three members matters: each
    // initializer uses the member before it.
    fs::path rootPath = dir.path() / "root";
    Storage storage{rootPath};

    // Names in a folder, the hidden temporaries of interrupted writes included.
    std::vector<std::string> namesIn(const fs::path& folder) {
        std::vector<std::string> names;
        // Throws if the folder is missing, which fails the test.
        for (const auto& e : fs::directory_iterator(folder)) {
            names.push_back(e.path().filename().string());
        }
        // Directory order is unspecified, so the names are sorted to be comparable. A dot sorts
        // before letters, which puts hidden temporaries first.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(StorageConfine, RefusesPathsThatCouldLeaveTheRoot) {
    // Judged by segments, not by where the path ends up: "a/.." stays at the root and is still
    // refused. The entries with a NUL need an explicit length, because a plain literal would end
    // at the NUL and turn "a\0b" into the acceptable "a".
    const std::string refused[] = {
        "",
        "/",
        "/etc/passwd",
        "..",
        "../x",
        "a/../../x",
        "a/..",
        ".",
        "./a",
        "a/./b",
        "a//b",
        "//a",
        "a//",
        "a\\b",
        "..\\x",
        std::string("a\0b", 3),
        std::string("games/\0", 7),
        "dynamic_resources/games//",  // an empty game id must not name the whole folder
    };
    for (const auto& path : refused) {
        auto r = Storage::confine(path);
        EXPECT_FALSE(r.ok()) << '"' << path << '"';
        EXPECT_NE(r.error().find("refused storage path"), std::string::npos) << r.error();
    }
    // The message names the path it refused.
    EXPECT_NE(Storage::confine("a/../b").error().find("\"a/../b\""), std::string::npos);
    // The message also gives the offending segment, not just the whole path.
    EXPECT_NE(Storage::confine("a/../b").error().find("\"..\""), std::string::npos);
}

TEST(StorageConfine, AcceptsOrdinaryRelativePaths) {
    struct Case {
        const char* in;
        const char* normal;
    };
    // One trailing slash is dropped from the normal form. Dots are special only when they make up
    // a whole segment as "." or "..", so "..." and "..a" are ordinary names, and "%20" is not
    // decoded.
    const Case accepted[] = {
        {"games.json", "games.json"},
        {"dynamic_resources/games/g/", "dynamic_resources/games/g"},
        {"games/g/1.2/icon.jpg", "games/g/1.2/icon.jpg"},
        {"game_icons/g_thumb.jpg", "game_icons/g_thumb.jpg"},
        {"overrideBundle.pack", "overrideBundle.pack"},
        {"...", "..."},
        {"..a/b..", "..a/b.."},
        {".hidden", ".hidden"},
        {"with space/and%20percent", "with space/and%20percent"},
    };
    for (const auto& c : accepted) {
        auto r = Storage::confine(c.in);
        ASSERT_TRUE(r.ok()) << c.in << ": " << r.error();
        EXPECT_EQ(*r, c.normal);
    }
}

TEST_F(StorageTest, EveryOperationRefusesAnEscapingPath) {
    // With the root in place, "../outside" really leads to the file written next, so a failure
    // below comes from the refusal and not from a missing file.
    fs::create_directories(rootPath);
    std::ofstream(dir.path() / "outside") << "keep";

    EXPECT_FALSE(storage.writeAll("../outside", "overwritten").ok());
    EXPECT_FALSE(storage.readAll("../outside").ok());
    // These two return a plain bool, so a refusal looks like absence. The file and the parent
    // folder do exist here, which makes false meaningful.
    EXPECT_FALSE(storage.exists("../outside"));
    EXPECT_FALSE(storage.isDirectory(".."));
    EXPECT_FALSE(storage.removeTree("../outside").ok());
    EXPECT_FALSE(storage.removeTree("").ok());
    EXPECT_FALSE(storage.listDirectory("..").ok());
    EXPECT_FALSE(storage.createDirectories("../made").ok());
    // Only the source escapes; the target name is fine. The empty root checked below shows that
    // nothing was moved in.
    EXPECT_FALSE(storage.rename("../outside", "inside").ok());
    EXPECT_FALSE(storage.resolve("/tmp").ok());

    EXPECT_EQ(slurp(dir.path() / "outside"), "keep");
    EXPECT_FALSE(fs::exists(dir.path() / "made"));
    EXPECT_TRUE(namesIn(rootPath).empty());
}

TEST_F(StorageTest, WriteCreatesFoldersAndReplacesTheWholeFile) {
    // The length is given because the first byte is NUL. The contents are also shorter than the
    // first version, so leftover bytes of the old file would show.
    const std::string binary("\x00\xff\x01 bytes\n", 9);
    ASSERT_TRUE(storage.writeAll("games/g/1.2/icon.jpg", "a much longer first version").ok());
    ASSERT_TRUE(storage.writeAll("games/g/1.2/icon.jpg", binary).ok());

    auto back = storage.readAll("games/g/1.2/icon.jpg");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, binary);
    EXPECT_EQ(namesIn(rootPath / "games/g/1.2"), std::vector<std::string>{"icon.jpg"});  // no temporaries

    // Empty contents are a valid file: reading it succeeds with an empty string.
    ASSERT_TRUE(storage.writeAll("empty", "").ok());
    EXPECT_EQ(*storage.readAll("empty"), "");
}

TEST_F(StorageTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    ASSERT_TRUE(storage.writeAll("dir/settings.json", "old").ok());
    ASSERT_TRUE(storage.createDirectories("dir/folder/inner").ok());
    std::ofstream(rootPath / "plainfile") << "x";

    // The target is a folder: it is not replaced, and nothing is left beside it.
    auto status = storage.writeAll("dir/folder", "new");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find("dir/folder"), std::string::npos) << status.error();
    EXPECT_TRUE(fs::is_directory(rootPath / "dir/folder/inner"));

    // A file stands where a parent folder should be.
    EXPECT_FALSE(storage.writeAll("plainfile/child", "new").ok());
    EXPECT_EQ(slurp(rootPath / "plainfile"), "x");

    EXPECT_EQ(*storage.readAll("dir/settings.json"), "old");
    EXPECT_EQ(namesIn(rootPath / "dir"), (std::vector<std::string>{"folder", "settings.json"}));
}

TEST_F(StorageTest, WriteCutShortByTheFileSizeLimitLeavesTheOldFile) {
    // A child process writes under a file-size limit smaller than the new contents, so the write
    // fails half way through; the target must still hold the old contents in full.
    const std::string oldContents(500, 'o');
    ASSERT_TRUE(storage.writeAll("data.bin", oldContents).ok());

    // The limit is set in a child because lowering the hard limit cannot be undone by an ordinary
    // process and would affect the tests that follow.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // get EFBIG instead of being killed
        // The limit is in bytes per file: 4096 lies above the 500 old bytes and below the 100000
        // new ones, so the write starts and then fails.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const auto s = storage.writeAll("data.bin", std::string(100000, 'n'));
        // Leaves at once, without destructors or exit handlers; returning would let the child
        // carry on as a second test runner. Status 3 stands for the expected failure, 0 for a
        // write that wrongly succeeded.
        _exit(s.ok() ? 0 : 3);
    }
    int wstatus = 0;
    ASSERT_EQ(waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 3) << "the write should have failed";

    EXPECT_EQ(*storage.readAll("data.bin"), oldContents);
    // Here the process lived on after the error, so its temporary is gone too.
    EXPECT_EQ(namesIn(rootPath), std::vector<std::string>{"data.bin"});
}

TEST_F(StorageTest, NextWriteToAFolderRemovesTheTemporariesOfInterruptedWrites) {
    // A child process is killed by the file-size limit in the middle of its write, as by a crash:
    // its temporary stays beside the target.
    ASSERT_TRUE(storage.writeAll("games/g/config.bin", "old").ok());
    ASSERT_TRUE(storage.writeAll("other/file", "kept").ok());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ is not ignored this time. Its default action kills the child inside the write,
        // so no cleanup code gets to run.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        (void)storage.writeAll("games/g/config.bin", std::string(100000, 'n'));
        // Reached only if the signal did not come; the WIFSIGNALED check then fails.
        _exit(0);
    }
    int wstatus = 0;
    ASSERT_EQ(waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFSIGNALED(wstatus)) << "the write should have been cut off";
    const std::vector<std::string> left = namesIn(rootPath / "games/g");
    ASSERT_EQ(left.size(), 2u);
    // A prefix test: the temporary is the target's name with a dot in front and ".tmp-" plus a
    // suffix behind. It sorts before "config.bin", hence index 0.
    ASSERT_EQ(left[0].rfind(".config.bin.tmp-", 0), 0u) << left[0];

    // Names that only look alike, and a temporary in another folder, are not touched.
    const std::vector<std::string> lookAlikes = {".hidden", "icon.tmp-abcdef", ".x.tmp-abc", ".x.tmp-abc_ef"};
    for (const std::string& name : lookAlikes) {
        std::ofstream(rootPath / "games/g" / name) << "mine";
    }
    // This name fits the pattern exactly but belongs to a folder, which must be left alone.
    fs::create_directories(rootPath / "games/g/.folder.tmp-abcdef");
    std::ofstream(rootPath / "other/.file.tmp-Zz09ab") << "partial";

    // The target differs from the interrupted one: cleanup goes by folder, not by file name.
    ASSERT_TRUE(storage.writeAll("games/g/icon.jpg", "icon").ok());
    EXPECT_EQ(namesIn(rootPath / "games/g"),
              (std::vector<std::string>{".folder.tmp-abcdef", ".hidden", ".x.tmp-abc", ".x.tmp-abc_ef",
                                        "config.bin", "icon.jpg", "icon.tmp-abcdef"}));
    EXPECT_EQ(*storage.readAll("games/g/config.bin"), "old");
    EXPECT_EQ(namesIn(rootPath / "other"), (std::vector<std::string>{".file.tmp-Zz09ab", "file"}));

    // The temporary in this folder goes only now, when something is written beside it.
    ASSERT_TRUE(storage.writeAll("other/file", "new").ok());
    EXPECT_EQ(namesIn(rootPath / "other"), std::vector<std::string>{"file"});
}

TEST_F(StorageTest, WriteIntoAReadOnlyFolderFailsCleanly) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "running as root: folder permissions do not apply";
    }
    ASSERT_TRUE(storage.writeAll("ro/file", "old").ok());
    // The file itself stays writable, so overwriting it in place would work. The write fails
    // because it needs to create a new name in the folder.
    fs::permissions(rootPath / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    const auto status = storage.writeAll("ro/file", "new");
    // Restored before the checks, so the folder can be changed and deleted again whatever they
    // find.
    fs::permissions(rootPath / "ro", fs::perms::owner_all);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(*storage.readAll("ro/file"), "old");
    EXPECT_EQ(namesIn(rootPath / "ro"), std::vector<std::string>{"file"});
}

TEST_F(StorageTest, ReadFailsForMissingFilesAndFolders) {
    ASSERT_TRUE(storage.createDirectories("folder").ok());
    EXPECT_FALSE(storage.readAll("missing").ok());
    // On Linux a folder can be opened for reading and only the read fails; that must come back as
    // an error, not as empty contents.
    EXPECT_FALSE(storage.readAll("folder").ok());
    EXPECT_NE(storage.readAll("missing").error().find("missing"), std::string::npos);
}

TEST_F(StorageTest, ExistsAndIsDirectoryTellFilesFoldersAndNothingApart) {
    ASSERT_TRUE(storage.writeAll("a/b/file.txt", "x").ok());
    struct Case {
        const char* path;
        bool exists;
        bool directory;
    };
    // A trailing slash makes no difference, even after a file name, where the system's own lookup
    // would fail.
    const Case cases[] = {
        {"a", true, true},
        {"a/", true, true},
        {"a/b", true, true},
        {"a/b/file.txt", true, false},
        {"a/b/file.txt/", true, false},
        {"a/c", false, false},
        {"nothing", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storage.exists(c.path), c.exists) << c.path;
        EXPECT_EQ(storage.isDirectory(c.path), c.directory) << c.path;
    }
}

TEST_F(StorageTest, RemoveTreeDeletesEverythingBelowAndOnlyThat) {
    ASSERT_TRUE(storage.writeAll("dynamic_resources/games/g/config.bin", "c").ok());
    ASSERT_TRUE(storage.writeAll("dynamic_resources/games/g/art/deep/pic.png", "p").ok());
    ASSERT_TRUE(storage.writeAll("dynamic_resources/games/h/config.bin", "h").ok());

    ASSERT_TRUE(storage.removeTree("dynamic_resources/games/g/").ok());
    EXPECT_FALSE(storage.exists("dynamic_resources/games/g"));
    EXPECT_TRUE(storage.exists("dynamic_resources/games/h/config.bin"));

    // A missing path is no error; a single file can be removed too.
    EXPECT_TRUE(storage.removeTree("dynamic_resources/games/g").ok());
    EXPECT_TRUE(storage.removeTree("never/there").ok());
    EXPECT_TRUE(storage.removeTree("dynamic_resources/games/h/config.bin").ok());
    // The parent folder stays, although its last entry was just removed.
    EXPECT_TRUE(storage.isDirectory("dynamic_resources/games/h"));
    EXPECT_FALSE(storage.exists("dynamic_resources/games/h/config.bin"));
}

TEST_F(StorageTest, ListAndRename) {
    // Written in the order b, a, so the listing below shows sorting and not creation order.
    ASSERT_TRUE(storage.writeAll("f/b.txt", "b").ok());
    ASSERT_TRUE(storage.writeAll("f/a.txt", "a").ok());
    ASSERT_TRUE(storage.createDirectories("f/sub").ok());
    auto names = storage.listDirectory("f");
    ASSERT_TRUE(names.ok()) << names.error();
    EXPECT_EQ(*names, (std::vector<std::string>{"a.txt", "b.txt", "sub"}));
    EXPECT_FALSE(storage.listDirectory("f/a.txt").ok());
    EXPECT_FALSE(storage.listDirectory("missing").ok());

    // The target already exists and is replaced, as its new contents "a" show.
    ASSERT_TRUE(storage.rename("f/a.txt", "f/b.txt").ok());
    EXPECT_EQ(*storage.readAll("f/b.txt"), "a");
    EXPECT_FALSE(storage.exists("f/a.txt"));
    EXPECT_FALSE(storage.rename("f/missing", "f/other").ok());
}

TEST_F(StorageTest, CreateDirectoriesFailsWhenAFileIsInTheWay) {
    ASSERT_TRUE(storage.writeAll("file", "x").ok());
    EXPECT_FALSE(storage.createDirectories("file").ok());
    EXPECT_FALSE(storage.createDirectories("file/sub").ok());
    EXPECT_TRUE(storage.createDirectories("x/y/z").ok());
    EXPECT_TRUE(storage.isDirectory("x/y/z"));
}

TEST_F(StorageTest, DoNotBackUpMakesSureTheRootExists) {
    // Constructing a Storage does not touch the disk; the folder appears with the call below.
    EXPECT_FALSE(fs::exists(rootPath));
    EXPECT_TRUE(storage.setDoNotBackUp().ok());
    EXPECT_TRUE(fs::is_directory(rootPath));
}

TEST(StorageDefaults, DefaultRootFollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* root;
    };
    // An empty string stands for an unset variable. An absolute first value wins, otherwise the
    // home folder is used, and with neither the result is a relative path.
    const Case cases[] = {
        {"/data", "/home/u", "/data/velloran"},
        {"", "/home/u", "/home/u/.local/share/velloran"},
        {"relative/dir", "/home/u", "/home/u/.local/share/velloran"},  // relative values are invalid
        {"", "", "velloran-data"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Storage::defaultRootFor(c.xdg, c.home), fs::path(c.root)) << c.xdg << " | " << c.home;
    }
}

TEST(StorageDefaults, InstanceCanBeReplacedAndReset) {
    velloran::test::TempDir dir;
    auto mine = std::make_shared<Storage>(dir.path());
    Storage::setInstance(mine);
    // Compares addresses, so it must be the very object passed in, not a copy. EXPECT lets the
    // test go on after a failure and still reach the reset.
    EXPECT_EQ(&Storage::instance(), mine.get());
    // A null pointer drops the replacement, and the next instance() uses the default root. Without
    // this, later code in the process would keep using this test's temporary folder.
    Storage::setInstance(nullptr);
    EXPECT_EQ(Storage::instance().root(), Storage::defaultRoot());
    Storage::setInstance(nullptr);
}

}  // namespace
}  // namespace pf::io
