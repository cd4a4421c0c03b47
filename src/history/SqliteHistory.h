// SPDX-License-Identifier: GPL-3.0-or-later
// The history in one SQLite file: write-ahead journal, the schema's version
// in the file's user version, the packets in one table ordered by their key,
// and the own station's messages beside them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "history/HistoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tarvik {

class TSqliteHistory : public THistoryStore {
 public:
  // Opens the file at `path`, made readable by the user only when it is new,
  // and brings an older schema up to date. Throws THistoryError when the file
  // is no history, is damaged, of a newer schema or cannot be written;
  // OpenSqliteHistory moves such a file aside.
  explicit TSqliteHistory(const std::string& path);
  ~TSqliteHistory() override;

  void Write(std::span<const THistoryRecord> records) override;
  void Read(const THistoryQuery& query, const std::function<bool(const THistoryRecord&)>& visit) override;
  THistoryStats Stats() override;
  std::int64_t PruneBefore(std::int64_t time) override;
  std::int64_t PruneToSize(std::int64_t bytes) override;
  void WriteMessages(std::span<const THistoryMessage> messages) override;
  std::vector<THistoryMessage> ReadMessages(std::string_view own, std::size_t limit) override;

  // PRAGMA integrity_check's answer: "ok" for a sound file.
  std::string IntegrityCheck();
  const std::string& Path() const { return m_path; }

 private:
  struct TClose {
    void operator()(sqlite3* db) const noexcept;
  };
  struct TFinalize {
    void operator()(sqlite3_stmt* statement) const noexcept;
  };
  using TStatement = std::unique_ptr<sqlite3_stmt, TFinalize>;

  TStatement Prepare(const char* sql) const;
  void Exec(const char* sql) const;
  [[noreturn]] void Fail(std::string_view what) const;
  std::int64_t QueryNumber(const char* sql) const;
  void Migrate();
  // The key of a packet received at `time`: after every key of that second.
  std::int64_t NextKey(std::int64_t time);
  std::int64_t UsedBytes() const;

  std::string m_path;
  std::unique_ptr<sqlite3, TClose> m_db;
  TStatement m_insert;
  TStatement m_lastOfSecond;
  std::int64_t m_lastKey = 0;
};

// Opens the SQLite history at `path`. A file that is no history, is damaged
// or of a newer schema is renamed "<path>.<reason>-<time>" and a new one
// made, with a message saying so; a file that cannot be written is left alone
// and the error thrown.
THistoryOpened OpenSqliteHistory(const std::string& path);

}  // namespace tarvik
