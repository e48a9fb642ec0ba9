/*
 * Changes the stored-games file by reading it whole, editing one key and writing it all back. Both
 * public methods go through readRecord, which turns an absent or unusable file into an empty
 * object, so neither has a read failure to return: an error they report comes from the write. A
 * bad file is mentioned only in the debug log.
 */
#include "main/StoredGames.h"

#include "common/DebugConsole.h"
#include "common/GameData.h"
#include "common/IFileUtil.h"
#include "platform/json/Json.h"

namespace velloran {

namespace {

// The record as it stands; an absent, unreadable or malformed file counts as empty (the game
// configuration trusts none of it either).
pf::json::Value readRecord(IFileUtil& files) {
    if (!files.exists(StoredGames::FILE_NAME)) {
        return pf::json::Value::object();
    }
    pf::core::Result<std::string> text = files.readBinaryFileAtLocation(StoredGames::FILE_NAME);
    if (!text) {
        DebugConsole::getInstance().warn(std::string(StoredGames::FILE_NAME) +
                                         " unreadable, written afresh: " + text.error());
        return pf::json::Value::object();
    }
    pf::core::Result<pf::json::Value> parsed = pf::json::parse(text.value());
    if (!parsed || !parsed.value().is_object()) {
        DebugConsole::getInstance().warn(std::string(StoredGames::FILE_NAME) +
                                         " is not a JSON object, written afresh");
        return pf::json::Value::object();
    }
    // The move is spelled out because value() gives access to the object inside the Result, which
    // a plain return would copy.
    return std::move(parsed.value());
}

pf::core::Status writeRecord(IFileUtil& files, const pf::json::Value& record) {
    return files.saveBinaryFileAtLocation(StoredGames::FILE_NAME, pf::json::stringify(record));
}

}  // namespace

pf::core::Status StoredGames::record(IFileUtil& files, const GameData& game) {
    pf::json::Value record = readRecord(files);
    record[game.name()] =
        pf::json::Value{{"type", game.type()}, {"version", game.currentVersion().value_or("")}};
    return writeRecord(files, record);
}

pf::core::Status StoredGames::forget(IFileUtil& files, const std::string& gameId) {
    if (!files.exists(FILE_NAME)) {
        return {};
    }
    pf::json::Value record = readRecord(files);
    // A file that could not be read or parsed arrives here as an empty object, so it too is left
    // without a write.
    if (!record.contains(gameId)) {
        return {};
    }
    record.erase(gameId);
    return writeRecord(files, record);
}

}  // namespace velloran
