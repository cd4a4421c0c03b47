// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/MapWindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "aprs/APRSParser.h"
#include "history/HistoryStore.h"
#include "standin/map/FindBox.h"
#include "standin/map/HeardByMenu.h"
#include "standin/map/HeardStation.h"
#include "standin/map/MapReadout.h"
#include "standin/map/StationFilter.h"
#include "standin/mapwindow/MapKeys.h"
#include "standin/tiles/TileFetcher.h"
#include "text/Text.h"
#include "text/Units.h"
#include "widgets/Announce.h"

namespace standin {

namespace {

// Pixel limits handed to every Fitting of the view; FitArea also reads MinPixels from them as the
// least height it will narrow an area to fit.
constexpr TMercatorView::TLimits kWindowLimits{120, 1400};
constexpr int kOpeningPixelWidth = 900;
// Wheel deltas come in eighths of a degree, 120 to a notch; a smooth wheel sends parts of one.
constexpr double kWheelStep = 120.0;  // one notch of a wheel
constexpr int kFrameWatchMs = 100;
constexpr int kFrameWatchTicks = 30;  // three seconds: a desktop frames a window well within them
constexpr double kZoomPerNotch = 1.25;
constexpr double kFoundRegionMinutes = 120.0;  // a station found is shown in a view at most 2 degrees wide
constexpr int kFindMargin = 8;
// A press and release within 3 pixels (Manhattan) count as a click, not a drag.
constexpr int kClickSlop = 3;
constexpr int kMaxFramesPerSecond = 30;
// Integer division: 33 ms, so frames come at most about 30 a second.
constexpr qint64 kFrameMilliseconds = 1000 / kMaxFramesPerSecond;
constexpr int kMaxFeedFramesPerSecond = 4;
// 250 ms: feed changes alone repaint at most four times a second.
constexpr qint64 kFeedFrameMilliseconds = 1000 / kMaxFeedFramesPerSecond;
constexpr qint64 kFeedCostShare = 5;  // a feed's frames take at most one part in this many of the time

}  // namespace

// ---- TMapWindow ------------------------------------------------------------

TMapWindow::TMapWindow(std::shared_ptr<TStandInMap> map, QWidget* parent)
    : QWidget(parent),
      m_map(std::move(map)),
      m_view(TMercatorView::Fitting(m_map->Bounds(), kOpeningPixelWidth, kWindowLimits)) {
  setWindowTitle(tr("Oxbel32 - Map"));
  // The layers are given the whole rect to paint; Qt does not erase the window before paintEvent.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Strong focus lets the window take key presses, which keyPressEvent turns into map keys.
  setFocusPolicy(Qt::StrongFocus);
  // Tracking sends moves with no button held, so the pointer's readout follows the mouse.
  setMouseTracking(true);
  setAccessibleName(tr("Map"));
  setAccessibleDescription(
      tr("Arrow keys move the map, + and - zoom, N and P step through the stations in view; "
         "Help > Keyboard Shortcuts lists every key."));
  // The status bar lies over the map's foot, so the map keeps the window's size.
  m_status = new QStatusBar(this);
  m_status->setSizeGripEnabled(false);
  widgets::AnnounceMessages(*m_status);
  m_pointer = new QLabel(m_status);
  m_pointer->setObjectName(QStringLiteral("lblPointer"));
  m_status->addWidget(m_pointer);
  m_find = new TFindBox(this);
  // A name chosen in the find box centres the map on that station and opens its info.
  m_find->OnChosen = [this](const QString& name) { GoToStation(name); };
  m_info = new TStationInfoPanel(this);
  m_info->OnClose = [this] { CloseInfo(); };
  m_info->OnCentre = [this] {
    // The panel's station is read from the live list; with none open, or one with no position,
    // centring does nothing.
    const TMapStation* station = m_infoIndex ? m_stations.At(*m_infoIndex) : nullptr;
    if (!station || !station->HasPosition) return;
    m_view.CentreOn(station->World(), kMinutesAroundTheWorld);
    ViewChanged();
  };
  m_info->OnFollow = [this](bool on) {
    // Turning follow on centres at once; later packets of the station centre it again through
    // StationHeardAt while the panel follows.
    if (on) m_info->OnCentre();
  };
  m_info->OnCopy = [this] {
    // The index is checked against the live list, which may have shrunk since the panel opened.
    if (!m_heard || !m_infoIndex || *m_infoIndex >= m_heard->size()) return;
    const THeardStation& heard = (*m_heard)[*m_infoIndex];
    if (!heard.HasPosition) return;
    // Decimal degrees: what other programs, and the host's own position setting, take.
    QGuiApplication::clipboard()->setText(
        QStringLiteral("%1, %2").arg(heard.Latitude, 0, 'f', 5).arg(heard.Longitude, 0, 'f', 5));
    // The message stays for five seconds.
    m_status->showMessage(tr("Position of %1 copied").arg(m_info->Title()), 5000);
  };
  m_info->OnReport = [this] { ShowFullReport(); };
  m_info->OnHeardBy = [this](tarvik::TNetworkWindow window) {
    // Heard by is asked for by the open station's live name.
    if (m_infoIndex) ShowHeardBy(std::string(NameAt(*m_infoIndex)), window);
  };
  // While the panel is open RefreshInfo runs once a second, so the age it shows keeps counting.
  m_infoAge.setInterval(1000);
  m_frameWatch.setInterval(kFrameWatchMs);
  // The tick count lives in the mutable lambda: after 30 ticks the watch stops whether or not the
  // frame was found; CheckFramed stops it sooner when it is.
  connect(&m_frameWatch, &QTimer::timeout, this, [this, ticks = 0]() mutable {
    CheckFramed();
    if (++ticks >= kFrameWatchTicks) m_frameWatch.stop();
  });
  connect(&m_infoAge, &QTimer::timeout, this, &TMapWindow::RefreshInfo);
  // In the Map menu once the host has made it; the window's own action before that.
  m_findAction = new QAction(tr("&Find station..."), this);
  m_findAction->setObjectName(QStringLiteral("actFind"));
  // Find's standard shortcut; adding the action to the window makes it work before any menu holds
  // it.
  m_findAction->setShortcut(QKeySequence::Find);
  addAction(m_findAction);
  connect(m_findAction, &QAction::triggered, this, &TMapWindow::OpenFind);
  // Each state label goes into the bar in the order it is made, so the calls below set their
  // left-to-right order.
  const auto stateLabel = [this](const char* name) {
    auto* label = new QLabel(m_status);
    label->setObjectName(QLatin1String(name));
    // After the pointer's place, so that the corner on the right stays for the tiles' attribution.
    m_status->addWidget(label);
    return label;
  };
  // The feed's state is the longest: it gives way, cut short, when the window is narrow.
  m_feed = new TElidedLabel(m_status);
  m_feed->setObjectName(QStringLiteral("lblFeed"));
  // Stretch 1 hands the feed's label whatever width the other labels leave.
  m_status->addWidget(m_feed, 1);
  m_feedStates = new QWidget(m_status);
  m_feedStates->setObjectName(QStringLiteral("wFeedStates"));
  auto* feedStates = new QHBoxLayout(m_feedStates);
  feedStates->setContentsMargins(0, 0, 0, 0);
  m_status->addWidget(m_feedStates);
  // Hidden until ShowFeedStates has more than one state to show.
  m_feedStates->hide();
  m_heardCount = stateLabel("lblHeard");
  m_tilesState = stateLabel("lblTiles");
  m_detailProblem = stateLabel("lblMapDetail");
  // Shown only when SetMapDetail reports a problem.
  m_detailProblem->hide();
  m_heardByState = stateLabel("lblHeardBy");
  // Shown only while ShowHeardByState has text.
  m_heardByState->hide();
  ShowHostState(tr("no feed"), 0);
  // The menu bar lies over the map's top, as the status bar over its foot.
  m_menuBar = new QMenuBar(this);
  m_timeBar = new TTimeBar(this);
  m_timeBar->hide();
  m_timeBar->OnLookAt = [this](std::optional<std::int64_t> time) { ShowPast(time); };
  // The window takes the view's size, so the resizeEvent that follows finds them equal and leaves
  // the view as fitted.
  resize(m_view.PixelWidth(), m_view.PixelHeight());
  // Until the user moves the map it reports exactly the bounds it opened with.
  m_map->SetBounds(m_view.VisibleArea());
  // Map changes come from the feed, so they repaint at the feed's slower rate.
  m_map->OnChanged = [this] { ScheduleRepaint(true); };
  // Single-shot: each ScheduleRepaint sets the one timer again, and many changes end in one
  // update.
  m_repaintTimer.setSingleShot(true);
  connect(&m_repaintTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
  // Seconds since the window was made, on the steady clock; stations' HeardAt times and all ages
  // here are measured on it, so wall-clock changes do not move them.
  Clock = [started = std::chrono::steady_clock::now()] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  // Wall-clock seconds since 1970, for the history's heard-by reads.
  UtcNow = [] { return QDateTime::currentSecsSinceEpoch(); };
}

TMapWindow::~TMapWindow() {
  // Joined before anything goes: an answer it posts after is dropped with the window's events.
  m_pastWorker.reset();
  m_heardByWorker.reset();
  // The map is shared and may outlive the window, while its callback captures this.
  m_map->OnChanged = nullptr;
}

void TMapWindow::SetHeardStations(const THeardStations* heard) {
  // The list is held by pointer, not owned.
  m_heard = heard;
  // The panel closes and the map's stations are rebuilt from the list, each timed as heard now.
  CloseInfo();
  m_stations.Clear();
  if (m_heard)
    for (std::size_t i = 0; i < m_heard->size(); ++i) StationHeard(i);
}

void TMapWindow::StationHeard(std::size_t index) { StationHeardAt(index, Clock()); }

void TMapWindow::StationHeardAt(std::size_t index, double time) {
  if (!m_heard || index >= m_heard->size()) return;
  const THeardStation& heard = (*m_heard)[index];
  // The given time becomes the station's HeardAt, from which its age is reckoned.
  m_stations.Update(index, heard.SymbolTable, heard.SymbolCode, heard.HasPosition, heard.Latitude, heard.Longitude,
                    time);
  m_stations.SetHowHeard(index, KindOf(heard.SymbolTable, heard.SymbolCode, heard.PlacedBySender),
                         HeardViaInternet(heard));
  // While a past window shows, the layer's labels belong to the past list's indexes; they are all
  // forgotten when it closes, so none is dropped here.
  if (!m_past) m_stationsLayer.ForgetLabel(index);
  // A weather station's label carries its weather: only its lines are read for it.
  if (heard.SymbolCode == '_') {
    const auto packet = aprs::ParsePacket(heard.Line());
    // A line that fails to parse or carries no weather leaves the station's last weather as it
    // was.
    if (packet && packet->HasWeather) m_stations.SetWeather(index, WeatherReadingOf(*packet));
  }
  if (m_infoIndex == index) {
    RefreshInfo();
    // A followed station is centred on at each new packet.
    if (m_info->Following()) m_info->OnCentre();
  }
  ScheduleRepaint(true);
}

// Only the kind and the Internet flag change; the position and the heard time stay.
void TMapWindow::StationHowHeard(std::size_t index) {
  if (!m_heard || index >= m_heard->size()) return;
  const THeardStation& heard = (*m_heard)[index];
  m_stations.SetHowHeard(index, KindOf(heard.SymbolTable, heard.SymbolCode, heard.PlacedBySender),
                         HeardViaInternet(heard));
  if (m_infoIndex == index) RefreshInfo();
  ScheduleRepaint(true);
}

bool TMapWindow::TShownStations::Shown(std::uint32_t index, double now) const {
  // With no filter on, every station shows and no list is read.
  if (!Filtering()) return true;
  const TMapStation* station = Stations().At(index);
  // The filter reads the past list while one shows, as the indexes are then its own.
  const THeardStations* heard = m_window.m_past ? &m_window.m_past->Heard : m_window.m_heard;
  return station != nullptr && heard && index < heard->size() &&
         FilterShows(m_window.m_filter, *station, (*heard)[index], now, m_window.m_own);
}

std::string_view TMapWindow::TShownStations::NameAt(std::size_t index) const {
  // Live, names come from the live list; in a past window from the past list, empty past its end.
  if (!m_window.m_past) return m_window.NameAt(index);
  const THeardStations& heard = m_window.m_past->Heard;
  return index < heard.size() ? heard[index].Callsign() : std::string_view();
}

void TMapWindow::SetHistory(tarvik::THistoryStore* history, const std::string& database) {
  // The old workers go first, joined as in the destructor, so none answers for the old store.
  m_pastWorker.reset();
  m_heardByWorker.reset();
  m_heardByCache.Clear();
  m_history = history;
  ShowPast(std::nullopt);
  ClearHeardBy();
  m_timeBar->setVisible(history != nullptr);
  if (!history) return;
  // Each new worker gets a fresh number: a queued answer or progress from a replaced worker no
  // longer matches m_heardByWorkers and is dropped.
  const std::uint64_t heardByWorker = ++m_heardByWorkers;
  // Without a database name no worker is made; ShowPast and ShowHeardBy then read on this thread.
  if (!database.empty())
    m_heardByWorker = std::make_unique<THeardByWorker>(
        [database] { return tarvik::OpenHistory(database).Store; },
        [this, worker = heardByWorker](THeardByAnswer answer) {
          // Carried to this window's thread as the past windows are.
          auto carried = std::make_shared<THeardByAnswer>(std::move(answer));
          QMetaObject::invokeMethod(
              this,
              [this, worker, carried] {
                // Dropped also when a newer request went out after this one.
                if (worker == m_heardByWorkers && m_heardByWorker && carried->Request == m_heardByWorker->Latest())
                  HeardByAnswered(*carried);
              },
              Qt::QueuedConnection);
        },
        [this, worker = heardByWorker](std::uint64_t request, int percent) {
          QMetaObject::invokeMethod(
              this,
              [this, worker, request, percent] {
                // Progress is dropped too once ClearHeardBy or an answer has ended the computing.
                if (worker != m_heardByWorkers || !m_heardByWorker || request != m_heardByWorker->Latest() ||
                    !m_heardByComputing)
                  return;
                ShowHeardByState(
                    tr("Heard by %1: computing... %2%").arg(QString::fromStdString(m_heardByStation)).arg(percent));
              },
              Qt::QueuedConnection);
        });
  if (!database.empty())
    m_pastWorker = std::make_unique<TPastWindowWorker>(
        [database] { return tarvik::OpenHistory(database).Store; },
        [this, worker = ++m_pastWorkers](TPastAnswer answer) {
          // Carried to this window's thread; an answer overtaken on its way, or
          // one of a worker since replaced, is dropped there.
          auto carried = std::make_shared<TPastAnswer>(std::move(answer));
          QMetaObject::invokeMethod(
              this,
              [this, worker, carried] {
                if (worker == m_pastWorkers && m_pastWorker && carried->Request == m_pastWorker->Latest())
                  PastAnswered(std::move(*carried));
              },
              Qt::QueuedConnection);
        });
  // The oldest packet is the first of a read from the start: one step of the table's order.
  m_timeBar->FirstHeld = [this]() -> std::optional<std::int64_t> {
    std::optional<std::int64_t> first;
    if (!m_history) return first;
    try {
      m_history->Read({}, [&first](const tarvik::THistoryRecord& record) {
        first = record.Time;
        return false;
      });
    } catch (const tarvik::THistoryError&) {
      // No span to show: the bar stays at the present, and a look back says why.
    }
    return first;
  };
  m_timeBar->Refresh();
  // The time bar's visibility changes the foot's height, so the bars and the panel are placed
  // again.
  PlaceBars();
}

void TMapWindow::ShowPast(std::optional<std::int64_t> time) {
  // With no history every look back is refused and the map goes live.
  m_pastAsked = m_history ? time : std::nullopt;
  if (!m_pastAsked) {
    // A read on its way is cancelled; its answer would be dropped anyway by the empty m_pastAsked.
    if (m_pastWorker) m_pastWorker->Cancel();
    m_pastLoading = false;
    m_timeBar->ShowLoading(false);
    if (m_past) {
      // Indexes of a past window are not those of the live list: labels are laid out again.
      m_stationsLayer.ForgetLabels();
      m_past.reset();
    }
    update();
    return;
  }
  // The window's width comes from the filters' age, which SetFilter relies on to read again.
  const std::int64_t width = PastWindowSeconds(m_filter);
  if (m_pastWorker) {
    // The answer comes later through PastAnswered; until then the map shows what it did and the
    // bar shows loading.
    m_pastWorker->Ask(*time, width);
    m_pastLoading = true;
    m_timeBar->ShowLoading(true);
    return;
  }
  // No worker: read on this thread, the window waiting; no answer leaves the map as it was.
  if (auto answer = ReadPastAnswer(*m_history, *time, width)) PastAnswered(std::move(*answer));
}

void TMapWindow::PastAnswered(TPastAnswer answer) {
  // The user went live before the answer came: it is dropped.
  if (!m_pastAsked) return;
  m_pastLoading = false;
  m_timeBar->ShowLoading(false);
  if (answer.Past)
    m_timeBar->ShowCost(tr("%1 packets, %2 stations read in %3 ms")
                            .arg(answer.Past->Packets)
                            .arg(answer.Past->Heard.size())
                            .arg(answer.Milliseconds));
  else {
    // A failed read shows its error in the bar and, for ten seconds, in the status bar.
    m_timeBar->ShowCost(QString::fromStdString(answer.Error));
    m_status->showMessage(QString::fromStdString(answer.Error), 10000);
  }
  // Indexes of a past window are not those of the live list: labels are laid
  // out again, and the info panel, which follows a live station, closes.
  if (answer.Past || m_past) {
    m_stationsLayer.ForgetLabels();
    if (answer.Past) CloseInfo();
  }
  // An answer with no past, as on an error, leaves m_past empty, and the live stations are drawn.
  m_past = std::move(answer.Past);
  update();
}

void TMapWindow::SetFilter(const TMapFilter& filter) {
  // Compared before m_filter is replaced: ages of 0 and 60 minutes both give 3600 seconds, so
  // switching between them reads nothing again.
  const bool widthChanged = PastWindowSeconds(filter) != PastWindowSeconds(m_filter);
  m_filter = filter;
  // A past window is as wide as the filters' age: another age reads it again.
  if (m_pastAsked && widthChanged) ShowPast(m_pastAsked);
  update();
}

void TMapWindow::SetOwnPosition(const std::optional<TOwnPosition>& own) {
  m_own = own;
  m_heardByCache.Clear();  // the own station's reach is measured from its place
  RefreshInfo();
  update();
}

void TMapWindow::SetWeatherUnits(const TWeatherUnits& units) {
  // Same units: nothing to lay out again.
  if (units == m_weatherUnits) return;
  m_weatherUnits = units;
  // Weather labels carry the units, so every label is laid out anew.
  m_stationsLayer.ForgetLabels();
  RefreshInfo();
  update();
}

std::string_view TMapWindow::NameAt(std::size_t index) const {
  // An empty name for an index past the list's end, or with no list.
  return m_heard && index < m_heard->size() ? (*m_heard)[index].Callsign() : std::string_view();
}

// The list removes by moving its last entry into the gap: with five stations and index 1 removed,
// a panel open on index 4, now equal to the new size, follows that station to 1.
void TMapWindow::StationRemoved(std::size_t index) {
  // The list's last entry takes the removed one's place.
  if (m_infoIndex == index)
    CloseInfo();
  else if (m_heard && m_infoIndex == m_heard->size())
    m_infoIndex = index;
  // Labels of both the removed index and the old last index are stale now.
  m_stationsLayer.ForgetLabel(index);
  m_stationsLayer.ForgetLabel(m_stations.Size() - 1);
  // The map's stations are one ahead of the shrunk list only when this removal is all that
  // changed.
  if (m_heard && m_stations.Size() == m_heard->size() + 1) {
    m_stations.Remove(index);
  } else {
    SetHeardStations(m_heard);  // out of step with the list: learnt again from it
  }
  ScheduleRepaint(true);
}

// A frame waits the longer of what is left of the 33 ms frame and the last frame's cost, less the
// time since it ended: a 10 ms frame ended 5 ms ago gives max(23, 10) - 5 = 18 ms; never below 0.
qint64 RepaintDelay(qint64 sinceLastEnd, qint64 lastCost) {
  return std::max<qint64>(0, std::max(kFrameMilliseconds - lastCost, lastCost) - sinceLastEnd);
}

qint64 FeedRepaintDelay(qint64 sinceLastEnd, qint64 lastCost) {
  // A feed also waits at least 250 ms, or five times the last cost when that is more: with the
  // figures above, max(18, 250 - 5) = 245 ms.
  const qint64 gap = std::max(kFeedFrameMilliseconds, kFeedCostShare * lastCost);
  return std::max(RepaintDelay(sinceLastEnd, lastCost), gap - sinceLastEnd);
}

void TMapWindow::ScheduleRepaint(bool fromFeed) {
  // Many changes make one frame; a frame already due sooner stays so.
  qint64 delay = 0;
  // Before the first paint there is no cost to go by, and the repaint comes at once.
  if (m_sinceLastPaint.isValid()) {
    const qint64 since = m_sinceLastPaint.elapsed();
    delay = fromFeed ? FeedRepaintDelay(since, m_lastPaintCost) : RepaintDelay(since, m_lastPaintCost);
  }
  // A timer already running that fires no later than this delay is kept.
  if (m_repaintTimer.isActive() && m_repaintTimer.remainingTime() <= delay) return;
  m_repaintTimer.stop();
  // update() itself folds repeated calls into one paint.
  if (delay == 0)
    update();
  else
    m_repaintTimer.start(static_cast<int>(delay));
}

QString TMapWindow::StationTitleAt(QPointF pixel) const {
  const std::size_t index = StationNear(pixel);
  const TMapStation* station = m_shown.Stations().At(index);
  // A miss leaves no station at that index, and no tooltip title.
  if (!station) return {};
  const std::string_view name = m_shown.NameAt(index);
  // Names are taken as Latin-1 bytes.
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) + QStringLiteral(": ") +
         SymbolTitle(station->SymbolTable, station->SymbolCode);
}

QString TMapWindow::StationReportAt(QPointF pixel) const {
  const std::size_t index = StationNear(pixel);
  // Live, the full parsed report; a past window has only its raw line.
  if (!m_past) return ReportOf(index);
  // A past station's latest line as it was heard.
  if (index >= m_past->Heard.size()) return {};
  const std::string_view line = m_past->Heard[index].Line();
  return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
}

std::unique_ptr<aprs::TAprsPacket> TMapWindow::ParsedAsHeard(std::size_t index) const {
  const TMapStation* station = m_stations.At(index);
  aprs::TParseOptions options;
  // The line's times (received, and a time stamp of day and hour) are its
  // own: the clock is taken back by the station's age to when it was heard.
  const double age = station ? std::max(0.0, Clock() - station->HeardAt) : 0.0;
  // NowUtc is counted in days, so the age is turned into days: an hour old goes back 1/24 of a
  // day.
  options.Received = aprs::NowUtc() - age / units::kSecondsPerDay;
  // Callers check that m_heard is set and the index in range; this does not.
  return aprs::ParsePacket((*m_heard)[index].Line(), options);
}

QString TMapWindow::ReportOf(std::size_t found) const {
  if (!m_heard || found >= m_heard->size()) return {};
  const THeardStation& heard = (*m_heard)[found];
  const auto packet = ParsedAsHeard(found);
  // A line that does not parse is shown raw, as UTF-8.
  if (!packet) return QString::fromUtf8(heard.Line().data(), static_cast<qsizetype>(heard.Line().size()));
  std::string report = packet->AsText(aprs::tsAll);
  // A station placed by another is headed with who sent it.
  if (heard.PlacedBySender) report.insert(0, std::string(heard.Callsign()) + ", sent by " + heard.Sender() + "\r\n");
  // The parsed text is read as Latin-1, its CRLF line ends made LF and both ends trimmed.
  return QString::fromLatin1(report.data(), static_cast<qsizetype>(report.size()))
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .trimmed();
}

void TMapWindow::OpenFind() {
  // The box sits at the top left, 8 pixels in, at most 360 wide and narrower in a small window.
  m_find->setGeometry(kFindMargin, kFindMargin, std::min(width() - 2 * kFindMargin, 360), m_find->sizeHint().height());
  // Offered names come from PlacedNames of the live list; with no list, an empty one.
  m_find->Open(m_heard ? PlacedNames(*m_heard) : QStringList());
}

bool TMapWindow::GoToStation(const QString& name) {
  // An index from FindHeard at or past the list's end means no station by that name.
  const std::size_t found = m_heard ? FindHeard(*m_heard, name.toStdString()) : 0;
  if (!m_heard || found >= m_heard->size()) {
    m_status->showMessage(tr("No station %1 with a place on the map").arg(name), 5000);
    return false;
  }
  const THeardStation& station = (*m_heard)[found];
  // Degrees turn into minutes for ToWorld; the view round the station is at most two degrees wide.
  m_view.CentreOn(ToWorld(station.Longitude * units::kMinutesPerDegree, station.Latitude * units::kMinutesPerDegree),
                  kFoundRegionMinutes);
  ViewChanged();
  OpenInfo(found);
  return true;
}

void TMapWindow::OpenInfo(std::size_t index) {
  if (!m_heard || index >= m_heard->size()) return;
  // Follow is turned off only when another station opens; the same one keeps it.
  if (m_infoIndex != index) m_info->SetFollowing(false);
  m_infoIndex = index;
  RefreshInfo();
  PlaceInfo();
  // Starts the once-a-second refresh of the age.
  m_infoAge.start();
}

void TMapWindow::CloseInfo() {
  m_infoIndex.reset();
  m_infoAge.stop();
  m_info->SetFollowing(false);
  m_info->hide();
}

void TMapWindow::RefreshInfo() {
  // Nothing to do with no list, no panel open, or an index the list has lost.
  if (!m_heard || !m_infoIndex || *m_infoIndex >= m_heard->size()) return;
  const std::size_t index = *m_infoIndex;
  const THeardStation& heard = (*m_heard)[index];
  const TMapStation* station = m_stations.At(index);
  const double now = Clock();
  const double age = station ? std::max(0.0, now - station->HeardAt) : 0.0;
  // The heard time is the local clock now less the age: with an age of 90 s at 12:00:00 it reads
  // 11:58:30.
  const std::string clock =
      QDateTime::currentDateTime().addMSecs(-static_cast<qint64>(age * 1000)).toString("HH:mm:ss").toStdString();
  const std::string sender = heard.Sender();
  const TStationFacts facts{heard.Callsign(),
                            sender,
                            heard.SymbolTable,
                            heard.SymbolCode,
                            heard.HasPosition,
                            heard.Latitude,
                            heard.Longitude,
                            clock,
                            age,
                            m_stations.PacketsHeard(index, now),
                            heard.Via,
                            heard.Feed};
  const auto packet = ParsedAsHeard(index);
  // A packet that does not parse is passed as null.
  m_info->Show(DescribeStation(facts, packet ? &*packet : nullptr, m_own, m_weatherUnits));
}

void TMapWindow::PlaceInfo() {
  // The panel hangs on the right between the menu bar and the foot, at most half the window wide.
  const int top = m_menuBar->sizeHint().height();
  const int bottom = height() - FootHeight();
  const int panelWidth = std::min(TStationInfoPanel::kWidth, width() / 2);
  m_info->setGeometry(width() - panelWidth, top, panelWidth, std::max(0, bottom - top));
}

void TMapWindow::ShowFullReport() {
  // Only for an open panel.
  if (!m_infoIndex) return;
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("dlgStationReport"));
  // The dialog deletes itself when closed; its text is the report as it stood when opened.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(m_info->Title());
  auto* layout = new QVBoxLayout(dialog);
  auto* text = new QPlainTextEdit(ReportOf(*m_infoIndex), dialog);
  text->setReadOnly(true);
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  layout->addWidget(buttons);
  dialog->resize(560, 420);
  dialog->show();
}

