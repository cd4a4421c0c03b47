// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/history/postgres/PgServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tarvik::testing {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kUser = "tarvik";
constexpr auto kStartWait = 60s;
constexpr auto kStopWait = 30s;

// The newest installed server's programs: "/usr/lib/postgresql/15/bin".
std::optional<fs::path> ServerPrograms() {
  std::error_code error;
  std::optional<fs::path> best;
  int bestVersion = 0;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
    const fs::path bin = entry.path() / "bin";
    const int version = std::atoi(entry.path().filename().c_str());
    if (version > bestVersion && fs::exists(bin / "initdb") && fs::exists(bin / "postgres")) {
      best = bin;
      bestVersion = version;
    }
  }
  return best;
}

struct TAccount {
  uid_t Uid = 0;
  gid_t Gid = 0;
  bool Switch = false;  // run as this account instead of root
};

// Starts `program` with `args`, its output into `log`, as `account`. The
// child dies with the tests: a crashed test run leaves no server behind.
pid_t Spawn(const fs::path& program, const std::vector<std::string>& args, const fs::path& log,
            const TAccount& account) {
  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd >= 0) {
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
  }
  if (account.Switch && (setgroups(0, nullptr) != 0 || setgid(account.Gid) != 0 || setuid(account.Uid) != 0))
    _exit(126);
  // After the change of user, which clears it.
  prctl(PR_SET_PDEATHSIG, SIGQUIT);
  if (getppid() != parent) _exit(125);
  setenv("LC_ALL", "C", 1);
  execv(argv[0], argv.data());
  _exit(127);
}

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) close(fd);
  return port;
}

std::string Tail(const fs::path& log) {
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  constexpr std::size_t kTail = 1500;
  return all.size() > kTail ? all.substr(all.size() - kTail) : all;
}

}  // namespace

TPgServer::~TPgServer() { Stop(); }

std::optional<std::string> TPgServer::Start() {
  const auto programs = ServerPrograms();
  if (!programs) return "no PostgreSQL server programs (initdb, postgres) under /usr/lib/postgresql";
  TAccount account;
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return "running as root and there is no user \"nobody\" to run the server as";
    account = {nobody->pw_uid, nobody->pw_gid, true};
  }
  std::error_code noTemp;
  fs::path temp = fs::temp_directory_path(noTemp);
  if (noTemp) temp = "/tmp";
  std::string folder = (temp / "tarvik-pg-XXXXXX").string();
  if (!mkdtemp(folder.data())) return "no temporary folder: " + folder;
  m_folder = folder;
  if (account.Switch && chown(folder.c_str(), account.Uid, account.Gid) != 0)
    return "the temporary folder cannot be given to the server's user";
  const fs::path data = fs::path(folder) / "data";
  const fs::path log = fs::path(folder) / "server.log";

  const pid_t initdb = Spawn(
      *programs / "initdb",
      {"-D", data.string(), "-U", kUser, "-A", "trust", "-E", "UTF8", "--no-locale", "--no-sync", "--no-instructions"},
      log, account);
  int status = 0;
  if (initdb < 0 || waitpid(initdb, &status, 0) != initdb || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "initdb failed:\n" + Tail(log);

  m_port = FreePort();
  if (m_port == 0) return "no free loopback port";
  m_server = Spawn(*programs / "postgres",
                   {"-D", data.string(), "-p", std::to_string(m_port), "-c", "listen_addresses=127.0.0.1", "-c",
                    "unix_socket_directories=" + folder, "-c", "fsync=off", "-c", "max_connections=30"},
                   log, account);
  if (m_server < 0) return "the server could not be started";
  const std::string ping =
      "host=127.0.0.1 port=" + std::to_string(m_port) + " user=" + kUser + " dbname=postgres connect_timeout=2";
  for (const auto deadline = std::chrono::steady_clock::now() + kStartWait;
       std::chrono::steady_clock::now() < deadline;) {
    if (PQping(ping.c_str()) == PQPING_OK) return std::nullopt;
    if (waitpid(m_server, &status, WNOHANG) == m_server) {
      m_server = -1;
      return "the server stopped at once:\n" + Tail(log);
    }
    std::this_thread::sleep_for(50ms);
  }
  return "the server did not answer within a minute:\n" + Tail(log);
}

void TPgServer::Stop() {
  if (m_server > 0) {
    kill(m_server, SIGINT);  // fast shutdown: sessions ended, no waiting for clients
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kStopWait;
    while (waitpid(m_server, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(m_server, SIGKILL);
        waitpid(m_server, &status, 0);
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
    m_server = -1;
  }
  if (!m_folder.empty()) {
    std::error_code error;
    fs::remove_all(m_folder, error);
    m_folder.clear();
  }
}

std::string TPgServer::NewDatabase() {
  const std::string name = "history" + std::to_string(++m_databases);
  const std::string server = "postgresql://" + std::string(kUser) + "@127.0.0.1:" + std::to_string(m_port) + "/";
  Query(server + "postgres", "CREATE DATABASE " + name);
  return server + name;
}

std::string TPgServer::Query(const std::string& address, const std::string& sql) {
  const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(address.c_str()), &PQfinish);
  if (PQstatus(conn.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
  const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.c_str()), &PQclear);
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw std::runtime_error(sql + ": " + PQresultErrorMessage(result.get()));
  return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

TPgServer& PgServer() {
  static TPgServer server;
  return server;
}

}  // namespace tarvik::testing
