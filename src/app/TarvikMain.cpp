// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TarvikMain.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Application.h"
#include "app/CacheTimer.h"
#include "app/HistoryLink.h"
#include "app/TarvikData.h"
#include "aprs/APRSParser.h"
#include "generated/TarvikVersion.h"
#include "history/HistoryRecord.h"
#include "settings/QtFormAdapters.h"
#include "stations/Intake.h"
#include "text/Text.h"
#include "widgets/Announce.h"
#include "widgets/ElidedLabel.h"
#include "widgets/PayPalLabel.h"
#include "widgets/SvgIcon.h"

namespace tarvik {

namespace {

constexpr int kFormShowFirstDelaySeconds = 2;
constexpr int kFormShowSecondDelaySeconds = 1;
constexpr int kIconSize = 32;

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString CaptionFor(const QString& title, const QString& fileVersion, const std::string& myCall) {
  const QStringList parts = fileVersion.split(QLatin1Char('.'));
  return title + QLatin1String(" v") + parts.mid(0, 3).join(QLatin1Char('.')) +
         QCoreApplication::translate("tarvik::TMainForm", " - Station Call Sign: ") + Latin1(myCall);
}

QString TrayTipFor(int unreadMessages) {
  if (unreadMessages <= 0) return QCoreApplication::translate("tarvik::TMainForm", "Tarvik - right-click for options");
  return unreadMessages == 1
             ? QCoreApplication::translate("tarvik::TMainForm", "Tarvik - 1 unread message")
             : QCoreApplication::translate("tarvik::TMainForm", "Tarvik - %1 unread messages").arg(unreadMessages);
}

QIcon TarvikIcon() {
  // The packaged SVG, sharp at any pixel ratio; the rings drawn here only if it cannot be read.
  if (QIcon icon = widgets::SvgIcon(QStringLiteral(":/icons/tarvik.svg")); !icon.isNull()) return icon;
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colours[] = {QColor(0, 160, 0), QColor(0, 0, 220), QColor(220, 0, 0)};
  int radius = kIconSize / 2 - 1;
  for (const QColor& colour : colours) {
    painter.setPen(QPen(colour, 2));
    painter.drawEllipse(QPoint(kIconSize / 2, kIconSize / 2), radius, radius);
    radius -= 5;
  }
  return QIcon(pixmap);
}

TMainForm::TMainForm(host::THostRegistry& registry, TMainFormServices services)
    : Registry(registry),
      Store(services.MakeCacheTimer ? services.MakeCacheTimer() : std::make_unique<TQtCacheTimer>(),
            services.MakeCache),
      m_services(std::move(services)) {
  m_pageLog.AddLogLine = [this](const std::string& text) { AddLogLine(text); };
  m_pageLog.Unhandled = [this](const std::string& message) { ApplicationEvents1Exception(message); };
  clsStationInfo = std::make_unique<host::TclsStationInfo>(Registry);
  clsMyInfo = std::make_unique<host::TclsMyInfo>(Registry);
  CreateControls();
  FormCreate();
  // Every control exists now, so the stored settings find theirs.
  if (m_services.DM != nullptr) {
    FormSettings = std::make_unique<settings::TQtFormSettings>(
        m_services.DM->SettingsFile, *this, [this](const std::string& line) { ApplicationEvents1Exception(line); });
    FormSettings->RestoreAfterCreate();
    tsMain->ShowRedrawPeriod();
    Store.SetMaxStations(
        m_services.DM->SettingsFile.ReadInteger(kCacheSection, kMaxStationsKey, aprs::kDefaultMaxStations));
  }
}

TMainForm::~TMainForm() {
  // Widgets that lose the focus while they are deleted would still report
  // their exit, after this window's members have gone.
  StopExitWatches(*this);
  if (FormSettings) FormSettings->SaveOnDestroy();
  FormDestroy();
}

// ---- Controls ----------------------------------------------------------------

void TMainForm::CreateControls() {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromLatin1(TApplication::kTitle));
  setWindowIcon(TarvikIcon());
  setGeometry(kDesignLeft, kDesignTop, kDesignWidth, kDesignHeight);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setCentralWidget(central);