void TMapWindow::ViewChanged() {
  // The background is drawn again and the map told the new visible area.
  m_layers.BackgroundChanged();
  m_map->MoveView(m_view.VisibleArea());
  update();
}

void TMapWindow::SetBasemap(std::shared_ptr<const TBasemap> basemap, QString problem) {
  // Unlike SetMapDetail and SetTiles, this repaints at once rather than through ScheduleRepaint.
  m_backgroundLayer.SetBasemap(std::move(basemap));
  m_creditLayer.SetBasemapProblem(std::move(problem));
  m_layers.BackgroundChanged();
  update();
}

void TMapWindow::SetMapDetail(std::shared_ptr<const TBasemap> detail, std::shared_ptr<const TPlaces> places,
                              const QString& problem) {
  m_backgroundLayer.SetDetail(std::move(detail));
  m_placeNamesLayer.SetPlaces(std::move(places));
  m_detailProblem->setText(problem);
  m_detailProblem->setToolTip(problem);
  // The problem label shows only for a non-empty problem.
  m_detailProblem->setVisible(!problem.isEmpty());
  BackgroundChanged();
}

void TMapWindow::SetTiles(TTileFetcher* tiles) {
  // The old fetcher's signals to this window are cut, so its tiles no longer repaint it.
  if (m_tiles) m_tiles->disconnect(this);
  m_tiles = tiles;
  m_backgroundLayer.SetTiles(tiles);
  m_placeNamesLayer.SetTiles(tiles);
  m_creditLayer.SetTiles(tiles);
  if (m_tiles) {
    // Tiles arrive one by one: the background is drawn again at most once a frame.
    connect(m_tiles, &TTileFetcher::TileArrived, this, &TMapWindow::BackgroundChanged);
    // Turned off or on.
    connect(m_tiles, &TTileFetcher::StateChanged, this, &TMapWindow::BackgroundChanged);
  }
  BackgroundChanged();
}

