// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/SqliteHistory.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

#include "text/Text.h"

namespace tarvik {

namespace {

constexpr int kBusyTimeoutMs = 5000;

// A packet's name: most are their line's source, which is then not stored twice.
constexpr std::string_view kNameOfRow = "coalesce(name, CAST(substr(line, 1, instr(line, '>') - 1) AS TEXT))";

// `sql` with each "$name" read as the packet's name.
std::string WithName(std::string_view sql) {
  std::string out;
  for (std::size_t at = 0; at < sql.size();) {
    const std::size_t mark = sql.find("$name", at);
    out += sql.substr(at, mark - at);
    if (mark == std::string_view::npos) break;
    out += kNameOfRow;
    at = mark + 5;
  }
  return out;
}

// The schema, one step per version: step n brings version n to n + 1.
constexpr std::array<const char*, kHistorySchemaVersion> kMigrations = {
    // Version 1: the packets, ordered by receive time in their key. The line
    // comes last, so that a reader of the other columns need not step over it.
    "CREATE TABLE packets("
    " id INTEGER PRIMARY KEY,"  // receive time << 20, then the order heard within the second
    " flags INTEGER NOT NULL,"  // 1: through the Internet; 2: heard directly by the own station
    " name TEXT,"               // an object's or item's name, or a sender's not as its line spells it
                                // ('' for no APRS packet); NULL: the line's source, up to its '>'

    " lat INTEGER, lon INTEGER,"  // microdegrees; NULL without a position
    " receiver TEXT NOT NULL,"    // who heard the sender directly; '' when unknown
    " line BLOB NOT NULL)",       // the TNC2 line as heard
    // Version 2: the own station's messages, kept to be shown again after a
    // restart. Texts as bytes, as heard or written.
    "CREATE TABLE messages("
    " own BLOB NOT NULL,"      // the own call they were heard for or sent from
    " id INTEGER NOT NULL,"    // the conversations' own number of the message
    " time INTEGER NOT NULL,"  // heard or written, seconds since 1970
    " peer BLOB NOT NULL,"     // the other station
    " outgoing INTEGER NOT NULL,"
    " number BLOB NOT NULL,"    // the message number, '' for none
    " state INTEGER NOT NULL,"  // as the conversations number their states
    " sends INTEGER NOT NULL,"  // how often sent so far
    " next_send INTEGER NOT NULL,"
    " unread INTEGER NOT NULL,"
    " text BLOB NOT NULL,"
    " PRIMARY KEY(own, id)) WITHOUT ROWID",
};

// A file that is no history this program can use: damaged, or of a newer schema.
class TUnusableFile : public THistoryError {
 public:
  TUnusableFile(const std::string& message, std::string reason) : THistoryError(message), Reason(std::move(reason)) {}
  std::string Reason;  // a word for the name the file is moved to
};

bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Stamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Bytes as a blob, an empty one too (a null pointer would bind NULL).
void BindBytes(sqlite3_stmt* statement, int column, std::string_view bytes) {
  sqlite3_bind_blob(statement, column, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()),
                    SQLITE_STATIC);
}

std::string Text(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
  return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

}  // namespace

void TSqliteHistory::TClose::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
void TSqliteHistory::TFinalize::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

TSqliteHistory::TSqliteHistory(const std::string& path) : m_path(path) {
  // A new file is the user's alone; SQLite gives its journal the same mode.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    const int error = errno;
    // A file that may be read but not written is still a history, not ours to write.
    if (error == EACCES || error == EROFS)
      throw THistoryError("The history " + path + " cannot be written: " + std::strerror(error));
    throw THistoryError("The history " + path + " cannot be opened: " + std::strerror(error));
  }
  ::close(fd);
  sqlite3* db = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  m_db.reset(db);
  if (opened != SQLITE_OK) Fail("cannot be opened");
  if (sqlite3_db_readonly(db, "main") == 1) throw THistoryError("The history " + path + " cannot be written");
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);
  // Incremental vacuum only takes effect in a file with no tables yet: it lets
  // the size cap give pages back to the disk.
  Exec("PRAGMA auto_vacuum=INCREMENTAL");
  Exec("PRAGMA journal_mode=WAL");
  // With the write-ahead journal a crash of the program loses no committed
  // batch; only a crash of the machine may lose the last ones.
  Exec("PRAGMA synchronous=NORMAL");
  Migrate();
  m_insert = Prepare("INSERT INTO packets(id, flags, name, lat, lon, receiver, line) VALUES(?,?,?,?,?,?,?)");
  m_lastOfSecond = Prepare("SELECT max(id) FROM packets WHERE id >= ? AND id < ?");
  m_lastKey = QueryNumber("SELECT coalesce(max(id), 0) FROM packets");
}

TSqliteHistory::~TSqliteHistory() {
  // Statements go before the connection they belong to.
  m_insert.reset();
  m_lastOfSecond.reset();
}

