#include "devserver/Migrations.h"

namespace velloran::devserver {

const std::vector<Migration>& schemaMigrations() {
    static const std::vector<Migration> migrations = {
        {1, "CREATE TABLE server_info (key TEXT PRIMARY KEY, value TEXT NOT NULL);"},
        // Players and the session number each was last issued (session calls are deciphered with it).
        {2, "CREATE TABLE players (id TEXT PRIMARY KEY, external_id TEXT NOT NULL UNIQUE, "
            "session_number INTEGER NOT NULL, created_ms INTEGER NOT NULL);"},
    };
    return migrations;
}

}  // namespace velloran::devserver