  CreatePages();
  CreateBottomPanel();
  layout->addWidget(PageControl, 1);
  layout->addWidget(pnlBottom);
  CreateStatusBars();
  layout->addWidget(HintBar);
  CreateTrayMenu();
  CreateClock();
}

void TMainForm::CreatePages() {
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));

  tmrRedrawCircles = std::make_unique<TRedrawTimerQt>(this);
  tmrRedrawCircles->setObjectName(QStringLiteral("tmrRedrawCircles"));
  tmrRedrawCircles->SetOnTimer([this] { Guarded([this] { tmrRedrawCirclesTimer(); }); });

  // The log first: every other page writes to it.
  tsLogView = new TPacketLogPage(PageControl);
  // The status bar comes after the pages; the pages reach it only from their handlers.
  const TPageContext context{Store, THostLink(clsOxb), m_pageLog, [this](const QString& text) {
                               StatusPanels[0]->setText(text);
                               widgets::Announce(*StatusPanels[0], text);  // a screen reader hears it too
                             }};
  tsMain = new TCirclesPage(context, *tmrRedrawCircles, PageControl);
  TStationListCircles circles;
  circles.FullSize = [this] { return tsMain->FullSize(); };
  circles.HoldRedraw = [this] { tsMain->StopCircleRedraw(); };
  circles.ResumeRedraw = [this] { tsMain->ResumeCircleRedraw(); };
  tsStationList = new TStationListPage(
      context, *clsStationInfo, std::move(circles), [this](int ticks) { Timing().DelayTicks(ticks, true); },
      m_services.Clipboard, PageControl);
  PageControl->addTab(tsMain, tr("Range Circles"));
  PageControl->addTab(tsStationList, tr("Station List"));
  PageControl->addTab(tsLogView, tr("Packet Log"));
  tsCoverage = new TCoveragePage(context, m_services.AskExportPath,
                                 {m_services.HistoryDatabase, [this] { return MyCall; }, m_services.CoverageCompute},
                                 PageControl);
  PageControl->addTab(tsCoverage, tr("Coverage"));
  TDfPageServices dfServices{m_services.AskExportPath, m_services.Clipboard, [this] { return MyCall; },
                             // The circles go with a redraw of the map; those the user had drawn come back.
                             [this] {
                               if (!Store.LastPassCircles().empty()) tsMain->PlotCircles(tsMain->FullSize());
                               if (!Store.LastReachCircles().empty()) tsCoverage->DrawReachAgain();
                             }};
  tsDirectionFinding = new TDfPage(context, std::move(dfServices), PageControl);
  // Fixes are made off the window's thread; their answers come back through its event loop.
  Store.UseDfWorker(
      [this](std::function<void()> work) { QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection); });
  Store.OnDfFixes = [this] { tsDirectionFinding->FixesChanged(); };
  PageControl->addTab(tsDirectionFinding, tr("Direction Finding"));
  tmrDfFix = new QTimer(this);
  tmrDfFix->setObjectName(QStringLiteral("tmrDfFix"));
  tmrDfFix->setSingleShot(true);
  tmrDfFix->setInterval(kDfFixDelayMs);
  connect(tmrDfFix, &QTimer::timeout, this, [this] { tsDirectionFinding->UpdateFixes(); });
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });

  // The window's default button: Enter presses "&Draw Circles" unless the
  // focus is on another button, which Enter then presses instead.
  for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { PressDefaultButton(); });
  }
  // The expiry age is the clock's, though its box sits with the drawing controls.
  WatchExit(tsMain->edExpireAge, [this] { edExpireTimeAge(); });
}

void TMainForm::CreateBottomPanel() {
  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  auto* layout = new QHBoxLayout(pnlBottom);
  pnlLinks = new QWidget(pnlBottom);
  pnlLinks->setObjectName(QStringLiteral("pnlLinks"));
  new QHBoxLayout(pnlLinks);
  pnlLinks->layout()->setContentsMargins(0, 0, 0, 0);
  if (auto* donation = widgets::CreatePayPalLabel1(pnlLinks)) pnlLinks->layout()->addWidget(donation);
  btnClose = new QPushButton(tr("Close"), pnlBottom);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  SetHint(btnClose, tr("Press to exit this application"));
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  layout->addWidget(pnlLinks);
  layout->addStretch(1);
  layout->addWidget(btnClose);
}

