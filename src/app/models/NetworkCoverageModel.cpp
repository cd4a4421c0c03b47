// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/models/NetworkCoverageModel.h"

#include <array>
#include <limits>
#include <set>

#include "app/models/LocaleNumber.h"
#include "stations/circles/DrawPass.h"
#include "stations/reach/Coverage.h"

namespace tarvik {

namespace {

constexpr std::array<const char*, kNetworkColumnCount> kCaptions = {
    QT_TRANSLATE_NOOP("tarvik::TNetworkCoverageModel", "Callsign"),
    QT_TRANSLATE_NOOP("tarvik::TNetworkCoverageModel", "Class"),
    QT_TRANSLATE_NOOP("tarvik::TNetworkCoverageModel", "Claimed (km)"),
    QT_TRANSLATE_NOOP("tarvik::TNetworkCoverageModel", "Measured (km)"),
    QT_TRANSLATE_NOOP("tarvik::TNetworkCoverageModel", "90% interval (km)"),
    QT_TRANSLATE_NOOP("tarvik::TNetworkCoverageModel", "Stations"),
    QT_TRANSLATE_NOOP("tarvik::TNetworkCoverageModel", "Packets"),
    QT_TRANSLATE_NOOP("tarvik::TNetworkCoverageModel", "Verdict"),
    QT_TRANSLATE_NOOP("tarvik::TNetworkCoverageModel", "PHG health")};
constexpr const char* kNone = "-";
constexpr int kKmDecimals = 1;
// Rows without a figure sort below every figure.
constexpr double kNoFigure = -std::numeric_limits<double>::infinity();

QString Latin1(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

QString KmText(std::optional<double> km) { return km ? LocaleNumber(*km, kKmDecimals) : QString::fromLatin1(kNone); }

QString CellText(const TNetworkRow& row, TNetworkColumn column) {
  switch (column) {
    case TNetworkColumn::Call: return Latin1(row.Call);
    case TNetworkColumn::Class: return row.ClassName.empty() ? QString::fromLatin1(kNone) : Latin1(row.ClassName);
    case TNetworkColumn::Claimed: return KmText(row.ClaimedKm);
    case TNetworkColumn::Measured: return KmText(row.MeasuredKm);
    case TNetworkColumn::Interval: return IntervalText(row.CiLowKm, row.CiHighKm);
    case TNetworkColumn::Stations: return QString::number(row.Stations);
    case TNetworkColumn::Packets: return QString::number(row.Packets);
    case TNetworkColumn::Verdict: return Latin1(VerdictText(row.Verdict));
    case TNetworkColumn::Flags: return Latin1(PhgFlagsText(row.Flags));
  }
  return {};
}

QVariant SortKey(const TNetworkRow& row, TNetworkColumn column) {
  switch (column) {
    case TNetworkColumn::Claimed: return row.ClaimedKm.value_or(kNoFigure);
    case TNetworkColumn::Measured: return row.MeasuredKm.value_or(kNoFigure);
    // By the lower bound, which every interval has.
    case TNetworkColumn::Interval: return row.CiLowKm.value_or(kNoFigure);
    case TNetworkColumn::Stations: return row.Stations;
    case TNetworkColumn::Packets: return static_cast<qlonglong>(row.Packets);
    default: return CellText(row, column);
  }
}

}  // namespace

std::vector<TNetworkRow> NetworkRowsOf(const TNetworkResult& network, TNetworkWindow window,
                                       const TStationLookup& lookup) {
  const auto w = static_cast<std::size_t>(window);
  std::set<std::string, std::less<>> heardSomeone;
  for (const TNetworkEdge& e : network.Edges)
    if (e.Counts[w] > 0) heardSomeone.insert(e.To);
  std::vector<TNetworkRow> rows;
  for (const TReceiverReach& r : network.Reaches) {
    if (r.Window != window || !heardSomeone.contains(r.Call)) continue;
    TNetworkRow row;
    row.Call = r.Call;
    row.ClaimedKm = r.ClaimedKm;
    row.MeasuredKm = r.MeasuredKm;
    row.CiLowKm = r.CiLowKm;
    row.CiHighKm = r.CiHighKm;
    row.Stations = r.Stations;
    row.Packets = r.Packets;
    row.Verdict = r.Verdict;
    if (const aprs::TAprsPacket* station = lookup ? lookup(r.Call) : nullptr) {
      row.ClassName = ClassName(StationColor(*station));
      row.Flags = PhgHealthFlags(*station, true);  // a receiver: on the air whatever its own beacons came through
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

QString IntervalText(std::optional<double> lowKm, std::optional<double> highKm) {
  if (!lowKm) return QString::fromLatin1(kNone);
  if (!highKm) return QStringLiteral("\u2265 ") + KmText(lowKm);
  return KmText(lowKm) + QStringLiteral(" - ") + KmText(highKm);
}

TNetworkCoverageModel::TNetworkCoverageModel(QObject* parent) : QAbstractTableModel(parent) {}

int TNetworkCoverageModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TNetworkCoverageModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kNetworkColumnCount;
}

QVariant TNetworkCoverageModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= m_rows.size() ||
      index.column() < 0 || index.column() >= kNetworkColumnCount)
    return {};
  const TNetworkRow& row = m_rows[static_cast<std::size_t>(index.row())];
  const auto column = static_cast<TNetworkColumn>(index.column());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return CellText(row, column);
    case SortRole: return SortKey(row, column);
    default: return {};
  }
}

QVariant TNetworkCoverageModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kNetworkColumnCount)
    return {};
  return tr(kCaptions[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags TNetworkCoverageModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TNetworkCoverageModel::SetRows(std::vector<TNetworkRow> rows) {
  beginResetModel();
  m_rows.swap(rows);
  endResetModel();
}

}  // namespace tarvik
