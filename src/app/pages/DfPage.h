// SPDX-License-Identifier: GPL-3.0-or-later
// The "Direction Finding" page (tsDirectionFinding): the hunt's frequency
// groups with their fixes, the selected group's reports with their residuals
// and the reports left out or waiting with their reasons, its warnings, where
// to drive from the own position, and the window of minutes the fixes use.
// "Copy" puts the fix's position on the clipboard, "Clear hunt" empties the
// group, "Draw Fix" draws the hunt on the host's map (only the fix's circles
// where the map draws nothing else) and keeps it up to date there, and
// "Export..." writes it with its circles. The fixes are the station store's,
// made on its worker; the page shows them when it is the page shown.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/pages/CoveragePage.h"
#include "app/pages/PageSupport.h"
#include "app/pages/StationListView.h"
#include "stations/df/DfLiveMap.h"

class QCheckBox;
class QLabel;
class QTimer;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace tarvik {

struct TDfFix;
class TDfReportModel;

// "44° 58.800' N, 93° 16.200' W".
QString DfPositionText(double lat, double lon);

// What the page needs of the window beyond the context.
struct TDfPageServices {
  TExportPathAsker AskExportPath;
  TClipboardWriter Clipboard;
  std::function<std::string()> MyCall;  // the host's own station, whose last position is the own position
  // Draws again what a redraw of the host's map takes away besides the hunt (the circles).
  std::function<void()> RestoreMap;
};

// How often the map is asked whether it moved, while a hunt is kept on it, ms.
inline constexpr int kDfMapWatchMs = 500;

class TDfPage : public QWidget {
  Q_OBJECT

 public:
  TDfPage(const TPageContext& context, TDfPageServices services, QWidget* parent);

  // Brings the fixes up to date (each group at most once; on the store's
  // worker when it has one) and shows them.
  void UpdateFixes();
  // The store's fixes changed: the page shows them when it is seen, the map at once.
  void FixesChanged();
  // Draws the followed hunt again when it changed or the map moved.
  void UpdateMap();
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
  QLabel* lblDfDirections = nullptr;
  QLineEdit* edDfWindow = nullptr;
  QPushButton* btnCopyFix = nullptr;
  QPushButton* btnClearHunt = nullptr;
  QPushButton* btnDrawFix = nullptr;
  QPushButton* btnExportFix = nullptr;
  QCheckBox* cbDfHeat = nullptr;
  QLabel* lblDfStatus = nullptr;
  QTimer* tmrDfMap = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The selected group's frequency; the first group's when none is selected.
  std::string SelectedFrequency() const;
  const TDfFix* SelectedFix() const;
  std::shared_ptr<const TDfFix> SharedSelectedFix() const;
  void ShowReports();
  void ShowStatus(const QString& text);
  void ShowDirections(const TDfFix* fix);
  // The own station's last position among the stations heard, when it came back to it.
  std::optional<TLonLat> OwnPosition() const;
  // Takes the hunt's drawing off the host's map, and puts back what goes with it.
  void WipeMap();

  TStationStore& m_store;
  THostLink m_host;
  TPageLog m_log;
  TDfPageServices m_services;
  TDfReportModel* m_reports = nullptr;  // lvDfReports' rows
  TDfLiveMap m_live;
  bool m_refreshDue = false;  // fixes changed while another page was shown
};

}  // namespace tarvik
