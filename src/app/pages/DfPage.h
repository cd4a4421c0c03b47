// SPDX-License-Identifier: GPL-3.0-or-later
// The "Direction Finding" page (tsDirectionFinding): the hunt's frequency
// groups with their fixes, the selected group's reports with their residuals
// and the reports left out with their reasons, its warnings, and the window
// of minutes the fixes use. "Copy" puts the fix's position on the clipboard,
// "Clear hunt" empties the group, "Draw Fix" draws the hunt on the host's map
// (only the fix's circles where the map draws nothing else) and "Export..."
// writes it with its circles. The fixes are the station store's; the page
// shows them.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "app/pages/CoveragePage.h"
#include "app/pages/PageSupport.h"
#include "app/pages/StationListView.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace tarvik {

struct TDfFix;
class TDfReportModel;

// "44° 58.800' N, 93° 16.200' W".
QString DfPositionText(double lat, double lon);

class TDfPage : public QWidget {
  Q_OBJECT

 public:
  TDfPage(const TPageContext& context, TExportPathAsker askExportPath, TClipboardWriter clipboard, QWidget* parent);

  // Brings the fixes up to date (each group at most once) and shows them.
  void UpdateFixes();
  // Shows the store's fixes, keeping the selected group selected.
  void RefreshHunt();
  void btnCopyFixClick();
  void btnClearHuntClick();
  void btnDrawFixClick();
  void btnExportFixClick();
  void edDfWindowExit();

  // ---- Controls -----------------------------------------------------------
  QTableWidget* lvDfGroups = nullptr;
  QTableView* lvDfReports = nullptr;
  QLabel* lblDfWarnings = nullptr;
  QLineEdit* edDfWindow = nullptr;
  QPushButton* btnCopyFix = nullptr;
  QPushButton* btnClearHunt = nullptr;
  QPushButton* btnDrawFix = nullptr;
  QPushButton* btnExportFix = nullptr;
  QLabel* lblDfStatus = nullptr;

 private:
  // The selected group's frequency; the first group's when none is selected.
  std::string SelectedFrequency() const;
  const TDfFix* SelectedFix() const;
  std::shared_ptr<const TDfFix> SharedSelectedFix() const;
  void ShowReports();
  void ShowStatus(const QString& text);

  TStationStore& m_store;
  THostLink m_host;
  TPageLog m_log;
  TExportPathAsker m_askExportPath;
  TClipboardWriter m_clipboard;
  TDfReportModel* m_reports = nullptr;  // lvDfReports' rows
};

}  // namespace tarvik
