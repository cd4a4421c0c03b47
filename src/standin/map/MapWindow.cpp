// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/MapWindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPolygonF>
#include <QShortcut>
#include <QStaticText>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "aprs/APRSParser.h"
#include "geo/Geodesy.h"
#include "standin/map/BasemapPainter.h"
#include "standin/map/Declutter.h"
#include "standin/map/FindBox.h"
#include "standin/map/HeardStation.h"
#include "standin/map/MapReadout.h"
#include "standin/map/StationFilter.h"
#include "standin/map/TilePlacement.h"
#include "standin/map/TrackStyle.h"
#include "standin/tiles/TileFetcher.h"

namespace standin {

namespace {

// These are the pixel limits given to every Fitting call. FitArea checks the first of them,
// MinPixels, before it narrows the window.
constexpr TMercatorView::TLimits kWindowLimits{120, 1400};
constexpr int kOpeningPixelWidth = 900;
// Qt reports one notch of a wheel as an angleDelta of 120, so smooth wheels give fractions of a
// notch.
constexpr double kWheelStep = 120.0;  // one notch of a wheel
// Each notch multiplies the scale by 1.25. Two notches give 1.5625, and a half notch gives the
// square root of 1.25.
constexpr double kZoomPerNotch = 1.25;
constexpr double kZoomPerKey = 2.0;
constexpr double kPanPerKey = 0.25;         // of the window's width or height
constexpr double kGraticuleSpacing = 70.0;  // pixels at least between lines
constexpr double kStationMargin = 40;       // pixels beyond the window where a symbol may still show
// GatherStations divides the window into squares of 10 pixels and keeps the first shown station in
// each. Stations that share its exact rounded pixel are also kept when zoomed in far enough.
constexpr int kSymbolCell = 10;             // one symbol per cell of this many pixels
constexpr int kMaxLabels = 400;             // more labels than this no one reads
constexpr std::size_t kAsciiCount = 128;
// Laid-out labels kept for the next frames, each with its glyphs: a few frames' worth.
constexpr qsizetype kMaxCachedLabels = qsizetype{4} * kMaxLabels;
constexpr double kPickPixels = 10.0;
constexpr double kIconInset = 1.0;              // icons keep this clear of their box's edge
constexpr double kFanOutPixelsPerMinute = 4.0;  // stations at one spot fan out from a degree in 240 pixels
constexpr double kFanGap = 2.0;                 // pixels between fanned-out icons
constexpr double kFanReach = 120.0;             // pixels from its place a fanned-out icon may lie
constexpr double kScaleBarPixels = 120.0;       // the longest scale bar
constexpr double kScaleBarMargin = 10.0;
constexpr double kFoundRegionMinutes = 120.0;  // a station found is shown in a view at most 2 degrees wide
constexpr int kFindMargin = 8;
// This is one nautical mile, which is one minute of latitude.
constexpr double kMetresPerMinuteOfLatitude = 1852.0;
const QColor kScaleBar(0x20, 0x20, 0x20);
const QColor kScaleBarBack(0xFF, 0xFF, 0xFF, 0xB0);
const QColor kFanLeader(0x20, 0x20, 0x20, 0x90);
constexpr int kClickSlop = 3;
constexpr int kMaxFramesPerSecond = 30;
// Integer division makes this 33 milliseconds.
constexpr qint64 kFrameMilliseconds = 1000 / kMaxFramesPerSecond;
constexpr int kSolidFillAlpha = 56;  // a light wash, so the map stays readable
constexpr int kHatchFillAlpha = 140;
// The values of TDrawnCircle::FillMode are: 0 is a light solid wash and 1 is no fill. Values 2 to
// 7 are the hatch patterns chosen in HatchStyle.
constexpr int kFillSolid = 0;
constexpr int kFillTransparent = 1;
constexpr double kMaxSpriteRadius = 200.0;  // pixels; bigger circles are few, drawn as they are
// A sprite's radius is rounded to half pixels. Radii of 10.1 and 10.2 both give the key 20, so
// they share one sprite drawn at radius 10.0.
constexpr int kSpriteSteps = 2;             // sprite radii in half pixels
// When the sprite cache grows past this size, PaintCircles empties it completely at its start and
// rebuilds it from the circles it meets.
constexpr std::size_t kMaxCircleSprites = 512;

// Graticule steps in minutes of arc.
constexpr std::array<double, 14> kSteps = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 2700, 5400};

const QColor kBackground(0xF4, 0xF1, 0xE8);  // no basemap: a plain chart
const QColor kSea(0xC4, 0xDA, 0xEA);
const QColor kGraticule(0xB8, 0xB8, 0xB8, 0xA0);
const QColor kProblem(0xA0, 0x20, 0x20);
constexpr int kProblemMargin = 6;
const QColor kAttributionBack(0xFF, 0xFF, 0xFF, 0xB0);
const QColor kAttribution(0x30, 0x30, 0x30);
constexpr int kAttributionPadding = 3;
const QColor kLabel(0x6A, 0x66, 0x5C);
const QColor kStation(0x20, 0x20, 0x20);
const QColor kTrack(0xC0, 0x30, 0x30, 0xB0);
constexpr double kTrackWidth = 1.5;
constexpr double kTrackArrow = 7.0;  // pixels from base to tip

// Only modes 2 to 7 have a pattern. Any other value gives NoBrush, including 0 and 1, which
// CircleBrush handles before it calls this.
Qt::BrushStyle HatchStyle(int fillMode) {
  switch (fillMode) {
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::BDiagPattern;
    case 5: return Qt::FDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
  }
}

// This is declared ahead of PaintCircle, which needs it before its definition.
QBrush CircleBrush(const TDrawnCircle& circle);

void PaintCircle(QPainter& painter, const TDrawnCircle& circle, QPointF centre, double radius) {
  // The pen is at least one pixel wide, even when PenWidth is 0, negative or fractional below 1.
  painter.setPen(QPen(ColorFromBgr(circle.Color), std::max(1, static_cast<int>(circle.PenWidth))));
  painter.setBrush(CircleBrush(circle));
  painter.drawEllipse(centre, radius, radius);
  // The brush is reset so that the painter's later drawing is not filled with this circle's brush.
  painter.setBrush(Qt::NoBrush);
}

QBrush CircleBrush(const TDrawnCircle& circle) {
  if (circle.FillMode == kFillSolid) return QBrush(ColorFromBgr(circle.FillColor, kSolidFillAlpha));
  if (circle.FillMode == kFillTransparent) return Qt::NoBrush;
  // For example, mode 4 gives the fill colour at alpha 140 in back-diagonal lines, which is
  // stronger than the solid wash's 56 because a hatch covers only part of the area.
  return QBrush(ColorFromBgr(circle.FillColor, kHatchFillAlpha), HatchStyle(circle.FillMode));
}

}  // namespace

// ---- helpers ---------------------------------------------------------------

QColor ColorFromBgr(std::int32_t bgr, int alpha) {
  const auto v = static_cast<std::uint32_t>(bgr);
  return QColor(static_cast<int>(v & 0xFFU), static_cast<int>((v >> 8) & 0xFFU), static_cast<int>((v >> 16) & 0xFFU),
                alpha);
}

