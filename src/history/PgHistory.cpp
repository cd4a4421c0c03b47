// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/PgHistory.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "text/Text.h"

namespace tarvik {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Receive times from the year 0 to the year 9999: their keys and their days'
// key ranges fit a bigint with room to spare.
constexpr std::int64_t kFirstTime = -62167219200;
constexpr std::int64_t kEndTime = 253402300800;
constexpr int kFetchRows = 1000;
// The advisory lock of the schema and the partitions, and the space of the
// per-day locks of the writers: "tarv".
constexpr std::int64_t kLockSpace = 0x74617276;
// A prune waits no longer than this for readers and writers to let go of the
// table; it is tried again at the next prune.
constexpr const char* kPruneLockTimeout = "SET LOCAL lock_timeout = '10s'";
// The check violation of a row for which no partition exists: another
// station pruned the day after this one made it.
constexpr std::string_view kNoPartitionState = "23514";

// PostgreSQL type numbers of the binary parameters.
constexpr Oid kInt8 = 20;
constexpr Oid kInt4 = 23;
constexpr Oid kBytea = 17;
constexpr Oid kInt8Array = 1016;
constexpr Oid kInt4Array = 1007;
constexpr Oid kByteaArray = 1001;

// The schema, one step per version: step n brings version n to n + 1.
constexpr std::array<const char*, kHistorySchemaVersion> kMigrations = {
    // Version 1: the packets, ordered by receive time in their key and split
    // into one partition a UTC day, so that old days go as whole tables. Name
    // and receiver are bytes, as heard: a text column refuses what is not
    // UTF-8, and one such name would lose its whole batch.
    "CREATE TABLE packets("
    " id bigint PRIMARY KEY,"     // receive time << 20, then the order heard within the second
    " flags integer NOT NULL,"    // 1: through the Internet; 2: heard directly by the own station
    " name bytea NOT NULL,"       // the station's, an object's or item's name; '' for no APRS packet
    " lat integer, lon integer,"  // microdegrees; NULL without a position
    " receiver bytea NOT NULL,"   // who heard the sender directly; '' when unknown
    " line bytea NOT NULL)"       // the TNC2 line as heard
    " PARTITION BY RANGE (id)",
    // Version 2: the messages of each station's conversations, kept to be
    // shown again after a restart; the stations of a club each keep their own.
    "CREATE TABLE messages("
    " own bytea NOT NULL,"    // the own call they were heard for or sent from
    " id bigint NOT NULL,"    // the conversations' own number of the message
    " time bigint NOT NULL,"  // heard or written, seconds since 1970
    " peer bytea NOT NULL,"   // the other station
    " outgoing boolean NOT NULL,"
    " number bytea NOT NULL,"   // the message number, '' for none
    " state integer NOT NULL,"  // as the conversations number their states
    " sends integer NOT NULL,"  // how often sent so far
    " next_send bigint NOT NULL,"
    " unread boolean NOT NULL,"
    " text bytea NOT NULL,"
    " PRIMARY KEY(own, id))",
};

// A name upper-cased as APRS does it, 'a'..'z' only, in any database
// encoding: the escape form is ASCII, with bytes from 0x80 and backslashes as
// escapes that hold no letters.
constexpr const char* kUpperName =
    "translate(encode(name, 'escape'), 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')";

class TStatementError : public THistoryError {
 public:
  TStatementError(const std::string& message, std::string state) : THistoryError(message), State(std::move(state)) {}
  std::string State;  // SQLSTATE
};

struct TClearResult {
  void operator()(PGresult* result) const noexcept { PQclear(result); }
};
using TResult = std::unique_ptr<PGresult, TClearResult>;

struct TFinish {
  void operator()(PGconn* conn) const noexcept { PQfinish(conn); }
};

void IgnoreNotice(void* /*unused*/, const char* /*message*/) {}

std::string Trimmed(const char* message) { return std::string(text::TrimRight(message ? message : "")); }

void PutInt32(std::string& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((bits >> shift) & 0xff);
}

void PutInt64(std::string& out, std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((bits >> shift) & 0xff);
}

std::uint64_t BigEndian(const char* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

// A parameter as PostgreSQL's binary form: big-endian numbers, raw bytes.
struct TParam {
  Oid Type = 0;
  std::string Value;
  bool Null = false;
};

TParam Int8(std::int64_t value) {
  TParam param{kInt8, {}};
  PutInt64(param.Value, value);
  return param;
}

TParam Int4(std::int32_t value) {
  TParam param{kInt4, {}};
  PutInt32(param.Value, value);
  return param;
}

TParam Bytes(std::string_view bytes) { return {kBytea, std::string(bytes)}; }

// A one-dimensional array parameter in the binary form.
class TArray {
 public:
  TArray(Oid arrayType, Oid elementType) : m_arrayType(arrayType), m_elementType(elementType) {}
  void Add(std::string_view bytes) {
    PutInt32(m_elements, static_cast<std::int32_t>(bytes.size()));
    m_elements += bytes;
    ++m_count;
  }
  void AddInt8(std::int64_t value) {
    PutInt32(m_elements, sizeof value);
    PutInt64(m_elements, value);
    ++m_count;
  }
  void AddInt4(std::optional<std::int32_t> value) {
    ++m_count;
    if (!value) {
      m_hasNull = true;
      PutInt32(m_elements, -1);
      return;
    }
    PutInt32(m_elements, sizeof *value);
    PutInt32(m_elements, *value);
  }
  TParam Param() const {
    TParam param{m_arrayType, {}};
    PutInt32(param.Value, 1);  // dimensions
    PutInt32(param.Value, m_hasNull ? 1 : 0);
    PutInt32(param.Value, static_cast<std::int32_t>(m_elementType));
    PutInt32(param.Value, m_count);
    PutInt32(param.Value, 1);  // lower bound
    param.Value += m_elements;
    return param;
  }

 private:
  Oid m_arrayType;
  Oid m_elementType;
  std::string m_elements;
  std::int32_t m_count = 0;
  bool m_hasNull = false;
};

// Days since 1970 of a receive time, and the range of keys of a day.
std::int64_t DayOf(std::int64_t time) { return (time >= 0 ? time : time - (kSecondsPerDay - 1)) / kSecondsPerDay; }
std::int64_t FirstKeyOfDay(std::int64_t day) { return KeyOfTime(day * kSecondsPerDay); }

// "packets_20240301" for the partition of that UTC day.
std::string PartitionName(std::int64_t day) {
  const std::string date = FormatTime(day * kSecondsPerDay);
  std::string name = "packets_";
  for (const char c : date.substr(0, date.find('T'))) {
    if (text::IsDigit(c))
      name += c;
    else if (c == '-' && name.size() == 8)
      name += 'm';  // a year before the common era
  }
  return name;
}

std::optional<std::int64_t> NumberAfter(std::string_view text, std::string_view label) {
  const std::size_t at = text.find(label);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t begin = at + label.size();
  while (begin < text.size() && text[begin] == '\'') ++begin;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + begin, text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() + begin) return std::nullopt;
  return value;
}

struct TPartition {
  std::string Table;  // quoted as SQL wants it
  std::int64_t From = 0;
  std::int64_t Until = 0;
  std::int64_t Bytes = 0;
};

std::int64_t Number(PGresult* result, int row, int column) {
  const char* value = PQgetvalue(result, row, column);
  std::int64_t number = 0;
  std::from_chars(value, value + PQgetlength(result, row, column), number);
  return number;
}

class TPgHistory : public THistoryStore {
 public:
  explicit TPgHistory(const std::string& address);