void TSqliteHistory::Fail(std::string_view what) const {
  const int code = sqlite3_extended_errcode(m_db.get());
  std::string message = "The history " + m_path + " " + std::string(what) + ": " + sqlite3_errmsg(m_db.get());
  if (IsDamage(code)) throw TUnusableFile(message, "damaged");
  throw THistoryError(message);
}

TSqliteHistory::TStatement TSqliteHistory::Prepare(const char* sql) const {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
    Fail("cannot be read");
  return TStatement(statement);
}

void TSqliteHistory::Exec(const char* sql) const {
  if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("cannot be used");
}

std::int64_t TSqliteHistory::QueryNumber(const char* sql) const {
  const TStatement statement = Prepare(sql);
  const int step = sqlite3_step(statement.get());
  if (step != SQLITE_ROW && step != SQLITE_DONE) Fail("cannot be read");
  return step == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0) : 0;
}

void TSqliteHistory::Migrate() {
  const std::int64_t version = QueryNumber("PRAGMA user_version");
  if (version > kHistorySchemaVersion)
    throw TUnusableFile("The history " + m_path + " was written by a newer version of the program (schema " +
                            std::to_string(version) + ")",
                        "newer");
  if (version == 0 && QueryNumber("SELECT count(*) FROM sqlite_schema") != 0)
    throw TUnusableFile("The history " + m_path + " holds tables of another program", "foreign");
  for (auto step = static_cast<std::size_t>(version); step < kMigrations.size(); ++step) {
    Exec("BEGIN IMMEDIATE");
    if (sqlite3_exec(m_db.get(), kMigrations[step], nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      Fail("cannot be brought up to date");
    }
    const std::string setVersion = "PRAGMA user_version=" + std::to_string(step + 1);
    Exec(setVersion.c_str());
    Exec("COMMIT");
  }
}

std::int64_t TSqliteHistory::NextKey(std::int64_t time) {
  const std::int64_t first = KeyOfTime(time);
  if (m_lastKey < first) return m_lastKey = first;
  if (m_lastKey < first + kKeysPerSecond) return ++m_lastKey;
  // A second before the newest: after what that second already holds.
  sqlite3_stmt* statement = m_lastOfSecond.get();
  sqlite3_bind_int64(statement, 1, first);
  sqlite3_bind_int64(statement, 2, first + kKeysPerSecond);
  std::int64_t key = first;
  if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
    key = sqlite3_column_int64(statement, 0) + 1;
  sqlite3_reset(statement);
  return key;
}

void TSqliteHistory::Write(std::span<const THistoryRecord> records) {
  if (records.empty()) return;
  const std::int64_t lastKey = m_lastKey;
  Exec("BEGIN IMMEDIATE");
  sqlite3_stmt* insert = m_insert.get();
  for (const THistoryRecord& record : records) {
    const std::int64_t key = NextKey(record.Time);
    if (key >= KeyOfTime(record.Time) + kKeysPerSecond) continue;  // a million in one second: no room
    sqlite3_bind_int64(insert, 1, key);
    sqlite3_bind_int(insert, 2, FlagsOf(record));
    const std::string_view line = record.Line;
    if (line.find('>') != std::string_view::npos && record.Name == line.substr(0, line.find('>')))
      sqlite3_bind_null(insert, 3);
    else
      sqlite3_bind_text(insert, 3, record.Name.data(), static_cast<int>(record.Name.size()), SQLITE_STATIC);
    if (record.HasPosition) {
      sqlite3_bind_int64(insert, 4, std::llround(record.Latitude * kMicrodegrees));
      sqlite3_bind_int64(insert, 5, std::llround(record.Longitude * kMicrodegrees));
    } else {
      sqlite3_bind_null(insert, 4);
      sqlite3_bind_null(insert, 5);
    }
    sqlite3_bind_text(insert, 6, record.Receiver.data(), static_cast<int>(record.Receiver.size()), SQLITE_STATIC);
    sqlite3_bind_blob(insert, 7, record.Line.data(), static_cast<int>(record.Line.size()), SQLITE_STATIC);
    const int step = sqlite3_step(insert);
    sqlite3_reset(insert);
    if (step != SQLITE_DONE) {
      const std::string message = std::string("cannot be written: ") + sqlite3_errmsg(m_db.get());
      const int code = sqlite3_extended_errcode(m_db.get());
      sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      m_lastKey = lastKey;
      if (IsDamage(code)) throw TUnusableFile("The history " + m_path + " " + message, "damaged");
      throw THistoryError("The history " + m_path + " " + message);
    }
  }
  if (sqlite3_exec(m_db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    m_lastKey = lastKey;
    Fail("cannot be written");
  }
}

void TSqliteHistory::Read(const THistoryQuery& query, const std::function<bool(const THistoryRecord&)>& visit) {
  const TStatement statement =
      Prepare(WithName(query.Station.empty() ? "SELECT id, flags, $name, lat, lon, receiver, line FROM packets"
                                               " WHERE id >= ?1 AND id < ?2 ORDER BY id"
                                             : "SELECT id, flags, $name, lat, lon, receiver, line FROM packets"
                                               " WHERE id >= ?1 AND id < ?2 AND upper($name) = ?3 ORDER BY id")
                  .c_str());
  sqlite3_stmt* select = statement.get();
  sqlite3_bind_int64(select, 1, KeyOfTime(query.From));
  sqlite3_bind_int64(select, 2, KeyOfTime(query.Until));
  const std::string station = text::Upper(query.Station);
  if (!station.empty()) sqlite3_bind_text(select, 3, station.data(), static_cast<int>(station.size()), SQLITE_STATIC);
  THistoryRecord record;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(select)) == SQLITE_ROW) {
    record.Time = TimeOfKey(sqlite3_column_int64(select, 0));
    SetFlags(record, sqlite3_column_int(select, 1));
    record.Name = Text(select, 2);
    record.HasPosition = sqlite3_column_type(select, 3) != SQLITE_NULL;
    record.Latitude = record.HasPosition ? static_cast<double>(sqlite3_column_int64(select, 3)) / kMicrodegrees : 0;
    record.Longitude = record.HasPosition ? static_cast<double>(sqlite3_column_int64(select, 4)) / kMicrodegrees : 0;
    record.Receiver = Text(select, 5);
    record.Line = Text(select, 6);
    if (!visit(record)) return;
  }
  if (step != SQLITE_DONE) Fail("cannot be read");
}

