// SPDX-License-Identifier: GPL-3.0-or-later
// The reports of the hunt's selected group as a table model: those its fix
// used, with their residuals, then those left out, with their reasons. A
// refresh is one model reset; cells are written when the view asks for them,
// so a group of thousands of reports costs a copy of its reports, not a widget
// item a cell.
#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

#include "stations/DfFix.h"
#include "stations/DfStore.h"

namespace tarvik {

inline constexpr int kDfReportColumnCount = 5;

// One row: a used report has a residual, a report left out a reason.
struct TDfReportRow {
  TDfReport Report;
  std::optional<double> Residual;
  bool Flagged = false;
  std::string Reason;
};

// The rows of `fix` (null: none) and then those `group` (null: none) left out.
std::vector<TDfReportRow> DfReportRows(const TDfFix* fix, const TDfGroup* group);

class TDfReportModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TDfReportModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void SetRows(std::vector<TDfReportRow> rows);

 private:
  std::vector<TDfReportRow> m_rows;
};

}  // namespace tarvik