  void Write(std::span<const THistoryRecord> records) override;
  void Read(const THistoryQuery& query, const std::function<bool(const THistoryRecord&)>& visit) override;
  THistoryStats Stats() override;
  std::int64_t PruneBefore(std::int64_t time) override;
  std::int64_t PruneToSize(std::int64_t bytes) override;
  void WriteMessages(std::span<const THistoryMessage> messages) override;
  std::vector<THistoryMessage> ReadMessages(std::string_view own, std::size_t limit) override;

 private:
  // BEGIN now, ROLLBACK when left without Commit().
  class TTransaction {
   public:
    explicit TTransaction(TPgHistory& history) : m_history(history) { m_history.Exec("cannot be used", "BEGIN"); }
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    ~TTransaction() {
      if (!m_done) PQclear(PQexec(m_history.m_conn.get(), "ROLLBACK"));
    }
    void Commit() {
      m_history.Exec("cannot be written", "COMMIT");
      m_done = true;
    }

   private:
    TPgHistory& m_history;
    bool m_done = false;
  };

  TResult Exec(std::string_view what, const std::string& sql, const std::vector<TParam>& params = {},
               bool binaryResult = false);
  [[noreturn]] void Fail(std::string_view what, const std::string& message, std::string state = {}) const;
  void Reconnect();
  void Migrate();
  void AddPartitions(const std::set<std::int64_t>& days);
  void WriteBatch(std::span<const THistoryRecord> records, const std::set<std::int64_t>& days);
  std::vector<TPartition> Partitions();
  std::int64_t DropPartition(const TPartition& partition);

