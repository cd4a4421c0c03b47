// SPDX-License-Identifier: GPL-3.0-or-later
// The history on a PostgreSQL server, shared by the stations of a club: the
// same table and queries as the SQLite file, partitioned by day.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "history/HistoryStore.h"

namespace tarvik {

// Whether `database` names a PostgreSQL server ("postgresql://" or "postgres://").
bool IsPostgresAddress(std::string_view database);

// The address as messages show it: without a password, should it hold one.
std::string PgAddressForMessages(std::string_view address);

// Connects to the server at `address` (the password from ~/.pgpass, as libpq
// reads it) and makes the tables that are missing. Throws THistoryError.
std::unique_ptr<THistoryStore> OpenPgHistory(const std::string& address);

}  // namespace tarvik