std::int64_t TSqliteHistory::UsedBytes() const {
  return (QueryNumber("PRAGMA page_count") - QueryNumber("PRAGMA freelist_count")) * QueryNumber("PRAGMA page_size");
}

THistoryStats TSqliteHistory::Stats() {
  THistoryStats stats;
  const TStatement statement = Prepare(WithName("SELECT count(*), count(DISTINCT nullif(upper($name), '')),"
                                                " count(DISTINCT (id >> 20) / 86400), coalesce(sum(length(line)), 0),"
                                                " coalesce(min(id), 0) >> 20, coalesce(max(id), 0) >> 20 FROM packets")
                                           .c_str());
  if (sqlite3_step(statement.get()) != SQLITE_ROW) Fail("cannot be read");
  stats.Packets = sqlite3_column_int64(statement.get(), 0);
  stats.Stations = sqlite3_column_int64(statement.get(), 1);
  stats.Days = sqlite3_column_int64(statement.get(), 2);
  stats.LineBytes = sqlite3_column_int64(statement.get(), 3);
  stats.First = sqlite3_column_int64(statement.get(), 4);
  stats.Last = sqlite3_column_int64(statement.get(), 5);
  stats.Bytes = UsedBytes();
  return stats;
}

std::int64_t TSqliteHistory::PruneBefore(std::int64_t time) {
  const TStatement statement = Prepare("DELETE FROM packets WHERE id < ?");
  sqlite3_bind_int64(statement.get(), 1, KeyOfTime(time));
  if (sqlite3_step(statement.get()) != SQLITE_DONE) Fail("cannot be pruned");
  const std::int64_t deleted = sqlite3_changes64(m_db.get());
  const TStatement messages = Prepare("DELETE FROM messages WHERE time < ?");
  sqlite3_bind_int64(messages.get(), 1, time);
  if (sqlite3_step(messages.get()) != SQLITE_DONE) Fail("cannot be pruned");
  if (deleted + sqlite3_changes64(m_db.get()) > 0) Exec("PRAGMA incremental_vacuum");
  return deleted;
}

std::int64_t TSqliteHistory::PruneToSize(std::int64_t bytes) {
  std::int64_t deleted = 0;
  // Each round drops the share of the oldest packets by which the store is
  // too big, and a little more, so that a few rounds reach the cap.
  for (std::int64_t used = UsedBytes(); used > bytes;) {
    const std::int64_t packets = QueryNumber("SELECT count(*) FROM packets");
    if (packets == 0) break;
    const double share = static_cast<double>(used - bytes) / static_cast<double>(used);
    const auto drop =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(share * 1.05 * static_cast<double>(packets))));
    const TStatement statement =
        Prepare("DELETE FROM packets WHERE id < (SELECT id FROM packets ORDER BY id LIMIT 1 OFFSET ?)");
    sqlite3_bind_int64(statement.get(), 1, std::min(drop, packets - 1));
    if (sqlite3_step(statement.get()) != SQLITE_DONE) Fail("cannot be pruned");
    const std::int64_t went = sqlite3_changes64(m_db.get());
    if (went == 0) {
      // Only the newest packet is left over the cap: it goes too.
      Exec("DELETE FROM packets");
      deleted += packets;
      break;
    }
    deleted += went;
    Exec("PRAGMA incremental_vacuum");
    used = UsedBytes();
  }
  if (deleted > 0) Exec("PRAGMA incremental_vacuum");
  return deleted;
}