  std::string m_address;  // without its password, for messages
  std::unique_ptr<PGconn, TFinish> m_conn;
  std::set<std::int64_t> m_partitions;  // days known to have their partition
};

TPgHistory::TPgHistory(const std::string& address) : m_address(PgAddressForMessages(address)) {
  // The address's own settings win over these: libpq takes the later ones.
  const std::array<const char*, 4> keywords = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
  const std::array<const char*, 4> values = {"10", "tarvik", address.c_str(), nullptr};
  m_conn.reset(PQconnectdbParams(keywords.data(), values.data(), 1));
  if (!m_conn) throw THistoryError("The history at " + m_address + " cannot be reached: out of memory");
  if (PQstatus(m_conn.get()) != CONNECTION_OK)
    throw THistoryError("The history at " + m_address + " cannot be reached: " + Trimmed(PQerrorMessage(m_conn.get())));
  // "already exists, skipping" and the like are no news to the user.
  PQsetNoticeProcessor(m_conn.get(), IgnoreNotice, nullptr);
  constexpr int kPartitionedKeys = 110000;  // primary keys on partitioned tables
  if (PQserverVersion(m_conn.get()) < kPartitionedKeys)
    throw THistoryError("The history at " + m_address + " needs PostgreSQL 11 or newer");
  Migrate();
}

void TPgHistory::Fail(std::string_view what, const std::string& message, std::string state) const {
  throw TStatementError("The history at " + m_address + " " + std::string(what) + ": " + message, std::move(state));
}

void TPgHistory::Reconnect() {
  if (PQstatus(m_conn.get()) == CONNECTION_OK) return;
  // The server restarted or the network went away since the last batch.
  PQreset(m_conn.get());
  if (PQstatus(m_conn.get()) != CONNECTION_OK) Fail("cannot be reached", Trimmed(PQerrorMessage(m_conn.get())));
}

TResult TPgHistory::Exec(std::string_view what, const std::string& sql, const std::vector<TParam>& params,
                         bool binaryResult) {
  std::vector<Oid> types;
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats(params.size(), 1);
  for (const TParam& param : params) {
    types.push_back(param.Type);
    values.push_back(param.Null ? nullptr : param.Value.data());
    lengths.push_back(static_cast<int>(param.Value.size()));
  }
  TResult result(PQexecParams(m_conn.get(), sql.c_str(), static_cast<int>(params.size()), types.data(), values.data(),
                              lengths.data(), formats.data(), binaryResult ? 1 : 0));
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    Fail(what, Trimmed(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(m_conn.get())), state ? state : "");
  }
  return result;
}

