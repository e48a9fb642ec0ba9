/*
 * Checks saving, reading and removing files below one base directory, on a real temporary folder.
 * The fixture fetches the singleton and points it at that folder with init(), after which the
 * paths passed to it are relative. Results convert to true on success, and a failed read carries
 * an error instead of a value. Paths of a refused form must fail in all four operations tried and
 * leave nothing behind outside the base directory.
 */
#include "common/FileUtil.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ProcessState.h"
#include "tests/support/TempDir.h"

namespace velloran {
namespace {

class FileUtilTest : public test::ProcessStateTest {
protected:
    void SetUp() override {
        ProcessStateTest::SetUp();
        files = FileUtil::getInstance();
        files->init(dir.path());
    }

    // Declared before files, so it is destroyed after the fixture has let go of its FileUtil
    // reference.
    test::TempDir dir;
    std::shared_ptr<FileUtil> files;
};

TEST_F(FileUtilTest, IsASingleton) {
    EXPECT_EQ(FileUtil::getInstance(), files);
    try {
        FileUtil second;
        FAIL() << "a second FileUtil was made";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Singleton can only be accessed through FileUtil.getInstance()");
    }
}

TEST_F(FileUtilTest, SavingCreatesFoldersAndReplacesTheWholeFile) {
    EXPECT_EQ(files->getBaseDir(), dir.path());
    // The old content is 17 bytes, two escaped ones and 15 characters, and is longer than its
    // replacement. If saving overwrote without truncating, reading back would give "new" followed
    // by 14 old bytes.
    ASSERT_TRUE(
        files->saveBinaryFileAtLocation("games/g/1.2/icon.jpg", std::string("\xff\xd8 long old bytes", 17)));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "games/g/1.2/icon.jpg"));
    ASSERT_TRUE(files->saveBinaryFileAtLocation("games/g/1.2/icon.jpg", "new"));
    auto read = files->readBinaryFileAtLocation("games/g/1.2/icon.jpg");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), "new");

    ASSERT_TRUE(files->saveTextFile("games.json", R"({"g":{"type":"dynamic","version":"1.2"}})"));
    EXPECT_EQ(files->readTextFile("games.json").value(), R"({"g":{"type":"dynamic","version":"1.2"}})");
}

TEST_F(FileUtilTest, RemovingAFolderTakesEverythingInIt) {
    ASSERT_TRUE(files->saveBinaryFile("dynamic_resources/games/g/config.bin", "c"));
    ASSERT_TRUE(files->saveBinaryFile("dynamic_resources/games/g/art/reels.pack", "r"));
    EXPECT_TRUE(files->exists("dynamic_resources/games/g"));
    EXPECT_TRUE(files->removeLoadedFolder("dynamic_resources/games/g"));
    EXPECT_FALSE(files->exists("dynamic_resources/games/g"));
    // The parent folder must survive, so removal takes the named folder and nothing above it.
    EXPECT_TRUE(files->exists("dynamic_resources/games"));
    EXPECT_TRUE(files->removeLoadedFolder("dynamic_resources/games/none"))
        << "a missing folder is no failure";
}

TEST_F(FileUtilTest, PathsLeavingTheStorageDirectoryAreRefused) {
    test::TempDir outside;
    // Climbs one level and enters the second temporary folder by name, giving the test a real
    // place to look for a stray file.
    const std::string escape = "../" + outside.path().filename().string() + "/x.bin";
    // Besides climbing and absolute paths, the list has forms that would stay inside, such as a
    // backslash or a doubled slash; they are refused for their form. In "a/../../b" the first step
    // down does not make up for two steps up.
    for (const std::string& path : {escape, std::string("/etc/passwd"), std::string("a/../../b"),
                                    std::string("a\\b"), std::string("a//b"), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(files->saveBinaryFileAtLocation(path, "x"));
        EXPECT_FALSE(files->readBinaryFileAtLocation(path));
        EXPECT_FALSE(files->exists(path));
        EXPECT_FALSE(files->removeLoadedFolder(path));
    }
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
    EXPECT_FALSE(files->readBinaryFileAtLocation("missing.bin")) << "a missing file is an error";
}

}  // namespace
}  // namespace velloran