// This returns the first step in kSteps whose spacing on screen reaches minPixels. At 3 pixels per
// minute and 70 pixels: 10 gives 30 and 15 gives 45, which are too close, and 30 gives 90, so the
// step is 30. When even 5400 minutes is too close, 5400 is still used.
double GraticuleStep(double pixelsPerMinute, double minPixels) {
  for (const double step : kSteps)
    if (step * pixelsPerMinute >= minPixels) return step;
  return kSteps.back();
}

QString GraticuleLabel(double minutes, bool latitude) {
  // The value is rounded to whole minutes before it is split, so 149.6 is read as 150.
  const long total = std::lrint(minutes);
  const long magnitude = std::labs(total);
  const long degrees = magnitude / 60;
  const long rest = magnitude % 60;
  // For example, -150 minutes of longitude becomes 2°30'W and 120 becomes 2°E. Zero gets no
  // hemisphere letter.
  QString text = QString::number(degrees) + QChar(0x00B0);
  if (rest != 0) text += QString::number(rest) + QLatin1Char('\'');
  if (total == 0) return text;
  if (latitude) return text + QLatin1Char(total > 0 ? 'N' : 'S');
  return text + QLatin1Char(total > 0 ? 'E' : 'W');
}

// ---- TMapWindow ------------------------------------------------------------

