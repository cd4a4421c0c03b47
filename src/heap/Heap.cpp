// SPDX-License-Identifier: GPL-3.0-or-later
#include "heap/Heap.h"

#ifdef TARVIK_MIMALLOC
#include <mimalloc.h>
#endif

namespace heap {

#ifdef TARVIK_MIMALLOC

void UseLargePages() { mi_option_enable(mi_option_large_os_pages); }

std::string AllocatorName() {
  const int version = mi_version();  // e.g. 209 for 2.0.9
  // The hundreds, tens and ones digits give the three parts.
  return "mimalloc " + std::to_string(version / 100) + "." + std::to_string(version / 10 % 10) + "." +
         std::to_string(version % 10);
}

// Reads the allocator's option, not whether the kernel granted such pages.
bool LargePages() { return mi_option_is_enabled(mi_option_large_os_pages); }

#else

void UseLargePages() {}

std::string AllocatorName() { return "system malloc"; }

// UseLargePages does nothing here, so no request is ever made.
bool LargePages() { return false; }

#endif

}  // namespace heap