void TMainForm::CreateStatusBars() {
  HintBar = new QStatusBar(this);
  HintBar->setObjectName(QStringLiteral("HintBar"));
  HintBar->setSizeGripEnabled(false);
  SetHint(HintBar, tr("This is where program hints are displayed (like this one)"));

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  setStatusBar(StatusBar);
  const QString designTexts[] = {QString(), tr("Local"), tr("UTC")};
  for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
    StatusPanels[i] = i == 0 ? new widgets::TElidedLabel(StatusBar) : new QLabel(StatusBar);
    StatusPanels[i]->setText(designTexts[i]);
    StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
  }
  StatusBar->addWidget(StatusPanels[0], 1);
  StatusBar->addPermanentWidget(StatusPanels[1]);
  StatusBar->addPermanentWidget(StatusPanels[2]);
}

void TMainForm::CreateTrayMenu() {
  mnuTrayPopup = new QMenu(this);
  mnuTrayPopup->setObjectName(QStringLiteral("mnuTrayPopup"));
  miRestore = mnuTrayPopup->addAction(tr("Restore"));
  miRestore->setObjectName(QStringLiteral("miRestore"));
  miExit = mnuTrayPopup->addAction(tr("Exit"));
  miExit->setObjectName(QStringLiteral("miExit"));
  connect(miRestore, &QAction::triggered, this, [this] { miRestoreClick(); });
  connect(miExit, &QAction::triggered, this, [this] { miExitClick(); });
}

// ---- Life cycle ----------------------------------------------------------------

void TMainForm::FormCreate() {
  LogProblems("FormCreate", [this] {
    aprs::RelaxedPhgChecking = true;
    StatusPanels[0]->setText(QLatin1Char(' ') + QString::fromLatin1(TARVIK_LEGAL_NOTICE));
    m_appMinimizeInstalled = true;
    TrayIcon = m_services.MakeTray ? m_services.MakeTray() : nullptr;
    if (!TrayIcon) TrayIcon = std::make_unique<TNoTrayIcon>();
    TrayIcon->OnCallback = [this](int mouseEvent) { WMTrayIconCallback(mouseEvent); };
    TrayIcon->Add(TarvikIcon(), TrayTipFor(0), mnuTrayPopup);
  });
}

void TMainForm::FormShow() {
  std::int64_t restoreUntil = 0;
  LogProblems("FormShow", [this, &restoreUntil] {
    Timing().Delay(kFormShowFirstDelaySeconds, true);
    PageControl->setCurrentWidget(tsMain);
    // The expiry age before the host starts: it restores its list, and the
    // store its stations, of that age.
    edExpireTimeAge();
    // The history up to here is the last run's; what the host hands over from
    // here on is this run's, held back until the history has filled the store.
    restoreUntil = UnixTime(aprs::NowUtc());
    m_holdLive = m_services.History != nullptr;

    clsOxb = std::make_unique<host::TclsOxb>(Registry);
    clsOxb->AutoConnect = false;
    clsOxb->ConnectKind = host::TConnectKind::ckRunningOrNew;
    clsOxb->OnOxbel32IsClosing = [this](host::TclsOxb& sender) { clsOxbOxbel32IsClosing(sender); };
    clsOxb->OnDataAvailable = [this](host::TclsOxb& sender) { clsOxbDataAvailable(sender); };
    clsOxb->Connect();

    Timing().Delay(kFormShowSecondDelaySeconds, true);

    clsOxb->GetMyInfo(clsMyInfo->DefaultInterface());
    MyCall = text::Upper(host::NarrowText(clsMyInfo->GetMyCallsign()));
    setWindowTitle(
        CaptionFor(QString::fromLatin1(TApplication::kTitle), QString::fromLatin1(TARVIK_FILE_VERSION), MyCall));
    edExpireTimeAge();
    tsStationList->ReadStationInfo();
  });
  // After the host's list, which stamps its stations with the time it was
  // read: the history's packets bring back their own times. The held packets
  // go in also when the host failed.
  RestoreFromHistory(restoreUntil);
}