void TMapWindow::SetMapStyle(const TMapStyle& style) {
  // The style is kept by its address: the same object again does nothing, and the one given must
  // outlive its use here.
  if (&style == m_style) return;
  m_style = &style;
  BackgroundChanged();
}

void TMapWindow::BackgroundChanged() {
  m_layers.BackgroundChanged();
  ScheduleRepaint();
}

void TMapWindow::paintEvent(QPaintEvent*) {
  QElapsedTimer cost;
  cost.start();
  QPainter painter(this);
  // The layers get the view, the rect, the heights of the menu bar and foot that lie over the map,
  // and the style.
  m_layers.Paint(painter, {m_view, rect(), m_menuBar->height(), FootHeight(), *m_style}, devicePixelRatioF());
  painter.end();
  // The paint's cost and its end time feed the next ScheduleRepaint's delay.
  m_lastPaintCost = cost.elapsed();
  m_sinceLastPaint.restart();
}

void TMapWindow::ShowHostState(const QString& feedState, int heardCount) {
  // The status bar has one line: the feed's further lines follow after a bar, all of it in the tooltip.
  QString text = tr("Feed: %1").arg(feedState);
  // TElidedLabel::setText also sets the tooltip to the one-line text, so the many-line tooltip is
  // set after it.
  m_feed->setText(text.replace(QLatin1Char('\n'), QStringLiteral(" | ")));
  m_feed->setToolTip(tr("Feed: %1").arg(feedState));
  m_heardCount->setText(tr("Stations heard: %1").arg(heardCount));
}