TMapWindow::TMapWindow(std::shared_ptr<TStandInMap> map, QWidget* parent)
    : QWidget(parent),
      m_map(std::move(map)),
      m_view(TMercatorView::Fitting(m_map->Bounds(), kOpeningPixelWidth, kWindowLimits)) {
  setWindowTitle(QStringLiteral("Oxbel32 - Map"));
  // Every frame first copies a full-window background pixmap, so Qt need not clear the widget
  // before painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // Mouse moves arrive even with no button held, which keeps the pointer's readout in the status
  // bar current.
  setMouseTracking(true);
  // The status bar lies over the map's foot, so the map keeps the window's size.
  m_status = new QStatusBar(this);
  m_status->setSizeGripEnabled(false);
  m_pointer = new QLabel(m_status);
  m_pointer->setObjectName(QStringLiteral("lblPointer"));
  m_status->addWidget(m_pointer);
  m_find = new TFindBox(this);
  m_find->OnChosen = [this](const QString& name) { GoToStation(name); };
  m_info = new TStationInfoPanel(this);
  m_info->OnClose = [this] { CloseInfo(); };
  m_info->OnCentre = [this] {
    // The station is looked up on the map, so a station the map holds with no place is not centred
    // on.
    const TMapStation* station = m_infoIndex ? m_stations.At(*m_infoIndex) : nullptr;
    if (!station || !station->HasPosition) return;
    // The whole world's width is passed where GoToStation passes kFoundRegionMinutes.
    m_view.CentreOn(station->World(), kMinutesAroundTheWorld);
    ViewChanged();
  };
  m_info->OnFollow = [this](bool on) {
    // Turning follow on centres at once. After that, StationHeard centres again on each new line
    // from this station while Following() holds.
    if (on) m_info->OnCentre();
  };
  m_info->OnCopy = [this] {
    // The place is taken from the host's list rather than the map, and a station heard without a
    // place copies nothing.
    if (!m_heard || !m_infoIndex || *m_infoIndex >= m_heard->size()) return;
    const THeardStation& heard = (*m_heard)[*m_infoIndex];
    if (!heard.HasPosition) return;
    // Decimal degrees: what other programs, and the host's own position setting, take.
    QGuiApplication::clipboard()->setText(
        QStringLiteral("%1, %2").arg(heard.Latitude, 0, 'f', 5).arg(heard.Longitude, 0, 'f', 5));
    // For example, the text copied reads "52.12345, -1.50000". The message stays for 5000 ms.
    m_status->showMessage(QStringLiteral("Position of %1 copied").arg(m_info->Title()), 5000);
  };
  m_info->OnReport = [this] { ShowFullReport(); };
  // The panel is refreshed every second while it is open, so the age it shows keeps counting
  // between packets.
  m_infoAge.setInterval(1000);
  connect(&m_infoAge, &QTimer::timeout, this, &TMapWindow::RefreshInfo);
  auto* find = new QShortcut(QKeySequence::Find, this);
  connect(find, &QShortcut::activated, this, &TMapWindow::OpenFind);
  // Each call creates a named label and appends it to the status bar in call order, after the
  // pointer readout.
  const auto stateLabel = [this](const char* name) {
    auto* label = new QLabel(m_status);
    label->setObjectName(QLatin1String(name));
    // After the pointer's place, so that the corner on the right stays for the tiles' attribution.
    m_status->addWidget(label);
    return label;
  };
  m_feed = stateLabel("lblFeed");
  m_heardCount = stateLabel("lblHeard");
  m_tilesState = stateLabel("lblTiles");
  m_detailProblem = stateLabel("lblMapDetail");
  // The map-detail problem label stays hidden until SetMapDetail is given a non-empty problem.
  m_detailProblem->hide();
  ShowHostState(QStringLiteral("no feed"), 0);
  // The menu bar lies over the map's top, as the status bar over its foot.
  m_menuBar = new QMenuBar(this);
  // The view was fitted to the host map's bounds at kOpeningPixelWidth, and the window takes
  // exactly that size. resizeEvent then finds the sizes equal and leaves the view alone.
  resize(m_view.PixelWidth(), m_view.PixelHeight());
  // Until the user moves the map it reports exactly the bounds it opened with.
  m_map->SetBounds(m_view.VisibleArea());
  // Changes from the host map are rate-limited through ScheduleRepaint rather than painting at
  // once. The destructor clears this callback.
  m_map->OnChanged = [this] { ScheduleRepaint(); };
  m_repaintTimer.setSingleShot(true);
  // The single-shot timer ends a wait chosen by ScheduleRepaint with one update().
  connect(&m_repaintTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
  // Times are counted in seconds since this window was built, on a steady clock. HeardAt, track
  // times and packet counts all use this origin, so they can only be compared with other Clock()
  // values.
  Clock = [started = std::chrono::steady_clock::now()] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
}

// The host map is shared and may outlive the window, so its callback must no longer reach this
// object.
TMapWindow::~TMapWindow() { m_map->OnChanged = nullptr; }

// Indices may now name other stations, so the panel is closed and the map's stations are rebuilt
// from scratch. Each entry is replayed through StationHeard. A null list leaves the map empty.
void TMapWindow::SetHeardStations(const THeardStations* heard) {
  m_heard = heard;
  CloseInfo();
  m_stations.Clear();
  if (m_heard)
    for (std::size_t i = 0; i < m_heard->size(); ++i) StationHeard(i);
}

void TMapWindow::StationHeard(std::size_t index) {
  if (!m_heard || index >= m_heard->size()) return;
  const THeardStation& heard = (*m_heard)[index];
  // Clock() is read here, so HeardAt and the track record when the map learnt of the line, not a
  // time carried in the line.
  m_stations.Update(index, heard.SymbolTable, heard.SymbolCode, heard.HasPosition, heard.Latitude, heard.Longitude,
                    Clock());
  m_stations.SetHowHeard(index, KindOf(heard.SymbolTable, heard.SymbolCode, heard.PlacedBySender),
                         HeardViaInternet(heard.Header()));
  // The cached label is dropped, so the next frame lays it out again with the current name and
  // weather.
  m_labels.remove(static_cast<std::uint32_t>(index));
  // A weather station's label carries its weather: only its lines are read for it.
  if (heard.SymbolCode == '_') {
    const auto packet = aprs::ParsePacket(heard.Line());
    if (packet && packet->HasWeather) m_stations.SetWeather(index, WeatherReadingOf(*packet));
  }
  // The panel is refreshed only when it shows this station, and it is centred again only while
  // follow is on.
  if (m_infoIndex == index) {
    RefreshInfo();
    if (m_info->Following()) m_info->OnCentre();
  }
  ScheduleRepaint();
}

bool TMapWindow::Shown(std::uint32_t index, double now) const {
  // With the default filter every station is shown, and no station or list lookup is made.
  if (m_filter == TMapFilter{}) return true;
  const TMapStation* station = m_stations.At(index);
  // A station the map has not heard, or one beyond the host's list, is never shown once a filter
  // is set.
  return station != nullptr && m_heard && index < m_heard->size() &&
         FilterShows(m_filter, *station, (*m_heard)[index], now, m_own);
}

void TMapWindow::SetFilter(const TMapFilter& filter) {
  m_filter = filter;
  update();
}

// Own position feeds both the filter and the distances in the info panel, so both are brought up
// to date.
void TMapWindow::SetOwnPosition(const std::optional<TOwnPosition>& own) {
  m_own = own;
  RefreshInfo();
  update();
}

void TMapWindow::SetWeatherUnits(const TWeatherUnits& units) {
  // Equal units return early, so the label cache survives repeated calls with the same settings.
  if (units == m_weatherUnits) return;
  m_weatherUnits = units;
  // Weather labels carry their units in their text, so every laid-out label is dropped.
  m_labels.clear();
  RefreshInfo();
  update();
}

std::string_view TMapWindow::NameAt(std::size_t index) const {
  // This returns an empty view when there is no list or the index lies beyond it.
  return m_heard && index < m_heard->size() ? (*m_heard)[index].Callsign() : std::string_view();
}

QString TMapWindow::NameTextAt(std::size_t index) const {
  const std::string_view name = NameAt(index);
  // Callsign bytes are read as Latin-1, one character per byte.
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString TMapWindow::LabelText(std::size_t index, const TMapStation& station) const {
  QString text = NameTextAt(index);
  // The label is the name alone unless the station has a weather reading and the units ask for
  // weather to be shown. An empty weather text adds nothing, not even the space.
  if (!station.Weather || !m_weatherUnits.Show) return text;
  const std::string weather = WeatherLabelText(*station.Weather, m_weatherUnits);
  if (!weather.empty()) text += QStringLiteral(" ") + QString::fromStdString(weather);
  return text;
}

void TMapWindow::StationRemoved(std::size_t index) {
  // The list's last entry takes the removed one's place.
  if (m_infoIndex == index)
    CloseInfo();
  else if (m_heard && m_infoIndex == m_heard->size())
    m_infoIndex = index;
  m_labels.remove(static_cast<std::uint32_t>(index));
  // m_stations still holds the old count here, so Size() - 1 is the old last index, whose station
  // moves and whose label must be laid out again.
  m_labels.remove(static_cast<std::uint32_t>(m_stations.Size() - 1));
  // The map swaps its own last station into place only when it holds exactly one more than the
  // list. Any other count means it missed an update, and it is rebuilt.
  if (m_heard && m_stations.Size() == m_heard->size() + 1) {
    m_stations.Remove(index);
  } else {
    SetHeardStations(m_heard);  // out of step with the list: learnt again from it
  }
  ScheduleRepaint();
}

// This returns the wait, from the end of the last frame, before the next frame may begin. The wait
// is the larger of what is left of the frame budget and the last frame's own cost. With a 10 ms
// frame ended 5 ms ago, the wait is max(23, 10) - 5 = 18 ms. With a 50 ms frame ended 40 ms ago,
// it is 50 - 40 = 10 ms, so slow frames take at most about half the time.
qint64 RepaintDelay(qint64 sinceLastEnd, qint64 lastCost) {
  return std::max<qint64>(0, std::max(kFrameMilliseconds - lastCost, lastCost) - sinceLastEnd);
}

void TMapWindow::ScheduleRepaint() {
  // A feed brings lines one or a few at a time: frames follow at most kMaxFramesPerSecond.
  if (m_repaintTimer.isActive()) return;
  // Before the first frame nothing is known of the cost, so the paint is immediate.
  const qint64 delay = m_sinceLastPaint.isValid() ? RepaintDelay(m_sinceLastPaint.elapsed(), m_lastPaintCost) : 0;
  if (delay == 0)
    update();
  else
    m_repaintTimer.start(static_cast<int>(delay));
}

std::size_t TMapWindow::StationNear(QPointF pixel) const {
  // Fanned-out icons lie away from their places: those are searched a ring further.
  const double reach = m_fanned.isEmpty() ? kPickPixels : kPickPixels + kFanReach;
  const TWorldPoint a = m_view.ToWorld({pixel.x() - reach, pixel.y() - reach});
  const TWorldPoint b = m_view.ToWorld({pixel.x() + reach, pixel.y() + reach});
  // Distances are compared squared. Only an icon within 10 pixels is found, and a later station at
  // the same distance wins.
  double nearest = kPickPixels * kPickPixels;
  // The map's Size() means nothing was found. Callers test the index against the list before using
  // it.
  std::size_t found = m_stations.Size();
  // Clock() is read only when a filter is set, because only then does Shown use the time.
  const double now = m_filter != TMapFilter{} ? Clock() : 0.0;
  m_stations.ForEachIn(a.X, a.Y, b.X, b.Y, [&](std::uint32_t index, TWorldPoint world) {
    if (!Shown(index, now)) return;  // what is not drawn cannot be clicked
    // DrawnAt applies the same world copy and fan offset as the frame, so the distance is to the
    // icon the user sees.
    const TPixel at = DrawnAt(index, world);
    const double distance = (at.X - pixel.x()) * (at.X - pixel.x()) + (at.Y - pixel.y()) * (at.Y - pixel.y());
    if (distance <= nearest) {
      nearest = distance;
      found = index;
    }
  });
  return found;
}

QString TMapWindow::StationTitleAt(QPointF pixel) const {
  const std::size_t index = StationNear(pixel);
  const TMapStation* station = m_stations.At(index);
  // An empty title makes event() hide the tooltip.
  if (!station) return {};
  return NameTextAt(index) + QStringLiteral(": ") + SymbolTitle(station->SymbolTable, station->SymbolCode);
}

QString TMapWindow::StationReportAt(QPointF pixel) const { return ReportOf(StationNear(pixel)); }

QString TMapWindow::ReportOf(std::size_t found) const {
  if (!m_heard || found >= m_heard->size()) return {};
  const THeardStation& heard = (*m_heard)[found];
  // The report is the station's latest line, parsed afresh each time.
  const auto packet = aprs::ParsePacket(heard.Line());
  // A line that does not parse is shown raw, read as UTF-8.
  if (!packet) return QString::fromUtf8(heard.Line().data(), static_cast<qsizetype>(heard.Line().size()));
  std::string report = packet->AsText(aprs::tsAll);
  // A station placed by another sender's packet is introduced with its name and that sender,
  // before the parsed text.
  if (heard.PlacedBySender) report.insert(0, std::string(heard.Callsign()) + ", sent by " + heard.Sender() + "\r\n");
  // Line ends become single newlines and the ends are trimmed for the panel and the dialog.
  return QString::fromLatin1(report.data(), static_cast<qsizetype>(report.size()))
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .trimmed();
}

void TMapWindow::OpenFind() {
  // The find box sits at the top left, kFindMargin in from the edges, and is at most 360 pixels
  // wide.
  m_find->setGeometry(kFindMargin, kFindMargin, std::min(width() - 2 * kFindMargin, 360), m_find->sizeHint().height());
  // Only stations with a place are offered, since finding one moves the map to it.
  m_find->Open(m_heard ? PlacedNames(*m_heard) : QStringList());
}

bool TMapWindow::GoToStation(const QString& name) {
  // When there is no list, found is 0, but the test below returns before it is used.
  const std::size_t found = m_heard ? FindHeard(*m_heard, name.toStdString()) : 0;
  if (!m_heard || found >= m_heard->size()) {
    m_status->showMessage(QStringLiteral("No station %1 with a place on the map").arg(name), 5000);
    return false;
  }
  const THeardStation& station = (*m_heard)[found];
  // Latitude and longitude in degrees are turned into minutes, then into world coordinates.
  m_view.CentreOn(ToWorld(station.Longitude * units::kMinutesPerDegree, station.Latitude * units::kMinutesPerDegree),
                  kFoundRegionMinutes);
  ViewChanged();
  OpenInfo(found);
  return true;
}

void TMapWindow::OpenInfo(std::size_t index) {
  if (!m_heard || index >= m_heard->size()) return;
  // Choosing another station turns follow off. Opening the same one again keeps it.
  if (m_infoIndex != index) m_info->SetFollowing(false);
  m_infoIndex = index;
  RefreshInfo();
  PlaceInfo();
  m_infoAge.start();
}

void TMapWindow::CloseInfo() {
  m_infoIndex.reset();
  m_infoAge.stop();
  m_info->SetFollowing(false);
  m_info->hide();
}

void TMapWindow::RefreshInfo() {
  // Nothing is done while no station is chosen or its index lies beyond the list.
  if (!m_heard || !m_infoIndex || *m_infoIndex >= m_heard->size()) return;
  const std::size_t index = *m_infoIndex;
  const THeardStation& heard = (*m_heard)[index];
  const TMapStation* station = m_stations.At(index);
  const double now = Clock();
  // The age comes from the map's HeardAt, on the same clock as now. A station the map has not
  // heard counts as heard just now.
  const double age = station ? std::max(0.0, now - station->HeardAt) : 0.0;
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
                            m_stations.PacketsHeard(index, now)};
  const auto packet = aprs::ParsePacket(heard.Line());
  // The parsed packet is passed as null when the line does not parse.
  m_info->Show(DescribeStation(facts, packet ? &*packet : nullptr, m_own, m_weatherUnits));
}

void TMapWindow::PlaceInfo() {
  const int top = m_menuBar->sizeHint().height();
  const int bottom = height() - m_status->sizeHint().height();
  // The panel stands on the right, between the menu bar and the status bar, and takes at most half
  // the window's width.
  const int panelWidth = std::min(TStationInfoPanel::kWidth, width() / 2);
  m_info->setGeometry(width() - panelWidth, top, panelWidth, std::max(0, bottom - top));
}

void TMapWindow::ShowFullReport() {
  if (!m_infoIndex) return;
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("dlgStationReport"));
  // The dialog is not modal and deletes itself when closed, so several may be open at once.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(m_info->Title());
  auto* layout = new QVBoxLayout(dialog);
  auto* text = new QPlainTextEdit(ReportOf(*m_infoIndex), dialog);
  text->setReadOnly(true);
  // A fixed-width font keeps the columns of the parsed report in line.
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  layout->addWidget(buttons);
  dialog->resize(560, 420);
  dialog->show();
}

