// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/PgHistory.h"
#include "history/SqliteHistory.h"

namespace tarvik {

THistoryOpened OpenHistory(const std::string& database) {
  if (IsPostgresAddress(database)) return {OpenPgHistory(database), {}};
  return OpenSqliteHistory(database);
}

}  // namespace tarvik
