#include "platform/io/KeyValueStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "platform/io/Storage.h"
#include "tests/support/DeepJson.h"
#include "tests/support/TempDir.h"

namespace pf::io {
namespace {

namespace fs = std::filesystem;

// One "run" of the app: a storage and a store over the same folder. Making a new one over the
// same TempDir is a restart.
struct AppRun {
    explicit AppRun(const fs::path& root, std::string file = "settings.json")
        : storage(root),
          store(storage, std::move(file), [this](const std::string& m) { warnings.push_back(m); }) {}
    Storage storage;
    std::vector<std::string> warnings;
    KeyValueStore store;
};

class KeyValueStoreTest : public testing::Test {
protected:
    velloran::test::TempDir dir;

    void writeRaw(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.path() / name, std::ios::binary) << bytes;
    }
    std::string readRaw(const std::string& name) {
        std::ifstream f(dir.path() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
};

TEST_F(KeyValueStoreTest, FreshStoreIsEmptyAndWritesNothingUntilFlushed) {
    AppRun run(dir.path());
    EXPECT_EQ(run.store.read("settings"), json::Value::object());
    run.store.put("settings", "settings", {{"soundEnabled", false}});
    EXPECT_TRUE(run.store.dirty());
    EXPECT_FALSE(fs::exists(dir.path() / "settings.json"));
    EXPECT_TRUE(run.warnings.empty());
}

TEST_F(KeyValueStoreTest, FlushedMembersSurviveARestartAndUnflushedOnesDoNot) {
    {
        AppRun first(dir.path());
        first.store.put("settings", "settings",
                        {{"soundEnabled", false}, {"eventDisplayCounts", {{"e", 2}}}});
        first.store.put("other", "n", 5);
        ASSERT_TRUE(first.store.flush().ok());
        EXPECT_FALSE(first.store.dirty());
        first.store.put("other", "lost", true);  // never flushed
    }
    AppRun second(dir.path());
    const auto settings = second.store.read("settings");
    EXPECT_EQ(settings["settings"]["soundEnabled"], false);
    EXPECT_EQ(settings["settings"]["eventDisplayCounts"]["e"], 2);
    EXPECT_EQ(second.store.read("other"), (json::Value{{"n", 5}}));
    EXPECT_TRUE(second.warnings.empty());

    // A member put again replaces the old value, and removing the last member drops the store.
    second.store.put("settings", "settings", {{"soundEnabled", true}});
    second.store.remove("other", "n");
    ASSERT_TRUE(second.store.flush().ok());
    AppRun third(dir.path());
    EXPECT_EQ(third.store.read("settings")["settings"], (json::Value{{"soundEnabled", true}}));
    EXPECT_EQ(third.store.read("other"), json::Value::object());
    EXPECT_EQ(readRaw("settings.json"), R"({"settings":{"settings":{"soundEnabled":true}}})");
}

TEST_F(KeyValueStoreTest, CorruptFileIsSetAsideAndReported) {
    const std::string corrupt[] = {
        "{\"settings\":{\"settings\":{\"soundEnabled\":fal",  // cut off mid-write
        "",
        "[1,2,3]",
        "\"text\"",
        "{\"settings\":5}",
        std::string("\x00\x00\x00", 3),
        // Parses, but nests too deep to be used: it would crash every start.
        "{\"settings\":" + velloran::test::objectNested(100000 - 1) + "}",
        "{\"settings\":" + velloran::test::objectNested(json::kMaxDepth) + "}",
    };
    for (const auto& bytes : corrupt) {
        fs::remove_all(dir.path() / "settings.json.corrupt");
        writeRaw("settings.json", bytes);
        AppRun run(dir.path());
        EXPECT_EQ(run.store.read("settings"), json::Value::object()) << bytes;
        ASSERT_EQ(run.warnings.size(), 1u) << bytes;
        EXPECT_NE(run.warnings[0].find("corrupt"), std::string::npos) << run.warnings[0];
        EXPECT_NE(run.warnings[0].find("settings.json.corrupt"), std::string::npos) << run.warnings[0];
        EXPECT_FALSE(fs::exists(dir.path() / "settings.json")) << bytes;
        EXPECT_EQ(readRaw("settings.json.corrupt"), bytes);

        // The store works on after it: the next flush writes a sound file.
        run.store.put("settings", "settings", {{"musicEnabled", false}});
        ASSERT_TRUE(run.store.flush().ok());
        AppRun after(dir.path());
        EXPECT_EQ(after.store.read("settings")["settings"]["musicEnabled"], false);
        EXPECT_TRUE(after.warnings.empty());
    }
}

TEST_F(KeyValueStoreTest, MembersNestedUpToWhatTheFileCanHoldAreKept) {
    // The file adds two levels (store, member) to the value's own.
    const std::string atLimit = "{\"settings\":" + velloran::test::objectNested(json::kMaxDepth - 1) + "}";
    writeRaw("settings.json", atLimit);
    {
        AppRun run(dir.path());
        EXPECT_TRUE(run.store.read("settings").contains("deep"));
        EXPECT_TRUE(run.warnings.empty());
    }

    // A value that would make the file too deep to read back is refused when it is put, so that it
    // cannot cost every other member at the next start.
    AppRun run(dir.path());
    auto nested = [](int depth) {
        json::Value value = json::Value::array();
        for (int i = 1; i < depth; ++i) value = json::Value::array({std::move(value)});
        return value;
    };
    run.store.put("settings", "fits", nested(json::kMaxDepth - 2));
    EXPECT_TRUE(run.warnings.empty());
    run.store.put("settings", "tooDeep", nested(json::kMaxDepth - 1));
    ASSERT_EQ(run.warnings.size(), 1u);
    EXPECT_NE(run.warnings[0].find("\"tooDeep\""), std::string::npos) << run.warnings[0];
    EXPECT_NE(run.warnings[0].find("nested deeper"), std::string::npos) << run.warnings[0];
    ASSERT_TRUE(run.store.flush().ok());
    AppRun after(dir.path());
    const auto members = after.store.read("settings");
    EXPECT_TRUE(members.contains("deep"));
    EXPECT_TRUE(members.contains("fits"));
    EXPECT_FALSE(members.contains("tooDeep"));
    EXPECT_TRUE(after.warnings.empty());
}

TEST_F(KeyValueStoreTest, ASecondCorruptFileKeepsTheEarlierOne) {
    writeRaw("settings.json", "first garbage");
    {
        AppRun run(dir.path());
        (void)run.store.read("settings");
    }
    writeRaw("settings.json", "second garbage");
    {
        AppRun run(dir.path());
        (void)run.store.read("settings");
    }

    EXPECT_EQ(readRaw("settings.json.corrupt"), "first garbage");
    EXPECT_EQ(readRaw("settings.json.corrupt.1"), "second garbage");
}

TEST_F(KeyValueStoreTest, FailedWriteIsReturnedAndTheChangesStayPending) {
    // A file stands where the store's folder should be, so the write cannot happen.
    writeRaw("prefs", "not a folder");
    AppRun run(dir.path(), "prefs/settings.json");
    run.store.put("settings", "settings", {{"askForRating", false}});

    core::Status status;
    ASSERT_NO_THROW(status = run.store.flush());
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find("prefs/settings.json"), std::string::npos) << status.error();
    EXPECT_TRUE(run.store.dirty());
    EXPECT_EQ(run.store.read("settings")["settings"]["askForRating"], false);

    // Once the obstacle is gone, the next flush writes what was pending.
    fs::remove(dir.path() / "prefs");
    ASSERT_TRUE(run.store.flush().ok());
    AppRun after(dir.path(), "prefs/settings.json");
    EXPECT_EQ(after.store.read("settings")["settings"]["askForRating"], false);
}

TEST_F(KeyValueStoreTest, UnreadableFileIsReportedButNotSetAside) {
    fs::create_directories(dir.path() / "settings.json");  // a folder where the file should be
    AppRun run(dir.path());
    EXPECT_EQ(run.store.read("settings"), json::Value::object());
    ASSERT_EQ(run.warnings.size(), 1u);
    EXPECT_NE(run.warnings[0].find("could not be read"), std::string::npos) << run.warnings[0];
    EXPECT_TRUE(fs::is_directory(dir.path() / "settings.json"));
    EXPECT_FALSE(fs::exists(dir.path() / "settings.json.corrupt"));
    EXPECT_FALSE(run.store.flush().ok());
}

TEST_F(KeyValueStoreTest, FileThatCouldNotBeReadIsNotReplacedWithoutWhatItHolds) {
    writeRaw("kept.json", R"({"settings":{"settings":{"soundEnabled":false}}})");
    fs::create_directories(dir.path() / "settings.json");  // unreadable when the store first looks
    AppRun run(dir.path());
    run.store.put("other", "n", 5);
    EXPECT_FALSE(run.store.flush().ok());
    EXPECT_TRUE(run.store.dirty());

    // Readable again: the next flush keeps the file's members and adds what was put meanwhile.
    fs::remove(dir.path() / "settings.json");
    fs::rename(dir.path() / "kept.json", dir.path() / "settings.json");
    ASSERT_TRUE(run.store.flush().ok());
    EXPECT_EQ(run.warnings.size(), 1u);
    AppRun after(dir.path());
    EXPECT_EQ(after.store.read("settings")["settings"]["soundEnabled"], false);
    EXPECT_EQ(after.store.read("other")["n"], 5);
}

TEST_F(KeyValueStoreTest, StoreFileNameIsConfined) {
    AppRun run(dir.path(), "../escape.json");
    run.store.put("s", "m", 1);
    EXPECT_FALSE(run.store.flush().ok());
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape.json"));
}

}  // namespace
}  // namespace pf::io