void TMapWindow::ShowFeedStates(const QStringList& states) {
  QList<QLabel*> labels = m_feedStates->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  // Labels are made as needed and never deleted; unneeded ones are emptied and hidden.
  for (qsizetype i = labels.size(); i < states.size(); ++i) {
    auto* label = new QLabel(m_feedStates);
    label->setObjectName(QStringLiteral("lblFeed%1").arg(i + 1));
    m_feedStates->layout()->addWidget(label);
    labels.push_back(label);
  }
  for (qsizetype i = 0; i < labels.size(); ++i) {
    labels[i]->setText(i < states.size() ? states[i] : QString());
    labels[i]->setVisible(i < states.size());
  }
  // One state is already told by the feed's label, so the row shows only for two or more.
  m_feedStates->setVisible(states.size() > 1);
}

QStringList TMapWindow::FeedStates() const {
  QStringList states;
  // isVisibleTo looks past whether the window itself is shown.
  if (!m_feedStates->isVisibleTo(this)) return states;
  for (const QLabel* label : m_feedStates->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->isVisibleTo(this)) states << label->text();
  return states;
}

void TMapWindow::ShowTilesState(const QString& state) { m_tilesState->setText(state); }

void TMapWindow::FitArea(const TMapRect& area, int width, int maxHeight) {
  m_view = TMercatorView::Fitting(area, width, kWindowLimits);
  // An area taller than the room: narrower, so that it still shows whole.
  if (m_view.PixelHeight() > maxHeight && maxHeight >= kWindowLimits.MinPixels)
    m_view = TMercatorView::Fitting(area, m_view.PixelWidth() * maxHeight / m_view.PixelHeight(), kWindowLimits);
  resize(m_view.PixelWidth(), m_view.PixelHeight());
  m_map->SetBounds(m_view.VisibleArea());
  BackgroundChanged();
  update();
}