void TMapWindow::ViewChanged() {
  // The background is emptied so that paintEvent redraws it for the new view, and the host map
  // learns the new visible area.
  m_background = QPixmap();
  m_map->MoveView(m_view.VisibleArea());
  update();
}

void TMapWindow::SetBasemap(std::shared_ptr<const TBasemap> basemap, QString problem) {
  m_basemap = std::move(basemap);
  m_basemapProblem = std::move(problem);
  // Changing the basemap means the cached background must be drawn again.
  m_background = QPixmap();
  update();
}

void TMapWindow::SetMapDetail(std::shared_ptr<const TBasemap> detail, std::shared_ptr<const TPlaces> places,
                              const QString& problem) {
  m_detail = std::move(detail);
  m_places = std::move(places);
  // The laid-out place names belong to the old places, so they are emptied.
  m_placeNames = {};
  m_detailProblem->setText(problem);
  m_detailProblem->setToolTip(problem);
  m_detailProblem->setVisible(!problem.isEmpty());
  BackgroundChanged();
}

void TMapWindow::SetTiles(TTileFetcher* tiles) {
  // The old fetcher's signals are cut from this window, so its tiles no longer redraw it.
  if (m_tiles) m_tiles->disconnect(this);
  m_tiles = tiles;
  if (m_tiles) {
    // Tiles arrive one by one: the background is drawn again at most once a frame.
    connect(m_tiles, &TTileFetcher::TileArrived, this, &TMapWindow::BackgroundChanged);
    // Turned off or on.
    connect(m_tiles, &TTileFetcher::StateChanged, this, &TMapWindow::BackgroundChanged);
  }
  // Called with null too, this clears tiles already drawn into the background.
  BackgroundChanged();
}

void TMapWindow::BackgroundChanged() {
  // Unlike ViewChanged, the host map is not told anything here, and the repaint is rate-limited.
  m_background = QPixmap();
  ScheduleRepaint();
}

void TMapWindow::paintEvent(QPaintEvent*) {
  QElapsedTimer cost;
  cost.start();
  QPainter painter(this);
  // The basemap and graticule change only with the view: drawn once per view,
  // then copied under every frame of stations and circles.
  if (m_background.size() != size() * devicePixelRatioF()) {
    m_background = QPixmap(size() * devicePixelRatioF());
    m_background.setDevicePixelRatio(devicePixelRatioF());
    QPainter background(&m_background);
    PaintBackground(background);
  }
  // The drawing order sets what lies over what: background, PHG circles, overlays, stations with
  // tracks and labels, the scale bar, the credit and, last, any basemap problem.
  painter.drawPixmap(0, 0, m_background);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintCircles(painter);
  PaintOverlay(painter);
  PaintStations(painter);
  PaintScaleBar(painter);
  PaintAttribution(painter);
  if (!m_basemapProblem.isEmpty()) {
    painter.setPen(kProblem);
    painter.drawText(rect().adjusted(kProblemMargin, 0, -kProblemMargin, -kProblemMargin),
                     Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, m_basemapProblem);
  }
  painter.end();
  // The cost of this frame sets the wait before the next one in ScheduleRepaint.
  m_lastPaintCost = cost.elapsed();
  m_sinceLastPaint.restart();
}

