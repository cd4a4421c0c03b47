// SPDX-License-Identifier: GPL-3.0-or-later
// The reports of the hunt's selected group as a table model: those its fix
// used, with their residuals, read from the fix it shares with the station
// store, then those left out, with their reasons. A refresh is one model
// reset; cells are written when the view asks for them, so a group of
// thousands of reports costs no widget item a cell.
#pragma once

#include <QAbstractTableModel>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "stations/df/DfFix.h"
#include "stations/df/DfStore.h"

namespace tarvik {

inline constexpr int kDfReportColumnCount = 5;

class TDfReportModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TDfReportModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The reports `fix` (null: none) used, then those `group` (null: none) left
  // out, then those waiting for the clock (`ahead`), each with its reason.
  void SetReports(std::shared_ptr<const TDfFix> fix, const TDfGroup* group, const std::vector<TDfRejected>& ahead = {});

 private:
  std::size_t UsedCount() const { return m_fix ? m_fix->Used.size() : 0; }

  std::shared_ptr<const TDfFix> m_fix;
  std::deque<TDfRejected> m_rejected;
};

}  // namespace tarvik