void TPgHistory::Migrate() {
  TTransaction transaction(*this);
  // Two stations starting at once make the tables once.
  Exec("cannot be used", "SELECT pg_advisory_xact_lock($1)", {Int8(kLockSpace)});
  Exec("cannot be used", "CREATE TABLE IF NOT EXISTS history_meta(name text PRIMARY KEY, value bigint NOT NULL)");
  const TResult version = Exec("cannot be read", "SELECT value FROM history_meta WHERE name = 'schema_version'");
  const std::int64_t found = PQntuples(version.get()) > 0 ? Number(version.get(), 0, 0) : 0;
  if (found > kHistorySchemaVersion)
    throw THistoryError("The history at " + m_address + " was written by a newer version of the program (schema " +
                        std::to_string(found) + "); it is left as it is");
  if (found == 0 && PQgetisnull(Exec("cannot be read", "SELECT to_regclass('packets')").get(), 0, 0) == 0)
    throw THistoryError("The history at " + m_address + " holds a table \"packets\" of another program");
  for (auto step = static_cast<std::size_t>(found); step < kMigrations.size(); ++step)
    Exec("cannot be brought up to date", kMigrations[step]);
  Exec("cannot be brought up to date",
       "INSERT INTO history_meta VALUES('schema_version', $1)"
       " ON CONFLICT (name) DO UPDATE SET value = excluded.value",
       {Int8(kHistorySchemaVersion)});
  transaction.Commit();
}

void TPgHistory::AddPartitions(const std::set<std::int64_t>& days) {
  std::vector<std::int64_t> missing;
  std::set_difference(days.begin(), days.end(), m_partitions.begin(), m_partitions.end(), std::back_inserter(missing));
  if (missing.empty()) return;
  // IF NOT EXISTS alone does not stop two stations making the same table at
  // the same moment: the lock does.
  TTransaction transaction(*this);
  Exec("cannot be written", "SELECT pg_advisory_xact_lock($1)", {Int8(kLockSpace)});
  for (const std::int64_t day : missing) {
    // A statement that makes a table takes no parameters; the bounds are our own numbers.
    Exec("cannot be written", "CREATE TABLE IF NOT EXISTS " + PartitionName(day) +
                                  " PARTITION OF packets FOR VALUES FROM (" + std::to_string(FirstKeyOfDay(day)) +
                                  ") TO (" + std::to_string(FirstKeyOfDay(day + 1)) + ")");
  }
  transaction.Commit();
  m_partitions.insert(missing.begin(), missing.end());
}

void TPgHistory::Write(std::span<const THistoryRecord> records) {
  std::set<std::int64_t> days;
  for (const THistoryRecord& record : records)
    if (record.Time >= kFirstTime && record.Time < kEndTime) days.insert(DayOf(record.Time));
  if (days.empty()) return;
  Reconnect();
  AddPartitions(days);
  try {
    WriteBatch(records, days);
  } catch (const TStatementError& error) {
    if (error.State != kNoPartitionState) throw;
    // Another station pruned a day this batch writes to: make it again.
    m_partitions.clear();
    AddPartitions(days);
    WriteBatch(records, days);
  }
}

