#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace velloran {

// How a hand-built title presents a win factor f: the win-amount time, the sound operation of its
// SoundPlayer, the delay after which the spin is complete, the border's blink interval, what the
// logo and the top banner play. The bands of a title are tried in their order after the no-win
// band (f = 0), and the first whose condition holds applies.
struct WinBand {
    enum class Test { AtMost, Below, Equal, AtLeast };

    std::string name{};  // "1" to "4", "jackpot", "no win"
    Test test = Test::AtMost;
    double bound = 0;
    double winAmountTime = 0;  // seconds
    std::string sound{};       // the SoundPlayer operation; empty for none
    double doneAfter = 0;      // seconds; for the jackpot, after the dance ends
    double blinkInterval = 0;  // seconds; 0: the border is reset instead
    std::string logoLabel{};   // empty: the logo plays nothing
    std::string logoChild{};   // empty: a plain play(label); else playChild(label, child, times, times)
    int32_t logoTimes = 0;
    std::string bannerLabel{};  // empty: no banner
    int32_t bannerTimes = 0;
    bool jackpot = false;  // the reel dance, with the knack sound first where the title has one

    bool holds(double f) const;

    // The band of f: the no-win band for f <= 0, else the first of `bands` that holds (the last
    // when none does, which complete tables never leave).
    static const WinBand& find(const WinBand& noWin, std::span<const WinBand> bands, double f);
};

}  // namespace velloran
