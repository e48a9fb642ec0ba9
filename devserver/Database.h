#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

struct sqlite3;

namespace velloran::devserver {

// One step of the schema: run once, in order of version, when the stored version is below it.
struct Migration {
    int version;
    std::string sql;  // one or more statements
};

// The server's SQLite database, shared by every handler. Handlers run on several threads; each
// call here holds the database's lock, and transaction() holds it for the whole body so that a
// read-modify-write is atomic. Values travel as JSON: parameters bind as null, integer, real or
// text (a flag as 0/1), and rows come back as objects keyed by column name.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // An empty path opens a private in-memory database.
    pf::core::Status open(const std::filesystem::path& file);
    // Brings the schema up to the last migration's version, each step in its own transaction.
    pf::core::Status migrate(const std::vector<Migration>& migrations);
    int schemaVersion();

    // Statements without parameters, separated by semicolons.
    pf::core::Status execScript(std::string_view sql);
    // One statement with ?-parameters.
    pf::core::Status exec(std::string_view sql, const std::vector<nlohmann::json>& params = {});
    pf::core::Result<std::vector<nlohmann::json>> query(std::string_view sql,
                                                        const std::vector<nlohmann::json>& params = {});
    // Runs body between BEGIN IMMEDIATE and COMMIT; a body that fails or throws rolls back (an
    // exception then passes on).
    pf::core::Status transaction(const std::function<pf::core::Status()>& body);

private:
    std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace velloran::devserver