void TPgHistory::WriteBatch(std::span<const THistoryRecord> records, const std::set<std::int64_t>& days) {
  TTransaction transaction(*this);
  // The stations of a club writing the same day take turns, each finding the
  // next free key of a second after the other's batch is in. Days are locked
  // in order, so two writers never wait for each other in a circle.
  for (const std::int64_t day : days)
    Exec("cannot be written", "SELECT pg_advisory_xact_lock($1::int, $2::int)",
         {Int4(static_cast<std::int32_t>(kLockSpace)), Int4(static_cast<std::int32_t>(day))});

  std::map<std::int64_t, std::int64_t> nextKey;  // by second
  for (const THistoryRecord& record : records)
    if (record.Time >= kFirstTime && record.Time < kEndTime) nextKey.emplace(record.Time, KeyOfTime(record.Time));
  TArray seconds(kInt8Array, kInt8);
  for (const auto& [second, key] : nextKey) seconds.AddInt8(second);
  const TResult last = Exec("cannot be written",
                            "SELECT s, (SELECT max(id) FROM packets WHERE id >= s * $2 AND id < (s + 1) * $2)"
                            " FROM unnest($1::bigint[]) AS s",
                            {seconds.Param(), Int8(kKeysPerSecond)}, true);
  for (int row = 0; row < PQntuples(last.get()); ++row) {
    if (PQgetisnull(last.get(), row, 1) || PQgetlength(last.get(), row, 0) != 8 || PQgetlength(last.get(), row, 1) != 8)
      continue;
    const auto second = static_cast<std::int64_t>(BigEndian(PQgetvalue(last.get(), row, 0), 8));
    const auto key = static_cast<std::int64_t>(BigEndian(PQgetvalue(last.get(), row, 1), 8));
    if (auto found = nextKey.find(second); found != nextKey.end()) found->second = std::max(found->second, key + 1);
  }

  TArray ids(kInt8Array, kInt8), flags(kInt4Array, kInt4), names(kByteaArray, kBytea), lats(kInt4Array, kInt4),
      lons(kInt4Array, kInt4), receivers(kByteaArray, kBytea), lines(kByteaArray, kBytea);
  bool any = false;
  for (const THistoryRecord& record : records) {
    const auto next = nextKey.find(record.Time);
    if (next == nextKey.end()) continue;  // a time no key can hold
    const std::int64_t key = next->second;
    if (key >= KeyOfTime(record.Time) + kKeysPerSecond) continue;  // a million in one second: no room
    ++next->second;
    any = true;
    ids.AddInt8(key);
    flags.AddInt4(FlagsOf(record));
    names.Add(record.Name);
    // A position off the earth is no position.
    const bool placed = record.HasPosition && std::abs(record.Latitude) <= 90 && std::abs(record.Longitude) <= 180;
    lats.AddInt4(placed ? std::optional(static_cast<std::int32_t>(std::lround(record.Latitude * kMicrodegrees)))
                        : std::nullopt);
    lons.AddInt4(placed ? std::optional(static_cast<std::int32_t>(std::lround(record.Longitude * kMicrodegrees)))
                        : std::nullopt);
    receivers.Add(record.Receiver);
    lines.Add(record.Line);
  }
  if (!any) return;
  Exec("cannot be written",
       "INSERT INTO packets(id, flags, name, lat, lon, receiver, line)"
       " SELECT * FROM unnest($1::bigint[], $2::int[], $3::bytea[], $4::int[], $5::int[], $6::bytea[], $7::bytea[])",
       {ids.Param(), flags.Param(), names.Param(), lats.Param(), lons.Param(), receivers.Param(), lines.Param()});
  transaction.Commit();
}

void TPgHistory::Read(const THistoryQuery& query, const std::function<bool(const THistoryRecord&)>& visit) {
  Reconnect();
  const std::int64_t from = std::clamp(query.From, kFirstTime, kEndTime);
  const std::int64_t until = std::clamp(query.Until, kFirstTime, kEndTime);
  std::vector<TParam> params = {Int8(KeyOfTime(from)), Int8(KeyOfTime(until))};
  std::string select =
      "DECLARE history_read NO SCROLL CURSOR FOR"
      " SELECT id, flags, name, lat, lon, receiver, line FROM packets WHERE id >= $1 AND id < $2";
  if (!query.Station.empty()) {
    select += std::string(" AND ") + kUpperName + " = encode($3, 'escape')";
    params.push_back(Bytes(text::Upper(query.Station)));
  }
  select += " ORDER BY id";
  // A cursor hands the rows over a thousand at a time: a month of a region's
  // traffic never sits in memory at once.
  TTransaction transaction(*this);
  Exec("cannot be read", select, params);
  THistoryRecord record;
  const auto bytes = [](PGresult* rows, int row, int column) {
    return std::string(PQgetvalue(rows, row, column), static_cast<std::size_t>(PQgetlength(rows, row, column)));
  };
  for (;;) {
    const TResult rows = Exec("cannot be read", "FETCH " + std::to_string(kFetchRows) + " FROM history_read", {}, true);
    const int count = PQntuples(rows.get());
    if (count == 0) break;
    for (int row = 0; row < count; ++row) {
      PGresult* result = rows.get();
      // The server's answer is checked like any other input.
      const bool placed = !PQgetisnull(result, row, 3) && !PQgetisnull(result, row, 4);
      if (PQnfields(result) != 7 || PQgetlength(result, row, 0) != 8 || PQgetlength(result, row, 1) != 4 ||
          (placed && (PQgetlength(result, row, 3) != 4 || PQgetlength(result, row, 4) != 4)))
        Fail("cannot be read", "a row of an unexpected form");
      record.Time = TimeOfKey(static_cast<std::int64_t>(BigEndian(PQgetvalue(result, row, 0), 8)));
      SetFlags(record, static_cast<int>(BigEndian(PQgetvalue(result, row, 1), 4)));
      record.Name = bytes(result, row, 2);
      record.HasPosition = placed;
      const auto micro = [&](int column) {
        return static_cast<double>(static_cast<std::int32_t>(BigEndian(PQgetvalue(result, row, column), 4))) /
               kMicrodegrees;
      };
      record.Latitude = placed ? micro(3) : 0;
      record.Longitude = placed ? micro(4) : 0;
      record.Receiver = bytes(result, row, 5);
      record.Line = bytes(result, row, 6);
      if (!visit(record)) return;
    }
    if (count < kFetchRows) break;
  }
  transaction.Commit();
}

