/*
 * Serialises access to one SQLite connection and translates between JSON values and SQLite's own
 * types. A statement with parameters goes through query(), which prepares it, binds the values,
 * steps through the rows and builds one JSON object per row; exec() is the same path with the rows
 * dropped. Scripts without parameters go through execScript(), which also issues the BEGIN, COMMIT
 * and ROLLBACK of transaction(). The public methods call one another with the lock already held,
 * so the mutex has to be recursive. open() must succeed first: before that, queries and scripts
 * return a failure and schemaVersion() returns 0.
 */
#include "devserver/Database.h"

#include <sqlite3.h>

namespace velloran::devserver {
namespace {

using pf::core::Result;
using pf::core::Status;

// Finalizes the statement on every way out of query(), including the early returns for a failed
// bind or step.
struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Binds params in order and stops at the first failure, whose text it takes from the connection.
// Placeholders beyond the end of params stay unbound, which SQLite reads as NULL; a value too many
// makes the bind fail.
Status bindAll(sqlite3* db, sqlite3_stmt* statement, const std::vector<nlohmann::json>& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite counts parameters from 1, so params[0] goes to index 1.
        const int index = static_cast<int>(i) + 1;
        const auto& p = params[i];
        int rc = SQLITE_OK;
        if (p.is_null()) {
            rc = sqlite3_bind_null(statement, index);
        } else if (p.is_boolean()) {
            rc = sqlite3_bind_int(statement, index, p.get<bool>() ? 1 : 0);
        } else if (p.is_number_integer()) {
            // Must be tested before is_number(), which is true for integers as well: 7 would
            // otherwise be bound as the real 7.0.
            rc = sqlite3_bind_int64(statement, index, p.get<sqlite3_int64>());
        } else if (p.is_number()) {
            rc = sqlite3_bind_double(statement, index, p.get<double>());
        } else if (p.is_string()) {
            const auto& text = p.get_ref<const std::string&>();
            // SQLITE_TRANSIENT makes SQLite take its own copy. The dumped text below needs that,
            // since it is destroyed before the statement is stepped.
            rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
        } else {
            // Arrays and objects are stored as their JSON text. query() gives them back as a plain
            // string, so a reader has to parse it again.
            const std::string text = p.dump();
            rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            return Status::failure(sqlite3_errmsg(db));
        }
    }
    return Status::success();
}

}  // namespace

Database::~Database() {
    if (db_ != nullptr) {
        sqlite3_close(db_);
    }
}

Status Database::open(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    const std::string name = file.empty() ? std::string(":memory:") : file.string();
    const int rc = sqlite3_open_v2(
        name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The message is copied first
        // because closing that handle ends the life of its error text; db_ then goes back to null
        // so that later calls see a closed database.
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        return Status::failure("cannot open database " + name + ": " + message);
    }
    // Lets a statement wait up to five seconds for a lock held by another connection to the same
    // file before it fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    // In WAL mode NORMAL keeps every commit across a crash or restart of the server; only a power
    // loss can take the last ones. A commit then no longer waits for an fsync, which on a machine
    // busy writing elsewhere held every call (and the app's start) for seconds.
    return execScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

// Runs the statements in turn and stops at the first that fails. Outside a transaction the earlier
// ones keep their effect, which is why migrate() wraps each step in one. Any rows produced are
// discarded.
Status Database::execScript(std::string_view sql) {
    std::lock_guard lock(mutex_);
    if (db_ == nullptr) {
        return Status::failure("database is not open");
    }
    char* error = nullptr;
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        return Status::failure(message);
    }
    return Status::success();
}

Status Database::exec(std::string_view sql, const std::vector<nlohmann::json>& params) {
    auto rows = query(sql, params);
    return rows.ok() ? Status::success() : Status::failure(rows.error());
}

