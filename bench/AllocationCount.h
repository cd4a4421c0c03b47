// SPDX-License-Identifier: GPL-3.0-or-later
// Heap allocations through operator new, counted by the benchmark program that
// links AllocationCount.cpp (which replaces the global operator new).
#pragma once

#include <cstdint>

namespace tarvik::bench {

// Calls of operator new (every form) since the program started.
std::uint64_t AllocationCount();

}  // namespace tarvik::bench