void TMapWindow::PaintBackground(QPainter& painter) const {
  // With a basemap the window is filled with sea and the basemap draws the land over it. Without
  // one, the plain chart colour is used.
  painter.fillRect(rect(), m_basemap ? kSea : kBackground);
  if (m_basemap) PaintBasemap(painter, *m_basemap, m_view);
  if (m_detail) PaintMapDetail(painter, *m_detail, m_view);
  PaintTiles(painter);
  // Tiles carry names of their own.
  if (m_places && !(m_tiles && m_tiles->Enabled())) {
    // Clear of the menu bar and the status bar, which lie over the map.
    const TLabelBox room{0, double(m_menuBar->height()), double(width()),
                         double(height() - m_status->sizeHint().height())};
    PaintPlaceNames(painter, *m_places, m_view, room, m_placeNames);
  }
  painter.setRenderHint(QPainter::Antialiasing);
  // The graticule comes last, so its lines and labels lie over the tiles and names.
  PaintGraticule(painter);
}

void TMapWindow::PaintTiles(QPainter& painter) const {
  if (!m_tiles || !m_tiles->Enabled()) return;
  const TTilePlacement tiles(m_view);
  const TTileRange& range = tiles.Range();
  // The fetcher is asked for the range in view on each redraw. Tiles not yet present are skipped,
  // and their arrival calls BackgroundChanged.
  m_tiles->RequestView(range);
  // Tiles are drawn at the zoom nearest the view's scale, stretched by up to a factor of 1.4.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (int y = range.MinY; y <= range.MaxY; ++y)
    for (int x = range.MinX; x <= range.MaxX; ++x)
      if (const QImage* image = m_tiles->Tile({range.Zoom, WrapTileX(x, range.Zoom), y})) {
        const TTileRect at = tiles.Place(x, y);
        painter.drawImage(QRect(at.Left, at.Top, at.Width, at.Height), *image);
      }
  // Smooth scaling is switched off again, so later drawing on this painter is not affected.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void TMapWindow::PaintAttribution(QPainter& painter) const {
  if (!m_tiles || !m_tiles->Enabled()) return;
  const QString text = m_tiles->Attribution();
  QFont font = painter.font();
  font.setPointSizeF(8);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  // The credit sits in the bottom right corner on a light box, padded by 3 pixels left and right.
  QRect box = metrics.boundingRect(text).adjusted(-kAttributionPadding, 0, kAttributionPadding, 0);
  box.moveBottomRight(rect().bottomRight());
  painter.fillRect(box, kAttributionBack);
  painter.setPen(kAttribution);
  painter.drawText(box, Qt::AlignCenter, text);
}

void TMapWindow::PaintGraticule(QPainter& painter) const {
  const TMinutes topLeft = m_view.ToMinutes({0, 0});
  const TMinutes bottomRight = m_view.ToMinutes({double(width()), double(height())});
  // The meridians' step comes from the horizontal scale. The first line is the first multiple of
  // the step at or right of the left edge.
  const double step = GraticuleStep(m_view.PixelsPerMinuteX(), kGraticuleSpacing);
  QFont font = painter.font();
  font.setPointSizeF(8);
  painter.setFont(font);
  for (double x = std::ceil(topLeft.X / step) * step; x <= bottomRight.X; x += step) {
    const double px = m_view.WorldToPixel({WorldX(x), 0}).X;
    painter.setPen(QPen(kGraticule, 1));
    painter.drawLine(QPointF(px, 0), QPointF(px, height()));
    painter.setPen(kLabel);
    // Longitudes past the 180th meridian are labelled as the other side names them.
    // Below the menu bar that lies over the map's top.
    painter.drawText(QPointF(px + 3, m_menuBar->height() + 12),
                     GraticuleLabel(std::remainder(x, kMinutesAroundTheWorld), false));
  }
  // Latitude lines spread apart towards the poles; their step is the one at the centre.
  const double latitudeStep =
      GraticuleStep(m_view.PixelsPerMinuteY(MinutesOfWorldY(m_view.Centre().Y)), kGraticuleSpacing);
  // In minutes, the bottom edge is the smaller latitude, so lines run from the bottom edge up to
  // the top.
  for (double y = std::ceil(bottomRight.Y / latitudeStep) * latitudeStep; y <= topLeft.Y; y += latitudeStep) {
    const double py = m_view.ToPixel(0, y).Y;
    painter.setPen(QPen(kGraticule, 1));
    painter.drawLine(QPointF(0, py), QPointF(width(), py));
    painter.setPen(kLabel);
    // Latitude labels sit just above their line, at the left edge.
    painter.drawText(QPointF(3, py - 3), GraticuleLabel(y, true));
  }
}

void TMapWindow::PaintCircles(QPainter& painter) {
  // A draw pass leaves hundreds of circles of a few looks (a PHG range gives a
  // radius): each look is drawn once, antialiased, and then copied.
  if (m_circleSprites.size() > kMaxCircleSprites) m_circleSprites.clear();
  const qreal ratio = painter.device()->devicePixelRatioF();
  for (const auto& circle : m_map->Circles()) {
    const TPixel centre = m_view.ToPixel(circle.X, circle.Y);
    const double radius = m_view.GroundRadius(circle.Radius, circle.Y);
    // A centre or radius that projects to infinity or NaN is skipped.
    if (!std::isfinite(centre.X) || !std::isfinite(centre.Y) || !std::isfinite(radius)) continue;
    const int pen = std::max(1, static_cast<int>(circle.PenWidth));
    // Circles over 200 pixels are drawn directly, whether or not they are in view. Smaller ones
    // wholly outside the window are not drawn.
    if (radius > kMaxSpriteRadius || radius + pen < 0 || centre.X < -radius - pen || centre.Y < -radius - pen ||
        centre.X > width() + radius + pen || centre.Y > height() + radius + pen) {
      if (radius > kMaxSpriteRadius) PaintCircle(painter, circle, QPointF(centre.X, centre.Y), radius);
      continue;  // big circles are drawn as they are; those out of sight not at all
    }
    const TCircleLook look{static_cast<int>(std::lround(radius * kSpriteSteps)), circle.Color, circle.PenWidth,
                           circle.FillMode, circle.FillColor};
    auto sprite = m_circleSprites.find(look);
    // The sprite's half-size leaves room for the radius, the pen and one pixel of antialiasing on
    // every side.
    const int half = static_cast<int>(std::ceil(radius)) + pen + 1;
    if (sprite == m_circleSprites.end()) {
      QPixmap pixmap(QSize(2 * half, 2 * half) * ratio);
      pixmap.setDevicePixelRatio(ratio);
      pixmap.fill(Qt::transparent);
      QPainter sprites(&pixmap);
      sprites.setRenderHint(QPainter::Antialiasing);
      // The circle is drawn at the radius in the key, so every circle sharing the key looks the
      // same.
      PaintCircle(sprites, circle, QPointF(half, half), std::get<0>(look) / double(kSpriteSteps));
      sprites.end();
      sprite = m_circleSprites.emplace(look, std::move(pixmap)).first;
    }
    // The centre is rounded to a whole pixel, so a sprite circle may sit up to half a pixel from
    // its exact place.
    painter.drawPixmap(
        QPoint(static_cast<int>(std::lround(centre.X)) - half, static_cast<int>(std::lround(centre.Y)) - half),
        sprite->second);
  }
}

