#include <benchmark/benchmark.h>

#include <string>

#include "platform/json/Json.h"

// What the nesting limit costs a normal read: the same reply parsed by the library alone (the
// anchor), by pf::json::parse (the limit's scan, then the library), and the scan by itself.

namespace {

// A reply the size and shape of a large game-server answer: a catalogue of games, each with
// texts, numbers and a few nested lists (about 100 KB, 5 levels deep).
const std::string& catalogueReply() {
    static const std::string text = [] {
        pf::json::Value games = pf::json::Value::array();
        for (int i = 0; i < 400; ++i) {
            games.push_back(
                {{"id", "game_" + std::to_string(i)},
                 {"type", i % 3 == 0 ? "downloadable" : "dynamic"},
                 {"name", "A \"quoted\" game name with [brackets] and {braces} " + std::to_string(i)},
                 {"versions", {{{"version", "1." + std::to_string(i % 7)}, {"minClient", "3.2.1"}}}},
                 {"betLevels", {100, 200, 500, 1000, 2000, 5000}},
                 {"jackpot", {{"amount", 1234567890123 + i}, {"tiers", {{1, 2}, {3, 4}}}}},
                 {"enabled", i % 5 != 0}});
        }
        return pf::json::stringify(pf::json::Value{{"result", "OK"}, {"_games", games}});
    }();
    return text;
}

void JsonParseLibraryOnly(benchmark::State& state) {
    const std::string& text = catalogueReply();
    for (auto _ : state) {
        auto value = pf::json::Value::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(JsonParseLibraryOnly);

void JsonParseWithNestingLimit(benchmark::State& state) {
    const std::string& text = catalogueReply();
    for (auto _ : state) {
        auto value = pf::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(JsonParseWithNestingLimit);

void JsonNestingScanOnly(benchmark::State& state) {
    const std::string& text = catalogueReply();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pf::json::nestingWithin(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(JsonNestingScanOnly);

}  // namespace
