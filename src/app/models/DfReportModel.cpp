// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/models/DfReportModel.h"
#include "app/models/LocaleNumber.h"

#include <QDateTime>
#include <QTimeZone>
#include <array>
#include <cmath>

namespace tarvik {

namespace {

constexpr std::array<const char*, kDfReportColumnCount> kCaptions = {
    QT_TRANSLATE_NOOP("tarvik::TDfReportModel", "Station"), QT_TRANSLATE_NOOP("tarvik::TDfReportModel", "Time (UTC)"),
    QT_TRANSLATE_NOOP("tarvik::TDfReportModel", "Report"), QT_TRANSLATE_NOOP("tarvik::TDfReportModel", "Residual (σ)"),
    QT_TRANSLATE_NOOP("tarvik::TDfReportModel", "Note")};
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
    return TDfReportModel::tr("bearing %1° Q%2 N%3 R%4").arg(r.Bearing).arg(r.Quality).arg(r.Hits).arg(r.RangeDigit);
  if (r.NotHeard()) return TDfReportModel::tr("omni, not heard");
  return TDfReportModel::tr("omni S%1, %2 mi").arg(r.Strength).arg(r.RangeMiles, 0, 'f', 1);
}

QString UsedText(const TDfUsed& used, int column) {
  switch (column) {
    case 0: return QString::fromStdString(used.Report.Station);
    case 1: return TimeText(used.Report.Time);
    case 2: return Reading(used.Report);
    case 3: return LocaleNumber(std::fabs(used.Residual) < kResidualShown ? 0.0 : used.Residual, 2);
    default: return used.Flagged ? TDfReportModel::tr("beyond %1 σ").arg(kDfFlagSigmas, 0, 'f', 0) : QString();
  }
}

QString RejectedText(const TDfRejected& rejected, int column) {
  switch (column) {
    case 0: return QString::fromStdString(rejected.Report.Station);
    case 1: return TimeText(rejected.Report.Time);
    case 2: return Reading(rejected.Report);
    case 3: return QStringLiteral("-");
    default: return TDfReportModel::tr("not used: %1").arg(QString::fromStdString(rejected.Reason));
  }
}

}  // namespace

TDfReportModel::TDfReportModel(QObject* parent) : QAbstractTableModel(parent) {}

int TDfReportModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(UsedCount() + m_rejected.size());
}

int TDfReportModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kDfReportColumnCount; }

QVariant TDfReportModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() || index.column() < 0 ||
      index.column() >= kDfReportColumnCount)
    return {};
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const auto row = static_cast<std::size_t>(index.row());
  return row < UsedCount() ? UsedText(m_fix->Used[row], index.column())
                           : RejectedText(m_rejected[row - UsedCount()], index.column());
}

QVariant TDfReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kDfReportColumnCount)
    return {};
  return tr(kCaptions[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags TDfReportModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TDfReportModel::SetReports(std::shared_ptr<const TDfFix> fix, const TDfGroup* group,
                                const std::vector<TDfRejected>& ahead) {
  beginResetModel();
  m_fix = std::move(fix);
  m_rejected = group != nullptr ? group->Rejected : std::deque<TDfRejected>();
  m_rejected.insert(m_rejected.end(), ahead.begin(), ahead.end());
  endResetModel();
}

}  // namespace tarvik