void TMapWindow::PaintOverlay(QPainter& painter) const {
  const QRectF view(rect());
  for (const host::TOverlayShape& shape : m_map->Overlay()) {
    if (shape.Points.empty()) continue;
    // One copy of the world for the whole shape, the one nearest the view's
    // centre for its first point, so that a shape across the 180th meridian
    // stays whole.
    const TWorldPoint first = ToWorld(shape.Points.front().X, shape.Points.front().Y);
    // For example, a shape whose first point lies just west of the 180th meridian, in a view
    // centred just east of it, is shifted one world to the east, all its points alike.
    const double shift = m_view.NearestCopy(first.X) - first.X;
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(shape.Points.size()));
    for (const host::TOverlayPoint& p : shape.Points) {
      const TWorldPoint world = ToWorld(p.X, p.Y);
      const TPixel pixel = m_view.WorldToPixel({world.X + shift, world.Y});
      polygon << QPointF(pixel.X, pixel.Y);
    }
    // A shape whose bounds, widened by a pixel, miss the window is not drawn.
    if (!polygon.boundingRect().adjusted(-1, -1, 1, 1).intersects(view)) continue;
    const QPen pen = shape.PenWidth > 0 ? QPen(ColorFromBgr(shape.LineColor, shape.LineAlpha), shape.PenWidth,
                                               Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                                        : QPen(Qt::NoPen);
    // An open shape is a polyline with no fill.
    if (!shape.Closed) {
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.drawPolyline(polygon);
      continue;
    }
    painter.setPen(Qt::NoPen);
    // A closed shape is drawn in layers: its fill, then a hatch in the line colour over that fill,
    // then its outline. None and a zero pen width leave an outline alone or a fill alone.
    if (shape.Fill != host::TOverlayFill::None) {
      painter.setBrush(ColorFromBgr(shape.FillColor, shape.FillAlpha));
      painter.drawPolygon(polygon);
    }
    if (shape.Fill == host::TOverlayFill::Hatched) {
      painter.setBrush(QBrush(ColorFromBgr(shape.LineColor, shape.LineAlpha), Qt::BDiagPattern));
      painter.drawPolygon(polygon);
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(polygon);
  }
}

// This gives the pixel where the icon was drawn: the world copy nearest the view, plus any fan
// offset from the last frame, which StationNear needs for picking.
TPixel TMapWindow::DrawnAt(std::uint32_t index, TWorldPoint world) const {
  TPixel at = m_view.WorldToPixel({m_view.NearestCopy(world.X), world.Y});
  if (const auto fanned = m_fanned.constFind(index); fanned != m_fanned.constEnd()) {
    at.X += fanned->X;
    at.Y += fanned->Y;
  }
  return at;
}

void TMapWindow::GatherStations() {
  // Only the grid cells in view, and of a crowd one symbol per few pixels: a
  // frame costs what the window can show, not what has been heard. Zoomed in
  // far enough, the stations on the very spot of a cell's first are kept too, to be fanned out.
  const bool fanOut = m_view.PixelsPerMinuteX() >= kFanOutPixelsPerMinute;
  const TWorldPoint from = m_view.ToWorld({-kStationMargin, -kStationMargin});
  const TWorldPoint to = m_view.ToWorld({width() + kStationMargin, height() + kStationMargin});
  const int columns = width() / kSymbolCell + 1;
  const int rows = height() / kSymbolCell + 1;
  constexpr std::int64_t kFree = -1;
  // Each slot holds the key of the first shown station in that symbol cell, or -1 while it is
  // free.
  std::vector<std::int64_t> taken(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), kFree);
  m_drawn.clear();
  bool sameSpot = false;
  // A station filtered out takes no cell: the next in it shows instead.
  const double now = m_filter != TMapFilter{} ? Clock() : 0.0;
  m_stations.ForEachIn(from.X, from.Y, to.X, to.Y, [&](std::uint32_t index, TWorldPoint world) {
    // The station is drawn in the world copy nearest the view's centre, and its track is drawn in
    // that copy too.
    const double copy = m_view.NearestCopy(world.X) - world.X;
    const TPixel at = m_view.WorldToPixel({world.X + copy, world.Y});
    if (at.X < -kStationMargin || at.Y < -kStationMargin || at.X > width() + kStationMargin ||
        at.Y > height() + kStationMargin)
      return;
    // The rounded pixel is packed with y in the high 32 bits and x in the low, each offset by the
    // margin so that it is not negative. For example, (100.4, 50.6) gives 91 << 32 plus 140.
    const std::int64_t key = (std::llround(at.Y + kStationMargin) << 32) + std::llround(at.X + kStationMargin);
    const int column = static_cast<int>(at.X) / kSymbolCell;
    const int row = static_cast<int>(at.Y) / kSymbolCell;
    if (column >= 0 && row >= 0 && column < columns && row < rows) {
      std::int64_t& first =
          taken[(static_cast<std::size_t>(row) * static_cast<std::size_t>(columns)) + static_cast<std::size_t>(column)];
      // A cell already taken turns away any station except, while fanning out, one on the very
      // same pixel.
      if (first != kFree && !(fanOut && first == key)) return;
      // Asked only of the stations that would be drawn: a crowd costs its cells.
      if (!Shown(index, now)) return;
      // This is set when any second station lands on a taken spot, so FanOut runs only in frames
      // that need it.
      sameSpot = sameSpot || first == key;
      first = key;
    } else if (!Shown(index, now)) {
      return;
    }
    // The drawn place and the true spot start equal, and FanOut moves only the drawn place.
    m_drawn.push_back({index, at, at, copy, key});
  });
  m_fanned.clear();
  if (sameSpot) FanOut();
}

void TMapWindow::PaintTrack(QPainter& painter, std::span<const TTrackPoint> track, double copy, double now) const {
  // Oldest first: each segment as old as its newer end, fading with it, with
  // an arrow the way the station went where the segment is long enough.
  for (std::size_t i = 1; i < track.size(); ++i) {
    const double age = now - track[i].Time;
    // A segment older than kTrackAgeSeconds is not drawn, and its older neighbours are older
    // still.
    if (age > TMapStations::kTrackAgeSeconds) continue;
    const TPixel from = m_view.WorldToPixel({track[i - 1].World.X + copy, track[i - 1].World.Y});
    const TPixel to = m_view.WorldToPixel({track[i].World.X + copy, track[i].World.Y});
    QColor colour = kTrack;
    // The segment's alpha is kTrack's alpha scaled by TrackOpacity for the age of its newer end.
    colour.setAlphaF(static_cast<float>(kTrack.alphaF() * TrackOpacity(age, TMapStations::kTrackAgeSeconds)));
    painter.setPen(QPen(colour, kTrackWidth));
    painter.drawLine(QPointF(from.X, from.Y), QPointF(to.X, to.Y));
    // TrackArrow returns nothing for a segment too short to take an arrow, and the line is then
    // drawn alone.
    if (const auto arrow = TrackArrow(from, to, kTrackArrow)) {
      painter.setBrush(colour);
      const std::array<QPointF, 3> corners = {QPointF((*arrow)[0].X, (*arrow)[0].Y),
                                              QPointF((*arrow)[1].X, (*arrow)[1].Y),
                                              QPointF((*arrow)[2].X, (*arrow)[2].Y)};
      painter.drawPolygon(corners.data(), static_cast<int>(corners.size()));
    }
  }
  // The brush is reset so that later drawing is not filled with the arrow's colour.
  painter.setBrush(Qt::NoBrush);
}