void TMainForm::RestoreFromHistory(std::int64_t until) {
  if (m_services.History != nullptr && until > 0) {
    LogProblems("RestoreFromHistory", [this, until] {
      const TRestored restored = RestoreStations(*m_services.History, Store, until, MyCall);
      AddLogLine(RestoredLogLine(restored));
      tsStationList->ShowHistoryNote(RestoredNote(restored));
      ListChanged = true;
      if (Store.DfFixesDue() && !tmrDfFix->isActive()) tmrDfFix->start();
    });
  }
  m_holdLive = false;
  auto held = std::move(m_heldLive);
  m_heldLive.clear();
  for (auto& [packet, parsed] : held) TakeLive(std::move(packet), parsed);
}

void TMainForm::FormDestroy() {
  LogProblems("FormDestroy", [this] {
    if (clsOxb) {
      clsOxb->Disconnect();
      clsOxb.reset();
    }
    if (TrayIcon) TrayIcon->Delete();
  });
}

void TMainForm::Terminate() {
  if (m_services.Terminate) {
    m_services.Terminate();
  } else {
    TApplication::TerminateRunning(0);
  }
}

// ---- Handlers --------------------------------------------------------------

void TMainForm::btnCloseClick() { Terminate(); }

void TMainForm::clsOxbOxbel32IsClosing(host::TclsOxb&) { Terminate(); }

void TMainForm::miExitClick() {
  LogProblems("miExitClick", [this] {
    TrayIcon->Delete();
    Terminate();
  });
}

void TMainForm::RestoreFromTray() {
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TMainForm::miRestoreClick() {
  LogProblems("miRestoreClick", [this] { RestoreFromTray(); });
}

void TMainForm::WMTrayIconCallback(int mouseEvent) {
  LogProblems("WMTrayIconCallback", [this, mouseEvent] {
    if (mouseEvent == kTrayLeftDoubleClick) {
      RestoreFromTray();
    } else if (mouseEvent == kTrayRightButtonDown) {
      mnuTrayPopup->popup(QCursor::pos());
    }
  });
}

void TMainForm::SetMessagesWaiting(int unread) {
  LogProblems("SetMessagesWaiting", [this, unread] {
    if (TrayIcon) TrayIcon->SetTip(TrayTipFor(unread));
  });
}

void TMainForm::MessageArrived(const QString& peer, const QString& text) {
  LogProblems("MessageArrived", [this, &peer, &text] {
    if (TrayIcon) TrayIcon->Notify(tr("Message from %1").arg(peer), text);
  });
}

void TMainForm::AppMinimize() {
  // Without an icon in the tray the taskbar entry is the only way back.
  if (!TrayIcon || !TrayIcon->Available() || !TrayIcon->Visible()) return;
  QTimer::singleShot(0, this, [this] {
    if (isMinimized()) hide();
  });
}

void TMainForm::ApplicationEvents1Exception(const std::string& message) { AddLogLine(message); }

void TMainForm::PressDefaultButton() {
  auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
  if (focused != nullptr && focused->isVisible() && focused->isEnabled()) {
    focused->click();
    return;
  }
  QPushButton* button = tsMain->btnDrawCircles;
  if (button->isVisible() && button->isEnabled()) button->click();
}

// ---- Packet intake -----------------------------------------------------------

void TMainForm::clsOxbDataAvailable(host::TclsOxb& sender) {
  LogProblems("clsOxbDataAvailable", [this, &sender] {
    // The lines of one turn of the event loop share their receive time and one posted event.
    if (!m_batchPosted) m_batchReceived = aprs::NowUtc();
    if (m_batchCount == m_batch.size()) m_batch.emplace_back();
    std::unique_ptr<aprs::TAprsPacket>& slot = m_batch[m_batchCount];
    if (!slot) slot = std::make_unique<aprs::TAprsPacket>();
    aprs::TAprsPacket& packet = *slot;
    const bool parsed = m_hostText.Read(sender.GetPacket(), packet, m_batchReceived);
    if (!m_hostText.HasLine()) return;
    // Every line is stored, a packet or not; the writer's thread does the writing.
    if (m_services.History != nullptr)
      m_services.History->Add(RecordOfHostLine(m_hostText.Line(), parsed ? &packet : nullptr, MyCall));
    if (!parsed) return;
    if (NeedsPathStrings(packet)) aprs::SetPathStrings(packet);
    // Nothing more inside the host's call: the packet goes through our own
    // queue, while its station's slot in the cache comes from memory.
    Store.Expect(packet);
    ++m_batchCount;
    if (m_batchPosted) return;
    m_batchPosted = true;
    QCoreApplication::postEvent(this, new TDataAvailableEvent(TDataAvailableEvent::kBatch));
  });
}

void TMainForm::WMDataAvailable(TDataAvailableEvent& message) {
  if (message.IsBatch()) {
    TakeBatch();
    return;
  }
  std::unique_ptr<aprs::TAprsPacket> packet = message.TakePacket();
  if (!packet) return;
  if (m_holdLive) {
    m_heldLive.emplace_back(std::move(packet), message.Parsed());
    return;
  }
  TakeLive(std::move(packet), message.Parsed());
}

void TMainForm::TakeBatch() {
  // Lines the host hands over meanwhile start the next batch in a pool of their own.
  std::vector<std::unique_ptr<aprs::TAprsPacket>> batch = std::exchange(m_batch, {});
  const std::size_t count = std::exchange(m_batchCount, 0);
  m_batchPosted = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (m_holdLive)
      m_heldLive.emplace_back(std::move(batch[i]), true);
    else
      TakeLiveParsed(*batch[i]);
  }
  // The packets' memory serves the next batch.
  if (m_batch.empty()) m_batch = std::move(batch);
}

