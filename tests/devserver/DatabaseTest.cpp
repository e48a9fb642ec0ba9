/*
 * Checks the database wrapper against a real SQLite file in a temporary folder. Each test starts
 * with an empty file and can call reopen() to drop the connection and open the same file again,
 * which shows what was really committed. The tests cover migrations, the types of parameters and
 * columns, and transactions that end by success, by a failure status or by an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "devserver/Database.h"
#include "tests/support/TempDir.h"

namespace velloran::devserver {
namespace {

class DevServerDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }
    Database& db() { return *holder_; }
    void reopen() {
        // The old connection is closed before the new one opens, so the two do not hold the file
        // at the same time and no uncommitted work is carried over.
        holder_.reset();
        holder_ = std::make_unique<Database>();
        ASSERT_TRUE(holder_->open(file_).ok());
    }

    velloran::test::TempDir dir_;
    // Built from dir_, so it must be declared after it; holder_ comes last and is closed before
    // the folder object goes.
    std::filesystem::path file_ = dir_.path() / "server.sqlite";
    std::unique_ptr<Database> holder_;
};

TEST_F(DevServerDatabaseTest, MigrationsRunOnceInOrderAcrossReopens) {
    const std::vector<Migration> first = {
        {1, "CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT);"},
        {2, "ALTER TABLE players ADD COLUMN balance INTEGER NOT NULL DEFAULT 0;"},
    };
    ASSERT_TRUE(db().migrate(first).ok());
    EXPECT_EQ(db().schemaVersion(), 2);
    ASSERT_TRUE(db().exec("INSERT INTO players (name, balance) VALUES (?, ?)", {"ann", 1500}).ok());

    reopen();
    // The list still holds the old steps. Running step 1 again would fail, since the players table
    // exists.
    auto later = first;
    later.push_back({3, "CREATE TABLE gifts (id INTEGER PRIMARY KEY); INSERT INTO gifts (id) VALUES (7);"});
    ASSERT_TRUE(db().migrate(later).ok()) << "steps 1 and 2 are not run again";
    EXPECT_EQ(db().schemaVersion(), 3);
    auto rows = db().query("SELECT name, balance FROM players");
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0], (nlohmann::json{{"name", "ann"}, {"balance", 1500}}));
}

TEST_F(DevServerDatabaseTest, AFailedStepLeavesTheSchemaAsItWas) {
    const std::vector<Migration> steps = {
        {1, "CREATE TABLE a (x INTEGER);"},
        {2, "CREATE TABLE b (y INTEGER); CREATE TABLE a (x INTEGER);"},
    };
    const auto migrated = db().migrate(steps);
    EXPECT_FALSE(migrated.ok());
    EXPECT_NE(migrated.error().find("2"), std::string::npos);
    // Steps commit one by one: step 1 stays even though step 2 failed.
    EXPECT_EQ(db().schemaVersion(), 1);
    EXPECT_FALSE(db().query("SELECT * FROM b").ok()) << "the half-done step is rolled back";
}

TEST_F(DevServerDatabaseTest, ParametersAndColumnsKeepTheirTypes) {
    ASSERT_TRUE(db().execScript("CREATE TABLE t (i INTEGER, r REAL, s TEXT, n TEXT, f INTEGER);").ok());
    // 9007199254740993 is 2^53 + 1, which a double would round to ...992. The text has a zero byte
    // inside, so its length must be kept too.
    ASSERT_TRUE(db().exec("INSERT INTO t VALUES (?, ?, ?, ?, ?)",
                          {int64_t{9007199254740993}, 0.25, std::string("a\0b", 3), nullptr, true})
                    .ok());
    auto rows = db().query("SELECT * FROM t WHERE s = ?", {std::string("a\0b", 3)});
    ASSERT_TRUE(rows.ok()) << rows.error();
    ASSERT_EQ(rows->size(), 1u);
    const auto& row = (*rows)[0];
    EXPECT_EQ(row["i"].get<int64_t>(), 9007199254740993);
    EXPECT_EQ(row["r"].get<double>(), 0.25);
    EXPECT_EQ(row["s"].get<std::string>(), std::string("a\0b", 3));
    EXPECT_TRUE(row["n"].is_null());
    EXPECT_EQ(row["f"], 1);
}

TEST_F(DevServerDatabaseTest, AFailedTransactionRollsBack) {
    ASSERT_TRUE(db().execScript("CREATE TABLE t (x INTEGER);").ok());
    const auto result = db().transaction([&] {
        // The insert itself succeeds, so an empty table afterwards can come only from the
        // rollback.
        EXPECT_TRUE(db().exec("INSERT INTO t VALUES (1)").ok());
        return pf::core::Status::failure("changed my mind");
    });
    EXPECT_EQ(result.error(), "changed my mind");
    EXPECT_TRUE(db().query("SELECT * FROM t")->empty());
}

// A body that throws must not leave the transaction open: the next one would fail to begin and
// every later write would sit uncommitted in the stuck one.
TEST_F(DevServerDatabaseTest, ABodyThatThrowsRollsBackAndLaterTransactionsCommit) {
    ASSERT_TRUE(db().execScript("CREATE TABLE t (x INTEGER);").ok());
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // void.
    EXPECT_THROW((void)db().transaction([&]() -> pf::core::Status {
        EXPECT_TRUE(db().exec("INSERT INTO t VALUES (1)").ok());
        throw std::runtime_error("bad row");
    }),
                 std::runtime_error);
    const auto later = db().transaction([&] { return db().exec("INSERT INTO t VALUES (2)"); });
    ASSERT_TRUE(later.ok()) << later.error();

    // A fresh connection sees committed rows only, so a later write stuck in an open transaction
    // would be missing here.
    reopen();
    auto rows = db().query("SELECT x FROM t");
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(*rows, (std::vector<nlohmann::json>{{{"x", 2}}}))
        << "the thrown write is undone, the later one kept";
}

}  // namespace
}  // namespace velloran::devserver