void TMapWindow::FanOut() {
  // Stations drawn on one pixel go round it on a ring, in the order they came.
  std::stable_sort(m_drawn.begin(), m_drawn.end(),
                   [](const TDrawnStation& a, const TDrawnStation& b) { return a.Key < b.Key; });
  const double step = m_symbols.Size() + kFanGap;
  for (auto first = m_drawn.begin(); first != m_drawn.end();) {
    const auto last =
        std::find_if(first, m_drawn.end(), [key = first->Key](const TDrawnStation& s) { return s.Key != key; });
    // A spot with a single station is left where it is.
    const auto count = static_cast<double>(last - first);
    if (count > 1) {
      // The ring is large enough for count icons with kFanGap between them, and never smaller than
      // one icon step. If m_symbols.Size() is 16, the step is 18. Three stations then get radius
      // max(18, 54 / 2π ≈ 8.6) = 18, and thirty get about 86.
      const double radius = std::max(step, count * step / (2 * tarvik::kPi));
      // Angles start at -π/2, straight above the spot in screen coordinates, and go clockwise by
      // equal steps.
      double angle = -tarvik::kPi / 2;
      for (auto station = first; station != last; ++station, angle += 2 * tarvik::kPi / count) {
        const TPixel offset{radius * std::cos(angle), radius * std::sin(angle)};
        station->At = {station->Spot.X + offset.X, station->Spot.Y + offset.Y};
        // The offset is kept by index, so DrawnAt and StationNear find the icon where it was
        // drawn.
        m_fanned.insert(station->Index, offset);
      }
    }
    first = last;
  }
}

void TMapWindow::PaintStations(QPainter& painter) {
  // Icons are rendered again only when the device pixel ratio changes, for example when the window
  // moves to another screen.
  if (!qFuzzyCompare(m_symbolsRatio, painter.device()->devicePixelRatioF())) {
    m_symbolsRatio = painter.device()->devicePixelRatioF();
    m_symbols = TSymbolPainter(m_symbolsRatio);
  }
  GatherStations();
  const double half = m_symbols.Size() / 2.0;
  // Icons first, none over another; then labels, none over an icon or a label.
  TDeclutter placed(width(), height());
  const double now = Clock();
  const QPen leaderPen(kFanLeader, 1.0);
  std::size_t shown = 0;
  for (const TDrawnStation& drawn : m_drawn) {
    const TLabelBox box{drawn.At.X - half + kIconInset, drawn.At.Y - half + kIconInset, drawn.At.X + half - kIconInset,
                        drawn.At.Y + half - kIconInset};
    if (!placed.Free(box)) continue;
    placed.Add(box);
    // m_drawn is compacted in place to the icons actually drawn, so labels are tried only for
    // those.
    m_drawn[shown++] = drawn;
    const TMapStation* const heard = m_stations.At(drawn.Index);
    if (heard == nullptr) continue;  // the grid only holds placed stations, but never trust an index
    const TMapStation& station = *heard;
    if (station.History.Track().size() > 1 && aprs::IsMobileSymbol(station.SymbolTable, station.SymbolCode))
      PaintTrack(painter, station.History.Track(), drawn.Copy, now);
    // A fanned-out icon gets a leader line to its true spot, marked by a 2-pixel dot.
    if (drawn.At.X != drawn.Spot.X || drawn.At.Y != drawn.Spot.Y) {
      painter.setPen(leaderPen);
      painter.drawLine(QPointF(drawn.Spot.X, drawn.Spot.Y), QPointF(drawn.At.X, drawn.At.Y));
      painter.setBrush(kFanLeader);
      painter.drawEllipse(QPointF(drawn.Spot.X, drawn.Spot.Y), 2, 2);
    }
    painter.drawPixmap(QPointF(std::round(drawn.At.X - half), std::round(drawn.At.Y - half)),
                       m_symbols.Icon(station.SymbolTable, station.SymbolCode));
  }
  m_drawn.resize(shown);

  QFont font = painter.font();
  font.setPointSizeF(8);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  // Callsigns are ASCII: their widths are summed from a table, not shaped per station.
  std::array<double, kAsciiCount> advance{};
  // The widths of characters 0 to 127 are measured once per frame. A name then costs a lookup per
  // character, and any other byte counts as the font's average width.
  for (std::size_t c = 0; c < advance.size(); ++c) advance[c] = metrics.horizontalAdvance(QChar(char16_t(c)));
  const auto labelWidth = [&](std::size_t index, const TMapStation& station) {
    // A label with weather is measured whole, because its text is more than the callsign.
    if (station.Weather && m_weatherUnits.Show) return metrics.horizontalAdvance(LabelText(index, station));
    double sum = 0;
    for (const char c : NameAt(index))
      sum += static_cast<unsigned char>(c) < kAsciiCount ? advance[static_cast<unsigned char>(c)]
                                                         : metrics.averageCharWidth();
    return sum;
  };
  // The cache is emptied whole once it passes kMaxCachedLabels.
  if (m_labels.size() > kMaxCachedLabels) m_labels.clear();
  painter.setPen(QPen(kStation));
  int labelCount = 0;
  for (const TDrawnStation& drawn : m_drawn) {
    // Labels are tried in m_drawn's order, and no more than 400 are placed in a frame.
    if (labelCount >= kMaxLabels) break;
    const TMapStation* const station = m_stations.At(drawn.Index);
    if (station == nullptr) continue;
    const double width = labelWidth(drawn.Index, *station);
    const double top = drawn.At.Y - metrics.ascent() / 2 - 1;
    const double bottom = drawn.At.Y + metrics.ascent() / 2 + 1;
    // Right of the icon, else left of it.
    const double right = drawn.At.X + half + 1;
    const double left = drawn.At.X - half - 1 - width;
    TLabelBox box{right, top, right + width, bottom};
    // The label goes to the right of the icon when that box is free, otherwise to the left, and
    // otherwise it is skipped.
    if (!placed.Place(box)) {
      box = {left, top, left + width, bottom};
      if (!placed.Place(box)) continue;
    }
    ++labelCount;
    // Laid out once per station and kept: a label is drawn in many frames.
    auto label = m_labels.find(drawn.Index);
    if (label == m_labels.end()) {
      QStaticText text(LabelText(drawn.Index, *station));
      text.setTextFormat(Qt::PlainText);
      text.prepare(QTransform(), font);
      label = m_labels.insert(drawn.Index, text);
    }
    // The label is centred vertically on the icon.
    painter.drawStaticText(QPointF(box.Left, drawn.At.Y - label->size().height() / 2), *label);
  }
}

