// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/models/DfReportModel.h"

#include <QDateTime>
#include <QTimeZone>
#include <array>
#include <cmath>

namespace tarvik {

namespace {

constexpr std::array<const char*, kDfReportColumnCount> kCaptions = {"Station", "Time (UTC)", "Report", "Residual (σ)",
                                                                     "Note"};
// Residuals show two decimals: anything smaller is 0.00, never -0.00.
constexpr double kResidualShown = 0.005;
constexpr double kSecondsPerDay = 86400.0;
// TDateTime counts days from 1899-12-30; Qt's epoch is 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;

QString TimeText(aprs::TDateTime time) {
  const auto ms = static_cast<qint64>(std::llround((time - kUnixEpochDays) * kSecondsPerDay * 1000.0));
  return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toString(QStringLiteral("dd HH:mm:ss"));
}

QString Reading(const TDfReport& r) {
  if (r.Kind == TDfKind::Bearing)
    return QStringLiteral("bearing %1° Q%2 N%3 R%4").arg(r.Bearing).arg(r.Quality).arg(r.Hits).arg(r.RangeDigit);
  if (r.NotHeard()) return QStringLiteral("omni, not heard");
  return QStringLiteral("omni S%1, %2 mi").arg(r.Strength).arg(r.RangeMiles, 0, 'f', 1);
}

QString CellText(const TDfReportRow& row, int column) {
  switch (column) {
    case 0: return QString::fromStdString(row.Report.Station);
    case 1: return TimeText(row.Report.Time);
    case 2: return Reading(row.Report);
    case 3:
      if (!row.Residual) return QStringLiteral("-");
      return QStringLiteral("%1").arg(std::fabs(*row.Residual) < kResidualShown ? 0.0 : *row.Residual, 0, 'f', 2);
    default:
      if (!row.Residual) return QStringLiteral("not used: ") + QString::fromStdString(row.Reason);
      return row.Flagged ? QStringLiteral("beyond %1 σ").arg(kDfFlagSigmas, 0, 'f', 0) : QString();
  }
}

}  // namespace

std::vector<TDfReportRow> DfReportRows(const TDfFix* fix, const TDfGroup* group) {
  std::vector<TDfReportRow> rows;
  rows.reserve((fix != nullptr ? fix->Used.size() : 0) + (group != nullptr ? group->Rejected.size() : 0));
  if (fix != nullptr)
    for (const TDfUsed& used : fix->Used) rows.push_back({used.Report, used.Residual, used.Flagged, {}});
  if (group != nullptr)
    for (const TDfRejected& rejected : group->Rejected)
      rows.push_back({rejected.Report, std::nullopt, false, rejected.Reason});
  return rows;
}

TDfReportModel::TDfReportModel(QObject* parent) : QAbstractTableModel(parent) {}

int TDfReportModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TDfReportModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kDfReportColumnCount; }

QVariant TDfReportModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= m_rows.size() ||
      index.column() < 0 || index.column() >= kDfReportColumnCount)
    return {};
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  return CellText(m_rows[static_cast<std::size_t>(index.row())], index.column());
}

QVariant TDfReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kDfReportColumnCount)
    return {};
  return QString::fromUtf8(kCaptions[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags TDfReportModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TDfReportModel::SetRows(std::vector<TDfReportRow> rows) {
  beginResetModel();
  m_rows.swap(rows);
  endResetModel();
}

}  // namespace tarvik
