#pragma once

namespace velloran::bench {

// The number of heap allocations made through operator new so far in this process. A benchmark
// that reports allocations links bench/support/AllocationCounter.cpp, which replaces the global
// operators with counting ones; take the count before and after the work and subtract.
long allocationCount();

}  // namespace velloran::bench