int TMapWindow::FootHeight() const {
  // The time bar counts only while it is shown, that is while there is a history.
  return m_status->sizeHint().height() + (m_timeBar->isVisibleTo(this) ? m_timeBar->sizeHint().height() : 0);
}

void TMapWindow::PlaceBars() {
  const int statusHeight = m_status->sizeHint().height();
  m_status->setGeometry(0, height() - statusHeight, width(), statusHeight);
  const int timeBarHeight = m_timeBar->sizeHint().height();
  // The time bar sits just above the status bar, both over the map's foot.
  m_timeBar->setGeometry(0, height() - statusHeight - timeBarHeight, width(), timeBarHeight);
  m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
  PlaceInfo();
}

void TMapWindow::resizeEvent(QResizeEvent*) {
  PlaceBars();
  // Bars are placed at every resize, the view only when its size differs, which after the
  // constructor's own resize it does not.
  if (width() == m_view.PixelWidth() && height() == m_view.PixelHeight()) return;
  m_view.Resize(width(), height());
  ViewChanged();
}

void TMapWindow::wheelEvent(QWheelEvent* event) {
  // A smooth wheel's half notch (60) zooms by 1.25^0.5, about 1.118; a turn towards the user gives
  // negative notches and zooms out.
  const double notches = event->angleDelta().y() / kWheelStep;
  if (notches == 0.0) return;
  // Zoom is about the pointer's place.
  m_view.ZoomAt({event->position().x(), event->position().y()}, std::pow(kZoomPerNotch, notches));
  ViewChanged();
  event->accept();
}

void TMapWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_dragging = true;
  // m_dragFrom moves with each pan step; m_pressedAt stays for the click test on release.
  m_dragFrom = event->position();
  m_pressedAt = event->position();
}

void TMapWindow::mouseMoveEvent(QMouseEvent* event) {
  const TMinutes place = m_view.ToMinutes({event->position().x(), event->position().y()});
  // Latitude comes from Y in minutes; X is folded by the world's width into a half turn either
  // way, and both are divided by 60 for degrees.
  m_pointer->setText(
      QString::fromStdString(PointerReadout(place.Y / 60.0, std::remainder(place.X, kMinutesAroundTheWorld) / 60.0)));
  if (!m_dragging) return;
  const QPointF delta = event->position() - m_dragFrom;
  // A move of no distance pans nothing and does not redraw.
  if (delta.isNull()) return;
  m_dragFrom = event->position();
  m_view.PanBy(delta.x(), delta.y());
  ViewChanged();
}

void TMapWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_dragging = false;
  // A click, not a drag: the station under the mouse tells its latest packet.
  if ((event->position() - m_pressedAt).manhattanLength() > kClickSlop) return;
  const std::size_t found = StationNear(event->position());
  // The info panel follows a live station; a past one has only its name in the tooltip.
  if (!m_past && m_heard && found < m_heard->size()) OpenInfo(found);
}

