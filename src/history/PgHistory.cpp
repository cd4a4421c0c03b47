// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/PgHistory.h"

namespace tarvik {

bool IsPostgresAddress(std::string_view database) {
  return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::unique_ptr<THistoryStore> OpenPgHistory(const std::string& address) {
  throw THistoryError("A history on a PostgreSQL server (" + address + ") is not supported yet");
}

}  // namespace tarvik
