// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the tests' own PostgreSQL server once for all tests. Where it cannot
// start, the tests say why and count as skipped (exit code 77), never as passed.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/history/postgres/PgServer.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  auto& server = tarvik::testing::PgServer();
  if (const auto why = server.Start()) {
    std::printf("PostgreSQL tests skipped: %s\n", why->c_str());
    server.Stop();
    return 77;
  }
  const int result = RUN_ALL_TESTS();
  server.Stop();
  return result;
}