THistoryStats TPgHistory::Stats() {
  Reconnect();
  const TResult result =
      Exec("cannot be read", std::string("SELECT count(*), count(DISTINCT ") + kUpperName +
                                 ") FILTER (WHERE name <> ''::bytea),"
                                 " count(DISTINCT floor((id >> 20) / 86400.0)), coalesce(sum(length(line)), 0),"
                                 " coalesce(min(id), 0) >> 20, coalesce(max(id), 0) >> 20,"
                                 " (SELECT coalesce(sum(pg_total_relation_size(inhrelid)), 0) FROM pg_inherits"
                                 "  WHERE inhparent = 'packets'::regclass)"
                                 " FROM packets");
  THistoryStats stats;
  stats.Packets = Number(result.get(), 0, 0);
  stats.Stations = Number(result.get(), 0, 1);
  stats.Days = Number(result.get(), 0, 2);
  stats.LineBytes = Number(result.get(), 0, 3);
  stats.First = Number(result.get(), 0, 4);
  stats.Last = Number(result.get(), 0, 5);
  stats.Bytes = Number(result.get(), 0, 6);
  return stats;
}

std::vector<TPartition> TPgHistory::Partitions() {
  const TResult result = Exec("cannot be read",
                              "SELECT c.oid::regclass::text, pg_get_expr(c.relpartbound, c.oid),"
                              " pg_total_relation_size(c.oid)"
                              " FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid"
                              " WHERE i.inhparent = 'packets'::regclass");
  std::vector<TPartition> partitions;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    const std::string_view bound = PQgetvalue(result.get(), row, 1);
    const auto from = NumberAfter(bound, "FROM (");
    const auto until = NumberAfter(bound, "TO (");
    if (!from || !until) continue;  // not one of the days this program makes
    partitions.push_back({PQgetvalue(result.get(), row, 0), *from, *until, Number(result.get(), row, 2)});
  }
  std::sort(partitions.begin(), partitions.end(),
            [](const TPartition& a, const TPartition& b) { return a.From < b.From; });
  return partitions;
}

std::int64_t TPgHistory::DropPartition(const TPartition& partition) {
  const TResult count = Exec("cannot be pruned", "SELECT count(*) FROM " + partition.Table);
  Exec("cannot be pruned", "DROP TABLE " + partition.Table);
  return Number(count.get(), 0, 0);
}

std::int64_t TPgHistory::PruneBefore(std::int64_t time) {
  Reconnect();
  const std::int64_t cut = KeyOfTime(std::clamp(time, kFirstTime, kEndTime));
  TTransaction transaction(*this);
  Exec("cannot be pruned", kPruneLockTimeout);
  Exec("cannot be pruned", "SELECT pg_advisory_xact_lock($1)", {Int8(kLockSpace)});
  std::int64_t deleted = 0;
  // Whole days before the cut go as tables, without a row's worth of work.
  for (const TPartition& partition : Partitions())
    if (partition.Until <= cut) deleted += DropPartition(partition);
  deleted += std::atoll(PQcmdTuples(Exec("cannot be pruned", "DELETE FROM packets WHERE id < $1", {Int8(cut)}).get()));
  Exec("cannot be pruned", "DELETE FROM messages WHERE time < $1", {Int8(time)});
  transaction.Commit();
  m_partitions.clear();
  return deleted;
}

