// SPDX-License-Identifier: GPL-3.0-or-later
// The "Station List" page (tsStationList): the store's stations as a list,
// rebuilt only while the page is shown, and the commands on it: Clear List,
// Reload List (from the host's own station list), Pause Updates, and Copy,
// Locate and Remove on a row, and the counters under the list.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "app/pages/PageSupport.h"
#include "app/pages/StationListView.h"
#include "aprs/APRSData.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace tarvik {

class TStationListModel;

// What the Station List page uses of the circles page: Locate draws full size
// when it does, and Reload List holds the circle redraw while it reads the
// host's list.
struct TStationListCircles {
  std::function<bool()> FullSize;
  std::function<void()> HoldRedraw;
  std::function<void()> ResumeRedraw;
};

class TStationListPage : public QWidget {
  Q_OBJECT

 public:
  // Waits a number of 55 ms ticks while events are dispatched: Locate's blinks.
  using TWait = std::function<void(int ticks)>;

  TStationListPage(const TPageContext& context, host::TclsStationInfo& stationInfo, TStationListCircles circles,
                   TWait wait, TClipboardWriter clipboard, QWidget* parent);

  // Rebuilds the list from the store; see ShouldRefreshStationList.
  void RefreshObjectView(bool force);
  // Loads the host's own station list into the store.
  void ReadStationInfo();
  void btnClearListClick();
  void btnReloadListClick();
  void miCopyClick();
  void miLocateClick();
  void miRemoveClick();
  // The store's counters under the list: stations, expired, replaced.
  void ShowCounters();
  // The note above the list saying where its stations came from; an empty
  // text hides it. Clear List and Reload List hide it.
  void ShowHistoryNote(const QString& text);

  bool RefreshingList = false;  // set while the list is being filled

  // ---- Controls -----------------------------------------------------------
  QTableView* lvStations = nullptr;  // over StationModel
  QCheckBox* cbPauseUpdates = nullptr;
  QPushButton* btnClearList = nullptr;
  QPushButton* btnReloadList = nullptr;
  QLabel* lblStationCount = nullptr;
  QLabel* lblExpiredPackets = nullptr;
  QLabel* lblStationsReplaced = nullptr;
  QLabel* lblHistoryNote = nullptr;
  QAction* miCopy = nullptr;  // the list's pop-up menu
  QAction* miLocate = nullptr;
  QAction* miRemove = nullptr;
  TStationListModel* StationModel = nullptr;

 private:
  std::string SelectedStation() const;
  const aprs::TAprsPacket* FindStation(const std::string& callsign) const;
  // The range circle of Locate: pen width 2, full size when the circles page says so.
  void DrawLocateCircle(const aprs::TAprsPacket& station, std::int32_t color);

  TStationStore& m_store;
  THostLink m_host;
  TPageLog m_log;
  std::function<void(const QString& text)> m_showStatus;
  host::TclsStationInfo& m_stationInfo;
  TStationListCircles m_circles;
  TWait m_wait;
  TClipboardWriter m_clipboard;
};

}  // namespace tarvik
