// SPDX-License-Identifier: GPL-3.0-or-later
// A scratch folder of one test with its history file, removed with all in it
// afterwards, and what a history store holds.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "history/HistoryStore.h"

namespace tarvik::test {

class THistoryFolder {
 public:
  THistoryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-history-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    m_path = pattern;
  }
  ~THistoryFolder() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
  }
  THistoryFolder(const THistoryFolder&) = delete;
  THistoryFolder& operator=(const THistoryFolder&) = delete;

  std::string File(const std::string& name) const { return (m_path / name).string(); }
  std::string History() const { return File("history.sqlite"); }

 private:
  std::filesystem::path m_path;
};

// Every field of a record, positions to the microdegree they are kept in.
inline auto Fields(const THistoryRecord& r) {
  return std::tuple(r.Time, r.Via, r.Direct, r.Name, r.HasPosition, std::lround(r.Latitude * 1e6),
                    std::lround(r.Longitude * 1e6), r.Receiver, r.Line);
}

// The records the query selects, in the store's order.
inline std::vector<THistoryRecord> ReadAll(THistoryStore& store, const THistoryQuery& query = {}) {
  std::vector<THistoryRecord> records;
  store.Read(query, [&](const THistoryRecord& record) {
    records.push_back(record);
    return true;
  });
  return records;
}

inline std::vector<std::string> Lines(THistoryStore& store, const THistoryQuery& query = {}) {
  std::vector<std::string> lines;
  for (THistoryRecord& record : ReadAll(store, query)) lines.push_back(std::move(record.Line));
  return lines;
}

// The lines of the history at `database`, opened for this one reading.
inline std::vector<std::string> Lines(const std::string& database, const THistoryQuery& query = {}) {
  return Lines(*OpenHistory(database).Store, query);
}

}  // namespace tarvik::test
