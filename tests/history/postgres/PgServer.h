// SPDX-License-Identifier: GPL-3.0-or-later
// The PostgreSQL server the tests run against: started for them by
// with-postgres beside this file, which names its port in TARVIK_PG_PORT.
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