void TMainForm::TakeLive(std::unique_ptr<aprs::TAprsPacket> packet, bool parsed) {
  if (parsed) {
    TakeLiveParsed(*packet);
    return;
  }
  LogProblems("WMDataAvailable", [this, &packet] {
    // A rejected packet is freed, unlogged.
    if (Store.Take(std::move(packet), MyCall, PacketLogWriter())) ListChanged = true;
    if (Store.DfFixesDue() && !tmrDfFix->isActive()) tmrDfFix->start();
  });
}

void TMainForm::TakeLiveParsed(const aprs::TAprsPacket& packet) {
  LogProblems("WMDataAvailable", [this, &packet] {
    // Of a parsed packet the cache keeps its line.
    if (Store.TakeParsed(packet, MyCall, PacketLogWriter())) ListChanged = true;
    if (Store.DfFixesDue() && !tmrDfFix->isActive()) tmrDfFix->start();
  });
}

TLogWriter TMainForm::PacketLogWriter() {
  return [this](const std::string& line) { tsLogView->QueuePacketLogLine(line); };
}

// ---- Qt events ----------------------------------------------------------------

bool TMainForm::event(QEvent* e) {
  if (e->type() == TDataAvailableEvent::WM_DATAAVAILABLE) {
    WMDataAvailable(static_cast<TDataAvailableEvent&>(*e));
    return true;
  }
  if (e->type() == QEvent::StatusTip) {
    HintBar->showMessage(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  return QMainWindow::event(e);
}

void TMainForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (m_shown) return;
  m_shown = true;
  // Run once the window is on the screen, so it is visible while FormShow
  // waits for the host.
  QMetaObject::invokeMethod(
      this, [this] { FormShow(); }, Qt::QueuedConnection);
}

void TMainForm::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange && m_appMinimizeInstalled && isMinimized()) AppMinimize();
}

void TMainForm::closeEvent(QCloseEvent* e) {
  if (FormSettings) FormSettings->SaveOnClose();
  e->accept();
  Terminate();
}

}  // namespace tarvik