std::int64_t TPgHistory::PruneToSize(std::int64_t bytes) {
  Reconnect();
  TTransaction transaction(*this);
  Exec("cannot be pruned", kPruneLockTimeout);
  Exec("cannot be pruned", "SELECT pg_advisory_xact_lock($1)", {Int8(kLockSpace)});
  std::vector<TPartition> partitions = Partitions();
  std::int64_t used = 0;
  for (const TPartition& partition : partitions) used += partition.Bytes;
  std::int64_t deleted = 0;
  std::size_t oldest = 0;
  for (; used > bytes && partitions.size() - oldest > 1; ++oldest) {
    deleted += DropPartition(partitions[oldest]);
    used -= partitions[oldest].Bytes;
  }
  std::string shrink;
  if (used > bytes && oldest < partitions.size()) {
    // One day alone is over the cap: its oldest packets go, by the share the
    // store is too big. Their room is reused by the next packets, though the
    // table gives it back to the disk only as its end empties.
    const TPartition& last = partitions[oldest];
    const std::int64_t packets = Number(Exec("cannot be pruned", "SELECT count(*) FROM " + last.Table).get(), 0, 0);
    if (packets > 0) {
      const double share = static_cast<double>(used - bytes) / static_cast<double>(used);
      const auto drop = std::clamp<std::int64_t>(
          static_cast<std::int64_t>(std::ceil(share * 1.05 * static_cast<double>(packets))), 1, packets);
      deleted += std::atoll(PQcmdTuples(Exec("cannot be pruned",
                                             "DELETE FROM " + last.Table + " WHERE id <= (SELECT id FROM " +
                                                 last.Table + " ORDER BY id LIMIT 1 OFFSET $1)",
                                             {Int8(drop - 1)})
                                            .get()));
      shrink = "VACUUM " + last.Table;
    }
  }
  transaction.Commit();
  m_partitions.clear();
  if (!shrink.empty()) Exec("cannot be pruned", shrink);  // not inside a transaction
  return deleted;
}

void TPgHistory::WriteMessages(std::span<const THistoryMessage> messages) {
  // One row may be updated once a statement: of a message given twice, the last goes.
  std::map<std::pair<std::string_view, std::int64_t>, const THistoryMessage*> latest;
  for (const THistoryMessage& message : messages) latest[{message.Own, message.Id}] = &message;
  if (latest.empty()) return;
  TArray owns(kByteaArray, kBytea), ids(kInt8Array, kInt8), times(kInt8Array, kInt8), peers(kByteaArray, kBytea),
      outgoing(kInt4Array, kInt4), numbers(kByteaArray, kBytea), states(kInt4Array, kInt4), sends(kInt4Array, kInt4),
      nextSends(kInt8Array, kInt8), unread(kInt4Array, kInt4), texts(kByteaArray, kBytea);
  for (const auto& [key, message] : latest) {
    owns.Add(message->Own);
    ids.AddInt8(message->Id);
    times.AddInt8(message->Time);
    peers.Add(message->Peer);
    outgoing.AddInt4(message->Outgoing ? 1 : 0);
    numbers.Add(message->Number);
    states.AddInt4(message->State);
    sends.AddInt4(message->Sends);
    nextSends.AddInt8(message->NextSend);
    unread.AddInt4(message->Unread ? 1 : 0);
    texts.Add(message->Text);
  }
  Reconnect();
  TTransaction transaction(*this);
  Exec("cannot be written",
       "INSERT INTO messages(own, id, time, peer, outgoing, number, state, sends, next_send, unread, text)"
       " SELECT own, id, t, peer, o <> 0, n, st, se, ns, u <> 0, tx FROM unnest($1::bytea[], $2::bigint[],"
       " $3::bigint[], $4::bytea[], $5::int[], $6::bytea[], $7::int[], $8::int[], $9::bigint[], $10::int[],"
       " $11::bytea[]) AS m(own, id, t, peer, o, n, st, se, ns, u, tx)"
       " ON CONFLICT (own, id) DO UPDATE SET time = excluded.time, peer = excluded.peer,"
       " outgoing = excluded.outgoing, number = excluded.number, state = excluded.state, sends = excluded.sends,"
       " next_send = excluded.next_send, unread = excluded.unread, text = excluded.text",
       {owns.Param(), ids.Param(), times.Param(), peers.Param(), outgoing.Param(), numbers.Param(), states.Param(),
        sends.Param(), nextSends.Param(), unread.Param(), texts.Param()});
  transaction.Commit();
}