void TSqliteHistory::WriteMessages(std::span<const THistoryMessage> messages) {
  if (messages.empty()) return;
  const TStatement statement = Prepare(
      "INSERT OR REPLACE INTO messages(own, id, time, peer, outgoing, number, state, sends, next_send, unread,"
      " text) VALUES(?,?,?,?,?,?,?,?,?,?,?)");
  sqlite3_stmt* insert = statement.get();
  const auto bindBytes = [insert](int column, std::string_view bytes) { BindBytes(insert, column, bytes); };
  Exec("BEGIN IMMEDIATE");
  for (const THistoryMessage& message : messages) {
    bindBytes(1, message.Own);
    sqlite3_bind_int64(insert, 2, message.Id);
    sqlite3_bind_int64(insert, 3, message.Time);
    bindBytes(4, message.Peer);
    sqlite3_bind_int(insert, 5, message.Outgoing ? 1 : 0);
    bindBytes(6, message.Number);
    sqlite3_bind_int(insert, 7, message.State);
    sqlite3_bind_int(insert, 8, message.Sends);
    sqlite3_bind_int64(insert, 9, message.NextSend);
    sqlite3_bind_int(insert, 10, message.Unread ? 1 : 0);
    bindBytes(11, message.Text);
    const int step = sqlite3_step(insert);
    sqlite3_reset(insert);
    if (step != SQLITE_DONE) {
      const std::string error = std::string("cannot be written: ") + sqlite3_errmsg(m_db.get());
      const int code = sqlite3_extended_errcode(m_db.get());
      sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      if (IsDamage(code)) throw TUnusableFile("The history " + m_path + " " + error, "damaged");
      throw THistoryError("The history " + m_path + " " + error);
    }
  }
  if (sqlite3_exec(m_db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    Fail("cannot be written");
  }
}

std::vector<THistoryMessage> TSqliteHistory::ReadMessages(std::string_view own, std::size_t limit) {
  const TStatement statement = Prepare(
      "SELECT id, time, peer, outgoing, number, state, sends, next_send, unread, text FROM"
      " (SELECT * FROM messages WHERE own = ?1 ORDER BY id DESC LIMIT ?2) ORDER BY id");
  sqlite3_stmt* select = statement.get();
  BindBytes(select, 1, own);
  constexpr auto kMost = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
  sqlite3_bind_int64(select, 2, static_cast<std::int64_t>(std::min(limit, kMost)));
  std::vector<THistoryMessage> messages;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(select)) == SQLITE_ROW) {
    THistoryMessage& message = messages.emplace_back();
    message.Own = own;
    message.Id = sqlite3_column_int64(select, 0);
    message.Time = sqlite3_column_int64(select, 1);
    message.Peer = Text(select, 2);
    message.Outgoing = sqlite3_column_int64(select, 3) != 0;
    message.Number = Text(select, 4);
    message.State = sqlite3_column_int(select, 5);
    message.Sends = sqlite3_column_int(select, 6);
    message.NextSend = sqlite3_column_int64(select, 7);
    message.Unread = sqlite3_column_int64(select, 8) != 0;
    message.Text = Text(select, 9);
  }
  if (step != SQLITE_DONE) Fail("cannot be read");
  return messages;
}

std::string TSqliteHistory::IntegrityCheck() {
  const TStatement statement = Prepare("PRAGMA integrity_check");
  std::string answer;
  while (sqlite3_step(statement.get()) == SQLITE_ROW) {
    if (!answer.empty()) answer += '\n';
    answer += Text(statement.get(), 0);
  }
  return answer;
}

THistoryOpened OpenSqliteHistory(const std::string& path) {
  try {
    return {std::make_unique<TSqliteHistory>(path), {}};
  } catch (const TUnusableFile& unusable) {
    const std::string aside = path + "." + unusable.Reason + "-" + Stamp();
    if (std::rename(path.c_str(), aside.c_str()) != 0)
      throw THistoryError(std::string(unusable.what()) + "; it could not be moved aside: " + std::strerror(errno));
    // The journal belongs to the file moved aside; a new history starts without them.
    for (const char* suffix : {"-wal", "-shm"}) {
      const std::string journal = path + suffix;
      if (::access(journal.c_str(), F_OK) == 0) std::rename(journal.c_str(), (aside + suffix).c_str());
    }
    return {std::make_unique<TSqliteHistory>(path),
            std::string(unusable.what()) + ". It was moved to " + aside + " and a new history begun."};
  }
}

}  // namespace tarvik
