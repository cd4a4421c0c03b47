// SPDX-License-Identifier: GPL-3.0-or-later
// A PostgreSQL server of the tests' own: a new cluster in a temporary folder,
// listening on a free loopback port, run by an unprivileged user (initdb and
// the server refuse root), and gone with its folder when the tests end.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace tarvik::testing {

class TPgServer {
 public:
  TPgServer() = default;
  TPgServer(const TPgServer&) = delete;
  TPgServer& operator=(const TPgServer&) = delete;
  ~TPgServer();

  // Starts the server; nothing when it runs, else why it cannot.
  std::optional<std::string> Start();
  // A new, empty database on the server and its "postgresql://" address.
  std::string NewDatabase();
  // The first value of the answer to `sql` in the database at `address`,
  // "" for none. Throws std::runtime_error.
  static std::string Query(const std::string& address, const std::string& sql);
  // Stops the server and removes its folder.
  void Stop();
  int Port() const { return m_port; }

 private:
  std::string m_folder;
  pid_t m_server = -1;
  int m_port = 0;
  int m_databases = 0;
};

// The server main() started for the tests.
TPgServer& PgServer();

}  // namespace tarvik::testing
