#include "devserver/Migrations.h"

namespace velloran::devserver {

const std::vector<Migration>& schemaMigrations() {
    static const std::vector<Migration> migrations = {
        {1, "CREATE TABLE server_info (key TEXT PRIMARY KEY, value TEXT NOT NULL);"},
        // Players and the session number each was last issued (session calls are deciphered with it).
        {2,
         "CREATE TABLE players (id TEXT PRIMARY KEY, external_id TEXT NOT NULL UNIQUE, "
         "session_number INTEGER NOT NULL, created_ms INTEGER NOT NULL);"},
        // The player records behind /getPlayer and the balance-changing calls: balances, XP and
        // levels, the spin reports applied (each once), gifts, level-up bonuses and tournament prizes.
        {3,
         "CREATE TABLE player_records (player_id TEXT PRIMARY KEY, balance INTEGER NOT NULL, "
         "xp REAL NOT NULL DEFAULT 0, level INTEGER NOT NULL DEFAULT 1, name TEXT NOT NULL DEFAULT '', "
         "sessions INTEGER NOT NULL DEFAULT 0, last_bonus_ms INTEGER NOT NULL DEFAULT 0, "
         "next_pick_ms INTEGER NOT NULL DEFAULT 0, rating INTEGER, created_ms INTEGER NOT NULL);"
         "CREATE TABLE applied_reports (player_id TEXT NOT NULL, report_key TEXT NOT NULL, "
         "path TEXT NOT NULL, game TEXT, gseq INTEGER, wager INTEGER NOT NULL, win INTEGER NOT NULL, "
         "applied_ms INTEGER NOT NULL, PRIMARY KEY (player_id, report_key));"
         "CREATE TABLE gifts (id TEXT PRIMARY KEY, player_id TEXT NOT NULL, type TEXT NOT NULL, "
         "value INTEGER NOT NULL, game TEXT, message TEXT NOT NULL DEFAULT '', status TEXT NOT NULL, "
         "spins_left INTEGER NOT NULL DEFAULT 0);"
         "CREATE TABLE level_bonuses (player_id TEXT NOT NULL, level INTEGER NOT NULL, "
         "amount INTEGER NOT NULL, collected INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (player_id, level));"
         "CREATE TABLE tournament_prizes (player_id TEXT NOT NULL, tournament_id TEXT NOT NULL, "
         "price INTEGER NOT NULL, track TEXT NOT NULL DEFAULT 'low', name TEXT NOT NULL DEFAULT '', "
         "color TEXT NOT NULL DEFAULT '#ffffff', position INTEGER NOT NULL DEFAULT 1, "
         "claimed INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (player_id, tournament_id));"},
        // Promotion codes the players sent with /updatePromocode, one row per sending.
        {4,
         "CREATE TABLE promo_codes (player_id TEXT NOT NULL, code TEXT NOT NULL, received_ms INTEGER NOT "
         "NULL);"},
        // Guests merged into a social-network account (each once, with the coins moved), the
        // switches to a social account after a failed merge, and the push tokens uploaded.
        {5,
         "CREATE TABLE merged_accounts (guest_external_id TEXT PRIMARY KEY, facebook_id TEXT NOT NULL, "
         "moved INTEGER NOT NULL, merged_ms INTEGER NOT NULL);"
         "CREATE TABLE switched_accounts (guest_external_id TEXT NOT NULL, facebook_id TEXT NOT NULL, "
         "received_ms INTEGER NOT NULL);"
         "CREATE TABLE notification_tokens (player_id TEXT NOT NULL, token_id TEXT NOT NULL, "
         "device_id TEXT NOT NULL, received_ms INTEGER NOT NULL);"},
        // The moment a rating was asked in ("startup", "gameSelector", "purchase", "diamondPick"),
        // stored with the rating.
        {6, "ALTER TABLE player_records ADD COLUMN rating_context TEXT;"},
        // Store purchases credited by /payment, one row per store transaction id.
        {7,
         "CREATE TABLE payments (transaction_id TEXT PRIMARY KEY, player_id TEXT NOT NULL, "
         "product_id TEXT NOT NULL, coins INTEGER NOT NULL, payment_id TEXT NOT NULL, "
         "credited_ms INTEGER NOT NULL);"},
        // The picks of the player's next daily diamond pick: the count the last pick result sent
        // for the next day (a fresh record starts with 3).
        {8, "ALTER TABLE player_records ADD COLUMN pick_count INTEGER NOT NULL DEFAULT 3;"},
        // The bet in coins that the spins of a free-spin gift count for.
        {9, "ALTER TABLE gifts ADD COLUMN bet_level INTEGER NOT NULL DEFAULT 100;"},
        // Players' tournament scores, the sum of their paid spins' values, one row per tournament.
        {10,
         "CREATE TABLE tournament_scores (tournament_id TEXT NOT NULL, player_id TEXT NOT NULL, "
         "score REAL NOT NULL, PRIMARY KEY (tournament_id, player_id));"},
    };
    return migrations;
}

}  // namespace velloran::devserver
