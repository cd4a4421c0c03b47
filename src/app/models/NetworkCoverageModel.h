// SPDX-License-Identifier: GPL-3.0-or-later
// The Coverage page's rows over a window of the history: each receiver's
// measured reach with its 90% interval, the stations and packets it rests
// on, and the verdict against its claimed range. One receiver a row,
// replaced as a whole by one model reset; SortRole gives numbers for the
// numeric columns, so that 9.5 km comes before 10.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "aprs/APRSData.h"
#include "stations/reach/Network.h"

namespace tarvik {

struct TNetworkRow {
  std::string Call;
  std::string ClassName;  // the station's circle class; "" when it is not among the stations heard
  std::optional<double> ClaimedKm;
  std::optional<double> MeasuredKm;
  std::optional<double> CiLowKm;
  std::optional<double> CiHighKm;
  int Stations = 0;
  std::int64_t Packets = 0;
  TReachVerdict Verdict = TReachVerdict::TooFew;
  unsigned Flags = 0;  // what looks wrong with its PHG, of a station among those heard
};

// The station of a call among those heard, or null.
using TStationLookup = std::function<const aprs::TAprsPacket*(const std::string& call)>;

// One row for every receiver that heard a link in `window`, in the network's order.
std::vector<TNetworkRow> NetworkRowsOf(const TNetworkResult& network, TNetworkWindow window,
                                       const TStationLookup& lookup);

// "12.3 - 45.6", "≥ 12.3" when nothing bounds it from above, "-" for no interval.
QString IntervalText(std::optional<double> lowKm, std::optional<double> highKm);

enum class TNetworkColumn { Call, Class, Claimed, Measured, Interval, Stations, Packets, Verdict, Flags };
inline constexpr int kNetworkColumnCount = 9;

class TNetworkCoverageModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int SortRole = Qt::UserRole + 1;

  explicit TNetworkCoverageModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void SetRows(std::vector<TNetworkRow> rows);
  const std::vector<TNetworkRow>& Rows() const { return m_rows; }

 private:
  std::vector<TNetworkRow> m_rows;
};

}  // namespace tarvik
