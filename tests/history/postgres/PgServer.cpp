// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/history/postgres/PgServer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace tarvik::testing {

int PgPort() {
  const char* port = std::getenv("TARVIK_PG_PORT");
  return port != nullptr ? std::atoi(port) : 0;
}

std::string NewPgDatabase() {
  static int databases = 0;
  const std::string name = "history" + std::to_string(++databases);
  const std::string address = "postgresql://tarvik@127.0.0.1:" + std::to_string(PgPort()) + "/";
  PgQuery(address + "postgres", "CREATE DATABASE " + name);
  return address + name;
}

std::string PgQuery(const std::string& address, const std::string& sql) {
  const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(address.c_str()), &PQfinish);
  if (PQstatus(conn.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
  const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.c_str()), &PQclear);
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw std::runtime_error(sql + ": " + PQresultErrorMessage(result.get()));
  return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

}  // namespace tarvik::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (tarvik::testing::PgPort() <= 0) {
    std::printf("PostgreSQL tests skipped: no server (run them through with-postgres)\n");
    return 77;
  }
  return RUN_ALL_TESTS();
}