// Returns either all the rows or a failure: an error in the middle of stepping discards those
// already read. The lock is held throughout, so the text from sqlite3_errmsg belongs to the call
// that failed here and not to another thread's.
Result<std::vector<nlohmann::json>> Database::query(std::string_view sql,
                                                    const std::vector<nlohmann::json>& params) {
    using R = Result<std::vector<nlohmann::json>>;
    std::lock_guard lock(mutex_);
    if (db_ == nullptr) {
        return R::failure("database is not open");
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        return R::failure(sqlite3_errmsg(db_));
    }
    Statement statement(raw);
    if (auto bound = bindAll(db_, raw, params); !bound) {
        return R::failure(bound.error());
    }
    std::vector<nlohmann::json> rows;
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE) {
            break;
        }
        if (rc != SQLITE_ROW) {
            return R::failure(sqlite3_errmsg(db_));
        }
        nlohmann::json row = nlohmann::json::object();
        for (int c = 0; c < sqlite3_column_count(raw); ++c) {
            // Columns of the same name overwrite each other in the row object, so a join that
            // selects two "id" columns needs aliases to keep both.
            const std::string column = sqlite3_column_name(raw, c);
            switch (sqlite3_column_type(raw, c)) {
                case SQLITE_INTEGER:
                    row[column] = sqlite3_column_int64(raw, c);
                    break;
                case SQLITE_FLOAT:
                    row[column] = sqlite3_column_double(raw, c);
                    break;
                case SQLITE_NULL:
                    row[column] = nullptr;
                    break;
                // Text and blobs both arrive here. The text is fetched before its length because
                // fetching may convert the value and change the byte count; an empty blob gives a
                // null pointer, which becomes an empty string.
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
                    row[column] = std::string(text != nullptr ? text : "",
                                              static_cast<std::size_t>(sqlite3_column_bytes(raw, c)));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The body may call exec() and query() on the same thread while other threads wait for the lock.
// BEGIN IMMEDIATE takes SQLite's write lock at once, so what the body reads cannot be changed by
// another connection before it writes. Calls do not nest: an inner BEGIN fails, and the inner call
// returns that failure without running its body or rolling back the outer one.
Status Database::transaction(const std::function<Status()>& body) {
    std::lock_guard lock(mutex_);
    if (auto begun = execScript("BEGIN IMMEDIATE"); !begun) {
        return begun;
    }
    // Rolls back on every way out that does not commit, a body that throws included: a
    // transaction left open would make every later one fail to begin and keep every later write
    // uncommitted.
    struct RollbackUnlessCommitted {
        Database& database;
        bool committed = false;
        ~RollbackUnlessCommitted() {
            if (!committed) (void)database.execScript("ROLLBACK");
        }
    } guard{*this};
    // The guard was declared after the lock and is therefore destroyed before it, so a rollback
    // still runs under the lock.
    Status result = body();
    if (!result) {
        return result;
    }
    if (auto committed = execScript("COMMIT"); !committed) {
        return committed;
    }
    // Set only once COMMIT has succeeded; a failed COMMIT is rolled back like a failed body.
    guard.committed = true;
    return Status::success();
}

// Gives 0 for a missing table, an empty table and a failed query alike.
int Database::schemaVersion() {
    auto rows = query("SELECT version FROM schema_version LIMIT 1");
    if (!rows.ok() || rows->empty()) {
        return 0;
    }
    return rows->front()["version"].get<int>();
}

// The list must be in ascending order, because anything at or below the current version is
// skipped: with 3 listed before 2, step 2 would never run. With version 2 stored and steps 1 to 4
// given, 1 and 2 are skipped and 3 and 4 run; if 4 fails, 3 stays recorded and the next call
// resumes at 4.
Status Database::migrate(const std::vector<Migration>& migrations) {
    std::lock_guard lock(mutex_);
    // The row holding 0 is inserted only into an empty table. It has to exist, since the UPDATE
    // after each step would otherwise change nothing.
    if (auto made = execScript("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);"
                               "INSERT INTO schema_version (version) SELECT 0 WHERE NOT EXISTS "
                               "(SELECT 1 FROM schema_version);");
        !made) {
        return made;
    }
    int current = schemaVersion();
    for (const auto& migration : migrations) {
        if (migration.version <= current) {
            continue;
        }
        // The step and its version number commit together, so a failed step leaves neither behind.
        // The step's SQL must not begin or commit a transaction itself.
        auto applied = transaction([&] {
            if (auto ran = execScript(migration.sql); !ran) {
                return ran;
            }
            return exec("UPDATE schema_version SET version = ?", {migration.version});
        });
        if (!applied) {
            return Status::failure("schema step " + std::to_string(migration.version) +
                                   " failed: " + applied.error());
        }
        current = migration.version;
    }
    return Status::success();
}

}  // namespace velloran::devserver
