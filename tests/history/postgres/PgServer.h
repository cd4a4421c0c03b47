// SPDX-License-Identifier: GPL-3.0-or-later
// A PostgreSQL server of the tests' own, started by their main: a new cluster
// in a temporary folder, listening on a free loopback port, run by an
// unprivileged user (initdb and the server refuse root), and gone with its
// folder when the tests end, however they end.
#pragma once

#include <string>

namespace tarvik::testing {

int PgPort();
// A new, empty database on the server and its "postgresql://" address.
std::string NewPgDatabase();
// The first value of the answer to `sql` in the database at `address`, "" for
// none. Throws std::runtime_error.
std::string PgQuery(const std::string& address, const std::string& sql);

}  // namespace tarvik::testing