bool TMapWindow::DoMapKey(TMapKey key) {
  // Pan and zoom keys move the view, the step keys open a station, and anything else is left to
  // the caller.
  if (MoveView(m_view, key)) {
    ViewChanged();
    return true;
  }
  if (key != TMapKey::NextStation && key != TMapKey::PreviousStation) return false;
  StepStation(key == TMapKey::NextStation);
  return true;
}

void TMapWindow::keyPressEvent(QKeyEvent* event) {
  if (DoMapKey(MapKeyOf(event->key(), event->modifiers()))) {
    event->accept();
    return;
  }
  // Escape clears heard by only while its state shows; otherwise it goes on to QWidget like any
  // key not used.
  if (event->key() == Qt::Key_Escape && m_heardByState->isVisibleTo(this)) {
    ClearHeardBy();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

std::vector<TSteppable> TMapWindow::SteppableStations() const {
  std::vector<TSteppable> shown;
  // There is nothing to step to in a past window or with no list.
  if (!m_heard || m_past) return shown;
  // The area between the menu bar and the foot, in world coordinates.
  const TWorldPoint topLeft = m_view.ToWorld({0, static_cast<double>(m_menuBar->height())});
  const TWorldPoint bottomRight =
      m_view.ToWorld({static_cast<double>(width()), static_cast<double>(height() - FootHeight())});
  // One time for every filter check in this pass.
  const double now = Clock();
  m_stations.ForEachIn(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y, [&](std::uint32_t index, TWorldPoint world) {
    const TPixel pixel = m_view.WorldToPixel(world);
    // The grid's cells are whole: a few stations it gives lie just outside.
    if (pixel.X < 0 || pixel.X > width() || pixel.Y < m_menuBar->height() || pixel.Y > height() - FootHeight() ||
        !m_shown.Shown(index, now) || index >= m_heard->size())
      return;
    shown.push_back({index, NameAt(index)});
  });
  return shown;
}

void TMapWindow::StepStation(bool forward) {
  // From the open station, or from none when the panel is closed.
  const std::optional<std::size_t> next = standin::StepStation(SteppableStations(), m_infoIndex, forward);
  if (!next) {
    m_status->showMessage(tr("No station in view"), 5000);
    return;
  }
  OpenInfo(*next);
  // What the panel now shows, read out: the panel is not where the focus is.
  widgets::Announce(*m_info, m_info->Title());
}

void TMapWindow::CheckFramed() {
  // A frame geometry that differs from the plain geometry means the desktop's frame is known.
  if (!OnFramed || frameGeometry() == geometry()) return;
  m_frameWatch.stop();
  // OnFramed is cleared before it runs, so it fires once even if it moves or resizes the window.
  std::exchange(OnFramed, nullptr)();
}

bool TMapWindow::event(QEvent* event) {
  // The desktop frames the window some time after it is shown, and tells the
  // frame's size later still, with no event of its own: it is looked for at
  // each move and resize, and a few times a second for a while after the show.
  if (event->type() == QEvent::Show && OnFramed) m_frameWatch.start();
  // The host has put its menus in the bar by the first show: "Heard by" joins its Map menu.
  if (event->type() == QEvent::Show && !m_heardByMenu) AddHeardByMenu();
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) CheckFramed();
  // Every event but the tooltip goes on to QWidget; the tooltip is the title of the station under
  // the pointer, or none.
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QString title = StationTitleAt(help->pos());
  if (title.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(help->globalPos(), title, this);
  return true;
}

// ---- "Heard by" ---------------------------------------------------------------

void TMapWindow::SetOwnCall(std::string_view call) {
  // Upper-cased, and the cached network dropped, as it was got for the old call.
  m_ownCall = text::Upper(call);
  m_heardByCache.Clear();
}

QString TMapWindow::HeardByText() const {
  // Empty while nothing is shown.
  return m_heardByState->isVisibleTo(this) ? m_heardByState->text() : QString();
}

void TMapWindow::ShowHeardByState(const QString& text) {
  m_heardByState->setText(text);
  m_heardByState->setToolTip(text);
  // Empty text hides the label; any text shown is also its tooltip.
  m_heardByState->setVisible(!text.isEmpty());
}

std::optional<THeardByPlace> TMapWindow::ShownPlace(std::size_t index) const {
  const TMapStation* station = m_shown.Stations().At(index);
  if (!station || !station->HasPosition) return std::nullopt;
  const TWorldPoint world = station->World();
  // The world point is turned back into minutes of longitude and latitude.
  return THeardByPlace{MinutesOfWorldX(world.X), MinutesOfWorldY(world.Y)};
}

void TMapWindow::ShowHeardBy(const std::string& station, tarvik::TNetworkWindow window) {
  // Names are compared upper-cased.
  m_heardByStation = text::Upper(station);
  m_heardByWindow = window;
  m_info->SetHeardByWindow(window);
  if (m_heardByMenu) CheckHeardByChoice(*m_heardByMenu, window);
  // The map's own place of the station, for one the history holds no position of.
  m_heardByPlace.reset();
  // The first shown station of that name gives the place; in a past window, names are the past
  // list's.
  for (std::size_t i = 0; i < m_shown.Stations().Size(); ++i)
    if (text::Upper(m_shown.NameAt(i)) == m_heardByStation) {
      m_heardByPlace = ShownPlace(i);
      break;
    }
  // Another station or window: what was drawn goes at once.
  m_heardByLayer.SetPicture(nullptr);
  update();
  // No history: nothing to compute, only a note.
  if (!m_history) {
    m_heardByComputing = false;
    ShowHeardByState(tr("Heard by %1: no history").arg(QString::fromStdString(m_heardByStation)));
    return;
  }
  // The cache is asked by time and own call, not by station: one network serves any station and
  // window.
  if (const auto network = m_heardByCache.Get(Clock(), m_ownCall)) {
    m_heardByComputing = false;
    DrawHeardBy(*network);
    return;
  }
  m_heardByComputing = true;
  ShowHeardByState(tr("Heard by %1: computing...").arg(QString::fromStdString(m_heardByStation)));
  if (m_heardByWorker) {
    // The answer comes back through HeardByAnswered, with progress updating the state meanwhile.
    m_heardByWorker->Ask(UtcNow(), HeardByOwn());
    return;
  }
  // No database to open a store of its own on: read here, the window waiting.
  if (auto answer = ReadHeardByAnswer(*m_history, UtcNow(), HeardByOwn())) HeardByAnswered(*answer);
}

THeardByOwn TMapWindow::HeardByOwn() const {
  THeardByOwn own{m_ownCall, {}};
  // A position only when the own station has one.
  if (m_own) own.Position = tarvik::TOwnPosition{m_own->Latitude, m_own->Longitude};
  return own;
}

void TMapWindow::HeardByAnswered(const THeardByAnswer& answer) {
  if (!m_heardByComputing) return;  // cleared meanwhile
  m_heardByComputing = false;
  if (!answer.Network) {
    // A failed read leaves its error in the state, and the cache gets nothing.
    ShowHeardByState(tr("Heard by %1: the history could not be read: %2")
                         .arg(QString::fromStdString(m_heardByStation), QString::fromStdString(answer.Error)));
    return;
  }
  // Cached by time and own call for the next ask.
  m_heardByCache.Put(answer.Network, Clock(), m_ownCall);
  DrawHeardBy(*answer.Network);
}

void TMapWindow::DrawHeardBy(const tarvik::TNetworkResult& network) {
  // The picture is made once and shared with the layer; the summary line is read from it.
  auto picture = std::make_shared<const THeardByPicture>(
      HeardByPictureOf(network, m_heardByStation, m_heardByWindow, m_heardByPlace));
  ShowHeardByState(tr("Heard by: %1").arg(QString::fromStdString(HeardBySummary(*picture))));
  m_heardByLayer.SetPicture(std::move(picture));
  update();
}

void TMapWindow::ClearHeardBy() {
  // Cancelled, and the computing flag cleared, so an answer or progress still on its way is
  // dropped.
  if (m_heardByWorker) m_heardByWorker->Cancel();
  m_heardByComputing = false;
  m_heardByStation.clear();
  m_heardByLayer.SetPicture(nullptr);
  ShowHeardByState({});
  update();
}

void TMapWindow::AddHeardByMenu() {
  QMenu* map = nullptr;
  for (QAction* action : m_menuBar->actions())
    if (action->menu() && action->text() == QCoreApplication::translate("HostMenus", "&Map")) map = action->menu();
  if (!map) map = m_menuBar->addMenu(QCoreApplication::translate("HostMenus", "&Map"));
  map->addAction(m_findAction);
  // The map's own keys, told in the menu where a screen reader finds them; the map handles the keys themselves.
  const std::pair<TMapKey, QString> keyEntries[] = {{TMapKey::ZoomIn, tr("Zoom &in")},
                                                    {TMapKey::ZoomOut, tr("Zoom &out")},
                                                    {TMapKey::NextStation, tr("&Next station")},
                                                    {TMapKey::PreviousStation, tr("&Previous station")}};
  for (const auto& [key, text] : keyEntries)
    connect(map->addAction(text + QLatin1Char('\t') + MapKeysOf(key)), &QAction::triggered, this,
            [this, key = key] { DoMapKey(key); });
  map->addSeparator();
  m_heardByMenu = map->addMenu(tr("&Heard by"));
  m_heardByMenu->setObjectName(QStringLiteral("mnuHeardBy"));
  m_heardByMenu->setToolTipsVisible(true);
  // These choices act on the station whose panel is open; with none open they do nothing.
  AddHeardByChoices(*m_heardByMenu, m_heardByWindow, [this](tarvik::TNetworkWindow window) {
    if (m_infoIndex) ShowHeardBy(std::string(NameAt(*m_infoIndex)), window);
  });
  // Escape on the map does the same (keyPressEvent); the menu only tells it.
  QAction* clear = map->addAction(tr("&Clear heard by\tEsc"));
  clear->setObjectName(QStringLiteral("actClearHeardBy"));
  connect(clear, &QAction::triggered, this, &TMapWindow::ClearHeardBy);
  // For the station whose info is open.
  connect(map, &QMenu::aboutToShow, this, [this, clear] {
    // Checked each time the menu opens: heard by needs an open panel, and Clear a shown state.
    m_heardByMenu->setEnabled(m_infoIndex.has_value());
    m_heardByMenu->setTitle(m_infoIndex ? tr("&Heard by %1").arg(m_info->Title())
                                        : tr("&Heard by (open a station first)"));
    clear->setEnabled(m_heardByState->isVisibleTo(this));
  });
}

void TMapWindow::contextMenuEvent(QContextMenuEvent* event) {
  const std::size_t found = StationNear(event->pos());
  const std::string_view name = m_shown.NameAt(found);
  const bool shown = m_heardByState->isVisibleTo(this);
  // No menu on an empty spot when there is nothing to clear.
  if (name.empty() && !shown) return;
  QMenu menu(this);
  if (!name.empty()) {
    QMenu* heardBy =
        menu.addMenu(tr("Heard by %1").arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))));
    // The name is copied into the lambda, as the view points into the list's storage.
    AddHeardByChoices(*heardBy, m_heardByWindow, [this, station = std::string(name)](tarvik::TNetworkWindow window) {
      ShowHeardBy(station, window);
    });
  }
  if (shown) connect(menu.addAction(tr("Clear heard by")), &QAction::triggered, this, &TMapWindow::ClearHeardBy);
  // exec runs the menu modally, and the menu goes when it returns.
  menu.exec(event->globalPos());
}

void TMapWindow::closeEvent(QCloseEvent* event) {
  // OnClosing is told first; the close always goes ahead.
  if (OnClosing) OnClosing();
  event->accept();
}

}  // namespace standin
