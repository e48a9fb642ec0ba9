#include "devserver/Migrations.h"

namespace velloran::devserver {

const std::vector<Migration>& schemaMigrations() {
    static const std::vector<Migration> migrations = {
        {1, "CREATE TABLE server_info (key TEXT PRIMARY KEY, value TEXT NOT NULL);"},
    };
    return migrations;
}

}  // namespace velloran::devserver