void TMapWindow::PaintScaleBar(QPainter& painter) const {
  const double latitude = MinutesOfWorldY(m_view.Centre().Y);
  // Metres per pixel come from the vertical scale at the centre's latitude. At 2 pixels per
  // minute, that is 1852 / 2 = 926 metres.
  const double metresPerPixel = kMetresPerMinuteOfLatitude / m_view.PixelsPerMinuteY(latitude);
  const double footY = height() - m_status->sizeHint().height() - kScaleBarMargin;
  QFont font = painter.font();
  font.setPointSizeF(8);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const struct {
    double Metres;
    const char* Unit;
  } units[] = {{kMetresPerKilometre, "km"}, {kMetresPerMile, "mi"}};
  // The two bars, kilometres above miles, are stacked upward from just above the status bar.
  double y = footY - 2 * (metrics.height() + 4);
  for (const auto& unit : units) {
    const TScaleBar bar = RoundScaleBar(metresPerPixel, unit.Metres, kScaleBarPixels);
    // RoundScaleBar can give a bar of no pixels, and that unit is then left out.
    if (bar.Pixels <= 0) continue;
    const QString text = QString::fromStdString(ScaleBarLabel(bar.Units, unit.Unit));
    const QRectF back(kScaleBarMargin - 3, y - 2, bar.Pixels + metrics.horizontalAdvance(text) + 12,
                      metrics.height() + 4);
    painter.fillRect(back, kScaleBarBack);
    const double baseline = y + metrics.ascent();
    painter.setPen(QPen(kScaleBar, 1.5));
    painter.drawLine(QPointF(kScaleBarMargin, baseline), QPointF(kScaleBarMargin + bar.Pixels, baseline));
    painter.drawLine(QPointF(kScaleBarMargin, baseline - 4), QPointF(kScaleBarMargin, baseline));
    painter.drawLine(QPointF(kScaleBarMargin + bar.Pixels, baseline - 4),
                     QPointF(kScaleBarMargin + bar.Pixels, baseline));
    painter.drawText(QPointF(kScaleBarMargin + bar.Pixels + 5, baseline), text);
    y += metrics.height() + 4;
  }
}

void TMapWindow::ShowHostState(const QString& feedState, int heardCount) {
  // The status bar has one line: the feed's further lines follow after a bar, all of it in the tooltip.
  QString text = QStringLiteral("Feed: ") + feedState;
  m_feed->setToolTip(text);
  // The tooltip keeps the feed text with its line breaks, and the label shows the same text on one
  // line with " | " between lines.
  m_feed->setText(text.replace(QLatin1Char('\n'), QStringLiteral(" | ")));
  m_heardCount->setText(QStringLiteral("Stations heard: %1").arg(heardCount));
}

void TMapWindow::ShowTilesState(const QString& state) { m_tilesState->setText(state); }

void TMapWindow::FitArea(const TMapRect& area, int width, int maxHeight) {
  m_view = TMercatorView::Fitting(area, width, kWindowLimits);
  // An area taller than the room: narrower, so that it still shows whole.
  if (m_view.PixelHeight() > maxHeight && maxHeight >= kWindowLimits.MinPixels)
    m_view = TMercatorView::Fitting(area, m_view.PixelWidth() * maxHeight / m_view.PixelHeight(), kWindowLimits);
  resize(m_view.PixelWidth(), m_view.PixelHeight());
  // The host map is given the bounds it will report until the user moves the map.
  m_map->SetBounds(m_view.VisibleArea());
  BackgroundChanged();
  update();
}

void TMapWindow::resizeEvent(QResizeEvent*) {
  const int statusHeight = m_status->sizeHint().height();
  // The status bar and the menu bar lie over the map's foot and top and follow every resize, as
  // does the info panel.
  m_status->setGeometry(0, height() - statusHeight, width(), statusHeight);
  m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
  PlaceInfo();
  // A size the view already has leaves the view alone, so resizes made from the view itself cause
  // no extra ViewChanged.
  if (width() == m_view.PixelWidth() && height() == m_view.PixelHeight()) return;
  m_view.Resize(width(), height());
  ViewChanged();
}

void TMapWindow::wheelEvent(QWheelEvent* event) {
  // Notches come from the vertical wheel only. 240 gives two notches, a zoom of 1.5625, and a
  // negative value zooms out.
  const double notches = event->angleDelta().y() / kWheelStep;
  if (notches == 0.0) return;
  // The zoom is anchored at the pointer, so the place under it stays under it.
  m_view.ZoomAt({event->position().x(), event->position().y()}, std::pow(kZoomPerNotch, notches));
  ViewChanged();
  event->accept();
}

void TMapWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_dragging = true;
  // m_dragFrom moves on with each pan step, while m_pressedAt stays where the button went down,
  // for the click test on release.
  m_dragFrom = event->position();
  m_pressedAt = event->position();
}

void TMapWindow::mouseMoveEvent(QMouseEvent* event) {
  const TMinutes place = m_view.ToMinutes({event->position().x(), event->position().y()});
  // The readout is updated on every move, dragging or not, with longitude folded into -180°..180°.
  m_pointer->setText(
      QString::fromStdString(PointerReadout(place.Y / 60.0, std::remainder(place.X, kMinutesAroundTheWorld) / 60.0)));
  if (!m_dragging) return;
  const QPointF delta = event->position() - m_dragFrom;
  if (delta.isNull()) return;
  m_dragFrom = event->position();
  // Each move pans by the distance since the last one, so the map follows the pointer.
  m_view.PanBy(delta.x(), delta.y());
  ViewChanged();
}

void TMapWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_dragging = false;
  // A click, not a drag: the station under the mouse tells its latest packet.
  if ((event->position() - m_pressedAt).manhattanLength() > kClickSlop) return;
  const std::size_t found = StationNear(event->position());
  // An index at or past the list's end means no station was near, and nothing opens.
  if (m_heard && found < m_heard->size()) OpenInfo(found);
}

void TMapWindow::keyPressEvent(QKeyEvent* event) {
  const TPixel middle{width() / 2.0, height() / 2.0};
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: m_view.ZoomAt(middle, kZoomPerKey); break;
    case Qt::Key_Minus: m_view.ZoomAt(middle, 1 / kZoomPerKey); break;
    // The arrow keys pan by a quarter of the window. Left shifts the map right, so more of the
    // west comes into view.
    case Qt::Key_Left: m_view.PanBy(width() * kPanPerKey, 0); break;
    case Qt::Key_Right: m_view.PanBy(-width() * kPanPerKey, 0); break;
    case Qt::Key_Up: m_view.PanBy(0, height() * kPanPerKey); break;
    case Qt::Key_Down: m_view.PanBy(0, -height() * kPanPerKey); break;
    // Other keys go to QWidget, so shortcuts and focus handling still work.
    default: QWidget::keyPressEvent(event); return;
  }
  ViewChanged();
  event->accept();
}

bool TMapWindow::event(QEvent* event) {
  // Only tooltip events are handled here. The tooltip names the station under the pointer, or
  // hides when there is none.
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QString title = StationTitleAt(help->pos());
  if (title.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(help->globalPos(), title, this);
  // The event is reported as handled, so QWidget does not show a tooltip of its own.
  return true;
}

void TMapWindow::closeEvent(QCloseEvent* event) {
  // The owner is told before the window closes, and the close is always accepted.
  if (OnClosing) OnClosing();
  event->accept();
}

}  // namespace standin
