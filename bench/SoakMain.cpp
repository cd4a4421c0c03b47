// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-soak: the whole program for scripts/soak, started as `tarvik` starts,
// with the soak run's hooks (bench/SoakRun.h). Not installed.
#include "bench/SoakRun.h"
#include "heap/Heap.h"

int main(int argc, char** argv) {
  heap::UseLargePages();
  return tarvik::RunProgram(argc, argv, tarvik::SoakHooks());
}
