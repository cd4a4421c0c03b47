// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the frame around its four pages ("Range Circles",
// "Station List", "Packet Log", "Coverage", each a widget of its own in
// app/pages): the page control, the bottom panel with "Close", the hint bar,
// the status bar with its clock, the tray icon, the host connection, the
// packet intake and the stored settings.
//
// Controls and state carry the names the rest of the program knows them by
// (`btnClose`, `ListChanged`). Each control's object name is its own name, by
// which the stored settings and the tests find it.
#pragma once

#include <QEvent>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Clock.h"
#include "app/RedrawTimer.h"
#include "app/Timing.h"
#include "app/TrayIcon.h"
#include "app/pages/CirclesPage.h"
#include "app/pages/CoveragePage.h"
#include "app/pages/DfPage.h"
#include "app/pages/PacketLogPage.h"
#include "app/pages/PageSupport.h"
#include "app/pages/StationListPage.h"
#include "app/pages/StationListView.h"
#include "aprs/APRSData.h"
#include "history/HistoryWriter.h"
#include "host/Oxbel32_TLB.h"
#include "stations/Intake.h"
#include "stations/StationStore.h"
#include "stations/circles/CircleExport.h"
#include "stations/reach/MeasuredReach.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace settings {
class TQtFormSettings;
}

namespace tarvik {

class TDM;

// The main window's private event carrying one parsed packet. The event owns
// the packet until WMDataAvailable takes it; an event that is never delivered
// (the window went first) frees it with itself.
class TDataAvailableEvent : public QEvent {
 public:
  static constexpr QEvent::Type WM_DATAAVAILABLE = static_cast<QEvent::Type>(1126);

  // `parsed`: the parser made the packet from its RawPacket, as it was
  // received, so that the cache may keep the line instead of the packet.
  explicit TDataAvailableEvent(std::unique_ptr<aprs::TAprsPacket> packet, bool parsed = false)
      : QEvent(WM_DATAAVAILABLE), m_packet(std::move(packet)), m_parsed(parsed) {}
  // The event of a batch: the window's own batch of parsed packets is due.
  struct TBatch {};
  static constexpr TBatch kBatch{};
  explicit TDataAvailableEvent(TBatch /*batch*/) : QEvent(WM_DATAAVAILABLE), m_parsed(true), m_batch(true) {}
  std::unique_ptr<aprs::TAprsPacket> TakePacket() { return std::move(m_packet); }
  bool Parsed() const { return m_parsed; }
  bool IsBatch() const { return m_batch; }

 private:
  std::unique_ptr<aprs::TAprsPacket> m_packet;
  bool m_parsed;
  bool m_batch = false;
};

// What the main window needs from its surroundings; tests pass fakes.
struct TMainFormServices {
  TDM* DM = nullptr;  // the settings' owner; without one nothing is restored or saved
  TTiming Timing;
  std::function<std::unique_ptr<TTrayIcon>()> MakeTray = &MakeDesktopTrayIcon;
  std::function<std::unique_ptr<aprs::TCacheTimer>()> MakeCacheTimer;  // empty: a QTimer
  TStationStore::TCacheMaker MakeCache;                                // empty: the plain cache
  std::function<void()> Terminate;                                     // empty: TApplication's
  TWallClock WallClock = &SystemWallClock;                             // the time the clock panels show
  TClipboardWriter Clipboard = &SystemClipboardWriter;                 // where Copy puts its text
  TExportPathAsker AskExportPath = &AskExportPathDialog;               // the file "Export..." writes
  // Where every line the host hands over is stored, and what the store is
  // filled from at start; none: no history.
  THistoryWriter* History = nullptr;
  // The same history for the Coverage page's own reading, and how it reads
  // it (empty: ComputeFromHistory); no database: the page shows the live rows.
  std::string HistoryDatabase;
  TCoverageCompute CoverageCompute;
};

// The window caption: title, " v", major.minor.release of the file version,
// " - Station Call Sign: " and the call ("Tarvik v1.0.0 - Station Call Sign: N0CALL").
QString CaptionFor(const QString& title, const QString& fileVersion, const std::string& myCall);

// The tray icon's tip: "Tarvik - right-click for options", or while the
// host's messages wait unread, how many ("Tarvik - 2 unread messages").
QString TrayTipFor(int unreadMessages);

// The icon of the window and the tray: three range circles.
QIcon TarvikIcon();

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kDesignLeft = 360;
  static constexpr int kDesignTop = 250;
  static constexpr int kDesignWidth = 633;
  static constexpr int kDesignHeight = 438;

  explicit TMainForm(host::THostRegistry& registry, TMainFormServices services = {});
  ~TMainForm() override;

  // ---- Handlers -----------------------------------------------------------
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void WMTrayIconCallback(int mouseEvent);
  void miRestoreClick();
  void miExitClick();
  void btnCloseClick();
  void clsOxbOxbel32IsClosing(host::TclsOxb& sender);
  void clsOxbDataAvailable(host::TclsOxb& sender);
  void WMDataAvailable(TDataAvailableEvent& message);
  void AppMinimize();
  void ApplicationEvents1Exception(const std::string& message);
  void PageControlChange();
  // The host's messages: how many wait unread (the tray's tip says so), and
  // one from `peer` that arrived (a notification from the tray).
  void SetMessagesWaiting(int unread);
  void MessageArrived(const QString& peer, const QString& text);
  // The five-second clock and the expiry age (TarvikMainClock.cpp).
  void tmrClockTimer();
  void edExpireTimeAge();

