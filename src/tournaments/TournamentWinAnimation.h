#pragma once

#include <functional>
#include <memory>

namespace velloran {

class TournamentPrice;

// The full-screen prize animation as the shell starts it. The animation itself comes with the
// tournaments; it sets the balance while it counts and announces it at its end. Until its maker is
// installed there is no animation, and the shell applies the prize without one.
class TournamentWinAnimation {
public:
    using Maker = std::function<void(const std::shared_ptr<TournamentPrice>& price)>;

    // Null removes the maker.
    static void install(Maker maker);
    static bool isAvailable();
    // Starts the animation of that prize; false (and nothing happens) when none is available.
    static bool create(const std::shared_ptr<TournamentPrice>& price);

private:
    inline static Maker maker_;
};

}  // namespace velloran
