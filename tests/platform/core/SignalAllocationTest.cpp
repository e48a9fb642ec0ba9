// A dispatch makes no heap allocation, one-shot listeners included. This file replaces the global
// operator new of the test executable with one that counts, while a test asks it to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/core/Signal.h"

// The replacement operators pair malloc with free; the compiler cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace pf::core {
namespace {

// Heap allocations made by fn.
template <class F>
long allocationsOf(F&& fn) {
    allocations = 0;
    counting = true;
    fn();
    counting = false;
    return allocations;
}

TEST(SignalAllocation, DispatchAllocatesNothingWithOneShotKeyedAndRemovedListeners) {
    Signal<int> signal;
    long sum = 0;
    int owner = 0;
    Connection removedDuring;
    for (int i = 0; i < 100; ++i) {
        signal.add([&sum, i](int v) { sum += v + i; });
        signal.addOnce([&sum](int v) { sum -= v; });
        signal.addOnce([&sum](int v) { sum += 2 * v; }, ListenerKey(&owner, "once" + std::to_string(i)));
    }
    signal.add([&removedDuring](int) { removedDuring.disconnect(); });
    removedDuring = signal.add([&sum](int) { sum += 1000; });
    ASSERT_EQ(signal.numListeners(), 302u);

    EXPECT_EQ(allocationsOf([&] { signal.dispatch(1); }), 0);
    EXPECT_EQ(signal.numListeners(), 101u);
    EXPECT_EQ(allocationsOf([&] { signal.dispatch(1); }), 0);
    EXPECT_EQ(sum, 100 + 2 * (4950 + 100));
}

}  // namespace
}  // namespace pf::core