  // The packet log's writer, for every part of the window (TPacketLogPage).
  void AddLogLine(const std::string& text) { tsLogView->AddLogLine(text); }
  void FlushPacketLog() { tsLogView->FlushPacketLog(); }

  // The pages' handlers under the window's name, as the window's users call them.
  void RefreshObjectView(bool force) { tsStationList->RefreshObjectView(force); }
  void miCopyClick() { tsStationList->miCopyClick(); }
  void miLocateClick() { tsStationList->miLocateClick(); }
  void miRemoveClick() { tsStationList->miRemoveClick(); }
  void tmrRedrawCirclesTimer() { tsMain->tmrRedrawCirclesTimer(); }

  // ---- State --------------------------------------------------------------
  host::THostRegistry& Registry;
  std::unique_ptr<host::TclsOxb> clsOxb;  // from the first show until destruction
  std::unique_ptr<host::TclsStationInfo> clsStationInfo;
  std::unique_ptr<host::TclsMyInfo> clsMyInfo;
  std::unique_ptr<TTrayIcon> TrayIcon;
  // The stations heard, who heard whom directly, and the circles last drawn:
  // every packet enters through it.
  TStationStore Store;
  // The store's parts under the names the window's users know them by.
  const TMeasuredReach& Reach = Store.Reach();
  const std::vector<TExportCircle>& LastPassCircles = Store.LastPassCircles();
  std::unique_ptr<settings::TQtFormSettings> FormSettings;  // placement and stored control values
  std::string MyCall;
  bool ListChanged = false;

  const TTiming& Timing() const { return m_services.Timing; }

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void CreateControls();
  void CreatePages();
  void CreateBottomPanel();
  void CreateStatusBars();
  void CreateTrayMenu();
  void CreateClock();
  void Terminate();
  void RestoreFromTray();
  void PressDefaultButton();
  void LogProblems(const char* handler, const std::function<void()>& body) const {
    m_pageLog.LogProblems(handler, body);
  }
  void Guarded(const std::function<void()>& handler) const { m_pageLog.Guarded(handler); }
  // Fills the store from the history of the expiry age before `until`, then
  // lets the live packets held back meanwhile in, in the order heard.
  void RestoreFromHistory(std::int64_t until);
  // A live packet into the store; see TDataAvailableEvent for `parsed`.
  void TakeLive(std::unique_ptr<aprs::TAprsPacket> packet, bool parsed);
  void TakeLiveParsed(const aprs::TAprsPacket& packet);
  // The batch of packets read since its event was posted, in the order heard.
  void TakeBatch();
  TLogWriter PacketLogWriter();

  // ---- Controls -----------------------------------------------------------
  QTabWidget* PageControl = nullptr;
  TCirclesPage* tsMain = nullptr;             // "Range Circles"
  TStationListPage* tsStationList = nullptr;  // "Station List"
  TPacketLogPage* tsLogView = nullptr;        // "Packet Log"
  TCoveragePage* tsCoverage = nullptr;        // "Coverage"
  TDfPage* tsDirectionFinding = nullptr;      // "Direction Finding"
  QWidget* pnlBottom = nullptr;
  QWidget* pnlLinks = nullptr;  // left of the bottom panel: the donation label goes here
  QPushButton* btnClose = nullptr;
  QStatusBar* HintBar = nullptr;
  QStatusBar* StatusBar = nullptr;
  std::array<QLabel*, 3> StatusPanels{};  // 0: legal notice, 1: local clock, 2: UTC clock
  QTimer* tmrClock = nullptr;
  // Started by a packet with a DF report: the fixes follow a burst of reports
  // once, kDfFixDelayMs after its first.
  QTimer* tmrDfFix = nullptr;
  QMenu* mnuTrayPopup = nullptr;
  QAction* miRestore = nullptr;
  QAction* miExit = nullptr;
  // The circles page's redraw timer. Deleted with the window's other members,
  // before its widgets.
  std::unique_ptr<TRedrawTimerQt> tmrRedrawCircles;

  TMainFormServices m_services;
  TPageLog m_pageLog;
  bool m_shown = false;
  // Live packets wait here from the host's connection until the history has
  // filled the store, so that none is replaced by an older one of the history.
  bool m_holdLive = false;
  std::vector<std::pair<std::unique_ptr<aprs::TAprsPacket>, bool>> m_heldLive;  // the packet, and whether parsed
  // The host's lines read since the last batch event: its packets (a pool
  // reused batch after batch, the first m_batchCount of them filled), their
  // receive time, and whether its event is on its way.
  THostTextReader m_hostText;
  std::vector<std::unique_ptr<aprs::TAprsPacket>> m_batch;
  std::size_t m_batchCount = 0;
  aprs::TDateTime m_batchReceived{};
  bool m_batchPosted = false;
  bool m_appMinimizeInstalled = false;
};

}  // namespace tarvik