std::vector<THistoryMessage> TPgHistory::ReadMessages(std::string_view own, std::size_t limit) {
  Reconnect();
  constexpr auto kMost = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
  const TResult rows = Exec("cannot be read",
                            "SELECT id, time, peer, outgoing::int, number, state, sends, next_send, unread::int, text"
                            " FROM (SELECT * FROM messages WHERE own = $1 ORDER BY id DESC LIMIT $2) AS m ORDER BY id",
                            {Bytes(own), Int8(static_cast<std::int64_t>(std::min(limit, kMost)))}, true);
  PGresult* result = rows.get();
  // The server's answer is checked like any other input: numbers of their size.
  constexpr std::array<int, 10> kSizes = {8, 8, -1, 4, -1, 4, 4, 8, 4, -1};
  if (PQnfields(result) != static_cast<int>(kSizes.size())) Fail("cannot be read", "a row of an unexpected form");
  std::vector<THistoryMessage> messages;
  for (int row = 0; row < PQntuples(result); ++row) {
    for (int column = 0; column < static_cast<int>(kSizes.size()); ++column) {
      const int size = kSizes[static_cast<std::size_t>(column)];
      if (PQgetisnull(result, row, column) || (size >= 0 && PQgetlength(result, row, column) != size))
        Fail("cannot be read", "a row of an unexpected form");
    }
    const auto number = [&](int column) {
      return BigEndian(PQgetvalue(result, row, column), kSizes[static_cast<std::size_t>(column)]);
    };
    const auto bytes = [&](int column) {
      return std::string(PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column)));
    };
    THistoryMessage& message = messages.emplace_back();
    message.Own = own;
    message.Id = static_cast<std::int64_t>(number(0));
    message.Time = static_cast<std::int64_t>(number(1));
    message.Peer = bytes(2);
    message.Outgoing = number(3) != 0;
    message.Number = bytes(4);
    message.State = static_cast<std::int32_t>(number(5));
    message.Sends = static_cast<std::int32_t>(number(6));
    message.NextSend = static_cast<std::int64_t>(number(7));
    message.Unread = number(8) != 0;
    message.Text = bytes(9);
  }
  return messages;
}

}  // namespace

bool IsPostgresAddress(std::string_view database) {
  return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::string PgAddressForMessages(std::string_view address) {
  std::string shown(address);
  const std::size_t scheme = shown.find("://");
  if (scheme != std::string::npos) {
    const std::size_t hostStart = scheme + 3;
    const std::size_t hostEnd = std::min(shown.find_first_of("/?", hostStart), shown.size());
    const std::size_t at = shown.rfind('@', hostEnd);
    if (at != std::string::npos && at >= hostStart) {
      const std::size_t colon = shown.find(':', hostStart);
      if (colon < at) shown.erase(colon, at - colon);
    }
  }
  // "?password=..." among the parameters
  for (std::size_t at = shown.find("password="); at != std::string::npos; at = shown.find("password=", at + 1)) {
    const std::size_t value = at + std::strlen("password=");
    const std::size_t end = std::min(shown.find('&', value), shown.size());
    shown.replace(value, end - value, "***");
  }
  return shown;
}

std::unique_ptr<THistoryStore> OpenPgHistory(const std::string& address) {
  return std::make_unique<TPgHistory>(address);
}

}  // namespace tarvik
