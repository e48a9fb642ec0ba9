/*
 * Reads a tournament record from JSON and answers questions about its winners, bet range and
 * prizes. The small readers check presence and type and supply a default, so fromJson() can take
 * each member independently of the rest. It also sums the prize weights while reading them, and
 * expectedPrice() later divides by that sum.
 */
#include "tournaments/TournamentResult.h"

#include <cmath>
#include <limits>

namespace velloran {

namespace {

double numberOf(const pf::json::Value& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_number()) return 0;
    return found->get<double>();
}

// Takes the value itself instead of a key, for array elements and for members whose fallback is
// not 0.
double numberOr(const pf::json::Value& value, double fallback) {
    return value.is_number() ? value.get<double>() : fallback;
}

std::string textOf(const pf::json::Value& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_string()) return "";
    return found->get<std::string>();
}

// The pointer leads into the record and is valid only while that record lives unchanged; null
// means absent or not an array.
const pf::json::Value* arrayOf(const pf::json::Value& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_array()) return nullptr;
    return &*found;
}

}  // namespace

// The first character is skipped without being looked at. "#0a3" gives 0, then 10, then 10 * 16 +
// 3 = 163; "#1g" stops at the g and gives 1.
uint32_t readTournamentColor(const pf::json::Value& value) {
    if (!value.is_string()) return 0;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() < 2) return 0;
    uint32_t color = 0;
    // At most the eight digits a 32-bit colour holds; anything that is not a digit ends the read
    // and, as the very first character, leaves 0.
    for (std::size_t i = 1; i < text.size() && i <= 8; ++i) {
        const char c = text[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            break;
        }
        color = color * 16 + digit;
    }
    return color;
}

std::shared_ptr<TournamentResult> TournamentResult::fromJson(const pf::json::Value& record) {
    auto result = std::make_shared<TournamentResult>();
    if (!record.is_object()) return result;
    result->id = textOf(record, "id");
    result->track = textOf(record, "track");
    result->name = textOf(record, "name");
    if (const auto color = record.find("color"); color != record.end()) {
        result->color = readTournamentColor(*color);
    }
    result->endTime = numberOf(record, "endTime");
    result->timestamp = numberOf(record, "timestamp");
    if (const auto finished = record.find("finished"); finished != record.end() && finished->is_boolean()) {
        result->isFinished = finished->get<bool>();
    }
    result->cooldown = numberOf(record, "cooldown");
    result->pricePool = numberOf(record, "pricePool");
    if (const pf::json::Value* weights = arrayOf(record, "priceDistribution")) {
        for (const pf::json::Value& weight : *weights) {
            // A weight that is not a number is stored as 0 instead of being dropped, so the later
            // weights keep their index and with it their place.
            result->priceDistribution.push_back(numberOr(weight, 0));
            result->priceDistributionSum += result->priceDistribution.back();
        }
    }
    result->betWinRatio = numberOf(record, "betWinRatio");
    // Limits are taken only as exactly two numbers; otherwise betLimits stays empty and fitsBet()
    // refuses every amount.
    if (const pf::json::Value* limits = arrayOf(record, "betLimits");
        limits && limits->size() == 2 && (*limits)[0].is_number() && (*limits)[1].is_number()) {
        result->betLimits.emplace((*limits)[0].get<double>(), (*limits)[1].get<double>());
    }
    result->scoreFormula = textOf(record, "scoreFormula");
    if (const pf::json::Value* list = arrayOf(record, "list")) {
        for (const pf::json::Value& entry : *list) {
            // Place is index + 1, so skipping an entry moves the ones after it up by one.
            if (!entry.is_object()) continue;
            // A missing score becomes NaN, not 0, and so stays distinct from a real score of 0.
            result->list.push_back({.playerId = textOf(entry, "playerId"),
                                    .score = numberOr(entry.value("score", pf::json::Value()),
                                                      std::numeric_limits<double>::quiet_NaN())});
        }
    }
    if (const pf::json::Value* winners = arrayOf(record, "winners")) {
        for (const pf::json::Value& entry : *winners) {
            if (!entry.is_object()) continue;
            result->winners.push_back(
                {.playerId = textOf(entry, "playerId"), .price = numberOf(entry, "price")});
        }
    }
    return result;
}

bool TournamentResult::isWinner(const std::string& playerId) const {
    for (const Winner& winner : winners) {
        if (winner.playerId == playerId) return true;
    }
    return false;
}

bool TournamentResult::fitsBet(double amount) const {
    return betLimits && betLimits->first <= amount && amount <= betLimits->second;
}

double TournamentResult::expectedPrice(double place) const {
    // Written as !(place >= 1) so that NaN is refused too. Fractions such as 2.5 also give 0, and
    // the cast to an index below relies on these checks.
    if (!(place >= 1) || place > static_cast<double>(priceDistribution.size()) ||
        place != std::floor(place)) {
        return 0;
    }
    // With a pool of 1000 and weights 3, 2 and 1, place 2 gives 1000 * 2 / 6 = 333.3, rounded up
    // to 334. Since each place is rounded up, the prizes can add up to slightly more than the
    // pool: 500 + 334 + 167 = 1001.
    return std::ceil(pricePool * priceDistribution[static_cast<std::size_t>(place) - 1] /
                     priceDistributionSum);
}

}  // namespace velloran
