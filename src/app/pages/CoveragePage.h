// SPDX-License-Identifier: GPL-3.0-or-later
// The "Coverage" page (tsCoverage): what each station claims in its PHG beside
// what it was measured to hear, "Draw Reach" for the measured-reach circles on
// the host's map, and "Export..." for map files as GeoJSON or KML.
//
// With a history, the rows are each receiver's reach over the chosen window
// (the last hour, 1, 7 or 30 days) read from the history off the window's
// thread, and "Export..." writes that window's rings, direct stations and
// links ("Export Circles..." the circles last drawn). Without one, the rows
// are the live measurement over the expiry age and "Export..." writes the
// circles. The rows, figures and files are the libraries'; the page wires
// them to its controls.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/pages/CoverageJob.h"
#include "app/pages/PageSupport.h"
#include "stations/circles/CircleExport.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace tarvik {

class TCoverageModel;
class TNetworkCoverageModel;

// The history the page reads its windows from; no database: no history.
struct TCoverageHistory {
  std::string Database;
  std::function<std::string()> MyCall;
  TCoverageCompute Compute;  // empty: ComputeFromHistory
};

// How often the figures are read again while the page is shown.
inline constexpr std::int64_t kNetworkRefreshSeconds = 60;

// The file "Export..." writes, asked of the user; "" when the user cancels.
using TExportPathAsker = std::function<QString(QWidget* parent)>;
// The save dialog: a GeoJSON or KML file name.
QString AskExportPathDialog(QWidget* parent);

class TCoveragePage : public QWidget {
  Q_OBJECT

 public:
  TCoveragePage(const TPageContext& context, TExportPathAsker askExportPath, TCoverageHistory history, QWidget* parent);
  ~TCoveragePage() override;

  // Rebuilds the rows, only while the page is shown: a large cache costs
  // nothing while the user looks elsewhere. With a history, asks for the
  // figures again when the last are kNetworkRefreshSeconds old.
  void RefreshCoverage();
  void cbCoverageWindowChange();
  void btnDrawReachClick();
  // The reach circles drawn again after the map was redrawn under them.
  void DrawReachAgain();
  void btnExportClick();
  void btnExportCirclesClick();

  bool HasHistory() const { return !m_history.Database.empty(); }
  TNetworkWindow Window() const;

  // ---- Controls -----------------------------------------------------------
  QTableView* lvCoverage = nullptr;  // sorted, over NetworkModel with a history, else CoverageModel
  TCoverageModel* CoverageModel = nullptr;
  TNetworkCoverageModel* NetworkModel = nullptr;
  QComboBox* cbCoverageWindow = nullptr;  // the window of the figures; the last hour alone without a history
  QPushButton* btnDrawReach = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnExportCircles = nullptr;  // shown with a history
  QLabel* lblCoverageStatus = nullptr;

 private:
  // The status line shows what fits; its tooltip holds the whole text (a long path).
  void ShowStatus(const QString& text);
  void RequestNetwork();
  void NetworkArrived(TNetworkResult network, double seconds);
  void ShowNetworkRows();
  // Each throws with the path when the file cannot be written.
  void ExportNetwork();
  void ExportCircles();
  // Asks for a file and writes what `contents` makes for its format; the status says `what` was written.
  void ExportTo(const std::function<std::string(TExportFormat format)>& contents,
                const std::function<QString(const QString& path)>& written);

  TStationStore& m_store;
  THostLink m_host;
  TPageLog m_log;
  TExportPathAsker m_askExportPath;
  TCoverageHistory m_history;
  std::unique_ptr<TCoverageJob> m_job;  // with a history
  std::optional<TNetworkResult> m_network;
  double m_networkSeconds = 0.0;
  std::int64_t m_requestedAt = 0;  // the `now` of the last request, 0 for none
};

}  // namespace tarvik
