// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' own PostgreSQL server and the main that runs the tests against
// it. The tests run in a child: however they end, a crash too, main stops the
// server and removes its folder. Where it cannot start, the tests say why and
// count as skipped (exit code 77), never as passed.
#include "tests/history/postgres/PgServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tarvik::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
constexpr const char* kUser = "tarvik";

struct TServer {
  std::string Folder;
  pid_t Pid = -1;
  int Port = 0;
  int Databases = 0;
};

TServer& Server() {
  static TServer server;
  return server;
}

// The newest installed server's programs: "/usr/lib/postgresql/15/bin".
fs::path ServerPrograms() {
  fs::path best;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error))
    if (fs::exists(entry.path() / "bin/initdb") && fs::exists(entry.path() / "bin/postgres") &&
        std::atoi(entry.path().filename().c_str()) > std::atoi(best.parent_path().filename().c_str()))
      best = entry.path() / "bin";
  return best;
}

// Starts `args` with its output into `log`, as `user` unless null. The child
// dies with this process: a crashed test run leaves no server behind.
pid_t Spawn(std::vector<std::string> args, const std::string& log, const passwd* user) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(124);
  if (user && (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)) _exit(126);
  prctl(PR_SET_PDEATHSIG, SIGQUIT);  // after the change of user, which clears it
  if (getppid() != parent) _exit(125);
  setenv("LC_ALL", "C", 1);
  execv(argv[0], argv.data());
  _exit(127);
}

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
  socklen_t length = sizeof address;
  const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  if (fd >= 0) close(fd);
  return bound ? ntohs(address.sin_port) : 0;
}

std::string Tail(const std::string& log) {
  std::ostringstream text;
  text << std::ifstream(log).rdbuf();
  const std::string all = text.str();
  return all.substr(all.size() - std::min<std::size_t>(all.size(), 1500));
}

// Starts the server; nothing when it runs, else why it cannot.
std::optional<std::string> Start(TServer& server) {
  const fs::path bin = ServerPrograms();
  if (bin.empty()) return "no PostgreSQL server programs (initdb, postgres) under /usr/lib/postgresql";
  const passwd* user = geteuid() == 0 ? getpwnam("nobody") : nullptr;
  if (geteuid() == 0 && user == nullptr) return "running as root and there is no user \"nobody\" to run the server as";
  std::error_code noTemp;
  const fs::path temp = fs::temp_directory_path(noTemp);
  std::string folder = ((noTemp ? fs::path("/tmp") : temp) / "tarvik-pg-XXXXXX").string();
  if (!mkdtemp(folder.data())) return "no temporary folder: " + folder;
  server.Folder = folder;
  if (user && chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0)
    return "the temporary folder cannot be given to the server's user";
  const std::string data = folder + "/data", log = folder + "/server.log";
  const pid_t initdb = Spawn({bin / "initdb", "-D", data, "-U", kUser, "-A", "trust", "-E", "UTF8", "--no-locale",
                              "--no-sync", "--no-instructions"},
                             log, user);
  int status = 0;
  if (initdb < 0 || waitpid(initdb, &status, 0) != initdb || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "initdb failed:\n" + Tail(log);
  server.Port = FreePort();
  if (server.Port == 0) return "no free loopback port";
  server.Pid =
      Spawn({bin / "postgres", "-D", data, "-p", std::to_string(server.Port), "-c", "listen_addresses=127.0.0.1", "-c",
             "unix_socket_directories=" + folder, "-c", "fsync=off", "-c", "max_connections=30"},
            log, user);
  if (server.Pid < 0) return "the server could not be started";
  const std::string ping =
      "host=127.0.0.1 port=" + std::to_string(server.Port) + " user=" + kUser + " dbname=postgres connect_timeout=2";
  for (const auto deadline = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < deadline;) {
    if (PQping(ping.c_str()) == PQPING_OK) return std::nullopt;
    if (waitpid(server.Pid, &status, WNOHANG) == server.Pid) {
      server.Pid = -1;
      return "the server stopped at once:\n" + Tail(log);
    }
    std::this_thread::sleep_for(50ms);
  }
  return "the server did not answer within a minute:\n" + Tail(log);
}

// Stops the server and removes its folder.
void Stop(TServer& server) {
  if (server.Pid > 0) {
    kill(server.Pid, SIGQUIT);  // immediate shutdown: the cluster is thrown away
    for (int waited = 0; waitpid(server.Pid, nullptr, WNOHANG) == 0; ++waited) {
      if (waited == 3000) kill(server.Pid, SIGKILL);  // after half a minute
      std::this_thread::sleep_for(10ms);
    }
  }
  std::error_code error;
  if (!server.Folder.empty()) fs::remove_all(server.Folder, error);
}

}  // namespace

int PgPort() { return Server().Port; }

std::string NewPgDatabase() {
  const std::string name = "history" + std::to_string(++Server().Databases);
  const std::string address = "postgresql://" + std::string(kUser) + "@127.0.0.1:" + std::to_string(PgPort()) + "/";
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
  using namespace tarvik::testing;
  ::testing::InitGoogleTest(&argc, argv);
  if (const auto why = Start(Server())) {
    std::printf("PostgreSQL tests skipped: %s\n", why->c_str());
    Stop(Server());
    return 77;
  }
  std::fflush(nullptr);
  const pid_t tests = fork();
  if (tests == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int result = RUN_ALL_TESTS();
    std::fflush(nullptr);
    _exit(result);  // the server is the parent's to stop
  }
  // An interrupt ends the tests; this process outlives them to clean up.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_IGN);
  int status = W_EXITCODE(1, 0);  // failed, when the child could not be made
  if (tests > 0) waitpid(tests, &status, 0);
  Stop(Server());
  if (WIFSIGNALED(status)) std::printf("the tests were ended by signal %d\n", WTERMSIG(status));
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
