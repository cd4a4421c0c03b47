// SPDX-License-Identifier: GPL-3.0-or-later
// The "Coverage" page (tsCoverage): what each station claims in its PHG beside
// what it was measured to hear, "Draw Reach" for the measured-reach circles on
// the host's map, and "Export..." for the circles last drawn as GeoJSON or
// KML. The rows, circles and files are the stations library's; the page wires
// them to its controls.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "app/pages/PageSupport.h"

class QLabel;
class QPushButton;
class QTableView;

namespace tarvik {

class TCoverageModel;

// The file "Export..." writes, asked of the user; "" when the user cancels.
using TExportPathAsker = std::function<QString(QWidget* parent)>;
// The save dialog: a GeoJSON or KML file name.
QString AskExportPathDialog(QWidget* parent);

class TCoveragePage : public QWidget {
  Q_OBJECT

 public:
  TCoveragePage(const TPageContext& context, TExportPathAsker askExportPath, QWidget* parent);

  // Rebuilds the rows, only while the page is shown: a large cache costs
  // nothing while the user looks elsewhere.
  void RefreshCoverage();
  void btnDrawReachClick();
  void btnExportClick();

  // ---- Controls -----------------------------------------------------------
  QTableView* lvCoverage = nullptr;  // sorted, over CoverageModel
  TCoverageModel* CoverageModel = nullptr;
  QPushButton* btnDrawReach = nullptr;
  QPushButton* btnExport = nullptr;
  QLabel* lblCoverageStatus = nullptr;

 private:
  // The status line shows what fits; its tooltip holds the whole text (a long path).
  void ShowStatus(const QString& text);

  TStationStore& m_store;
  THostLink m_host;
  TPageLog m_log;
  TExportPathAsker m_askExportPath;
};

}  // namespace tarvik
