// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in host's map window: the offline basemap with online tiles over
// it when they are on, a graticule, the stations the host has heard, and
// every circle a client drew through DrawCircle, with the lines and polygons
// of its overlay over them.
//
// Map units are minutes of arc, as the host interface has them: x is
// longitude (east positive), y latitude (north positive). The window shows
// them in Web Mercator, north up; a circle's radius is minutes of latitude
// on the ground (about nautical miles), so it is drawn round at the scale of
// its own latitude.
//
// Like a real map, a pan or zoom repaints the map without the circles: the
// client has to draw them again.
#pragma once

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPointF>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/base/MapFilter.h"
#include "standin/base/MapRect.h"
#include "standin/base/SettingsChecks.h"
#include "standin/map/Basemap.h"
#include "standin/map/HeardByPicture.h"
#include "standin/map/HeardByWorker.h"
#include "standin/map/HeardStation.h"
#include "standin/map/MapProjection.h"
#include "standin/map/MapStations.h"
#include "standin/map/PastStations.h"
#include "standin/map/PastWindowWorker.h"
#include "standin/map/Places.h"
#include "standin/map/StandInMap.h"
#include "standin/map/StationInfoPanel.h"
#include "standin/map/WeatherLabel.h"
#include "standin/mapwindow/ElidedLabel.h"
#include "standin/mapwindow/MapKeys.h"
#include "standin/mapwindow/TimeBar.h"
#include "standin/mapwindow/layers/BackgroundLayer.h"
#include "standin/mapwindow/layers/CirclesLayer.h"
#include "standin/mapwindow/layers/CreditLayer.h"
#include "standin/mapwindow/layers/GraticuleLayer.h"
#include "standin/mapwindow/layers/HeardByLayer.h"
#include "standin/mapwindow/layers/LayerStack.h"
#include "standin/mapwindow/layers/MapStyle.h"
#include "standin/mapwindow/layers/OverlayLayer.h"
#include "standin/mapwindow/layers/PlaceNamesLayer.h"
#include "standin/mapwindow/layers/ScaleLayer.h"
#include "standin/mapwindow/layers/StationsLayer.h"

namespace tarvik {
class THistoryStore;
}

namespace standin {

class TTileFetcher;

// How long to wait before the next frame, `sinceLastEnd` after the last one
// ended, when it took `lastCost` to paint: frames come at most 30 a second,
// and a frame that is slow to paint is followed by as long without painting,
// so that a busy map never takes more than half of the event loop from the
// feed and the program behind it.
qint64 RepaintDelay(qint64 sinceLastEnd, qint64 lastCost);
// The same for what a feed brings (stations heard, circles drawn), which comes
// in bursts of many lines a second: its frames come at most 4 a second and
// take at most a fifth of the time, while a line after a quiet spell is
// painted at once.
qint64 FeedRepaintDelay(qint64 sinceLastEnd, qint64 lastCost);

// Draws the host map through a stack of layers (layers/): the window opens
// showing the map's bounds, and every pan or zoom moves the map's bounds with
// it (the map drops its circles). The window keeps the view, the input, the
// status bar, the station info and find.
class TMapWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TMapWindow(std::shared_ptr<TStandInMap> map, QWidget* parent = nullptr);
  ~TMapWindow() override;

  // What GetMapLeft, GetMapTop, GetMapWidth and GetMapHeight report.
  TMapRect VisibleArea() const { return m_view.VisibleArea(); }
  const TMercatorView& View() const { return m_view; }
  TStandInMap& Map() const { return *m_map; }

  // The land, coast and borders to draw under everything, or none with the
  // reason shown on the map (the graticule is drawn either way).
  void SetBasemap(std::shared_ptr<const TBasemap> basemap, QString problem);
  // Lakes, rivers and regions over the basemap, and place names while the
  // tiles are off; either may be null. `problem` says in the status bar which
  // file could not be read, empty when all could.
  void SetMapDetail(std::shared_ptr<const TBasemap> detail, std::shared_ptr<const TPlaces> places,
                    const QString& problem);
  QString MapDetailProblem() const { return m_detailProblem->text(); }

  // Raster tiles drawn over the basemap while they are on (a missing tile
  // leaves the basemap showing), with their attribution; null for none.
  void SetTiles(TTileFetcher* tiles);

  // The host's station list, read when a station is heard or clicked.
  void SetHeardStations(const THeardStations* heard);
  // The station at `index` of that list was heard: its symbol, place and track
  // are brought up to date, and a repaint is due.
  void StationHeard(std::size_t index);
  // The same for a station heard at `time` on the window's Clock, in the
  // past when it comes from the history.
  void StationHeardAt(std::size_t index, double time);
  // Only how the station at `index` was heard changed (a radio feed heard
  // again what the Internet brought first): no packet, no track point.
  void StationHowHeard(std::size_t index);
  // The station at `index` left that list (a killed object); its last station took its place.
  void StationRemoved(std::size_t index);
  // The name of the host's station at `index`; empty when the list has none there.
  std::string_view NameAt(std::size_t index) const;
  const TMapStations& Stations() const { return m_stations; }
  // The station drawn nearest `pixel` within a click's reach, and its latest
  // packet's full text report; empty where there is none.
  QString StationReportAt(QPointF pixel) const;
  // The callsign and symbol name of the station drawn nearest `pixel`, its tooltip.
  QString StationTitleAt(QPointF pixel) const;
  // Centres the map on the heard station named `name` (zooming in to a region
  // when the view is wider) and opens its info; false, saying so in the
  // status bar, when no station of that name has a place.
  bool GoToStation(const QString& name);
  // The info panel on the station at `index` of the heard list (a click on
  // it opens it), and its closing; the panel follows the station while open.
  void OpenInfo(std::size_t index);
  void CloseInfo();
  const TStationInfoPanel& InfoPanel() const { return *m_info; }
  // The station the panel is open on, else none.
  std::optional<std::size_t> InfoStation() const { return m_infoIndex; }
  // Ctrl+F: the find box opens over the map.
  void OpenFind();
  // What the map shows of the stations heard, and the own position its
  // distance filter measures from (none: the distance filter shows all).
  void SetFilter(const TMapFilter& filter);
  void SetOwnPosition(const std::optional<TOwnPosition>& own);
  const TMapFilter& Filter() const { return m_filter; }
  // How weather stations' labels show their weather.
  void SetWeatherUnits(const TWeatherUnits& units);
  const TWeatherUnits& WeatherUnits() const { return m_weatherUnits; }
  // The map's colours, light or dark with the program's look; repainted at once.
  void SetMapStyle(const TMapStyle& style);
  const TMapStyle& MapStyle() const { return *m_style; }
  // What the status bar says of the pointer's place.
  QString PointerText() const { return m_pointer->text(); }
  // The host's state in the status bar: its feed, the stations heard and the tiles.
  void ShowHostState(const QString& feedState, int heardCount);
  void ShowTilesState(const QString& state);
  QString FeedText() const { return m_feed->text(); }
  // With more than one feed, a short label each ("TNC: connected") beside the
  // feed's text; none with one.
  void ShowFeedStates(const QStringList& states);
  QStringList FeedStates() const;
  QString HeardText() const { return m_heardCount->text(); }
  QString TilesText() const { return m_tilesState->text(); }
  // The menu bar over the map's top, where the host puts its menus.
  QMenuBar* MenuBar() const { return m_menuBar; }
  // The status bar at the map's foot, where the host's parts show their state.
  QStatusBar* StatusBar() const { return m_status; }
  // Opens on `area` across `width` pixels, as tall as the area's shape makes
  // it but no more than `maxHeight`: the map reports exactly `area` until it moves.
  void FitArea(const TMapRect& area, int width, int maxHeight);
  // Seconds on a steady clock, for the age of track points.
  std::function<double()> Clock;

  // The stored history the time bar at the map's foot reads; null hides the
  // bar. Past windows are read on a worker thread through a store of its own,
  // opened on `database` (what tarvik::OpenHistory takes); without one they
  // are read from `history` on this window's thread, which waits for them.
  void SetHistory(tarvik::THistoryStore* history, const std::string& database = {});
  TTimeBar& TimeBar() const { return *m_timeBar; }
  // Asks for the stations and tracks of the past window ending at `time`
  // (its width the View filters' age), or shows the live ones for none.
  // Circles stay live. Until the window is read the map shows what it
  // showed, and the bar says it is loading; a later request overtakes it.
  // When the history cannot be read the bar and the status bar say why and
  // the map shows the live stations.
  void ShowPast(std::optional<std::int64_t> time);
  // The past window shown, null while live.
  const TPastStations* Past() const { return m_past.get(); }
  // A past window is asked for and not yet shown.
  bool PastLoading() const { return m_pastAsked.has_value() && m_pastLoading; }
  // The thread that reads past windows, null while they are read on this one.
  const TPastWindowWorker* PastWorker() const { return m_pastWorker.get(); }

  // "Heard by": lines from `station` to every receiver that heard it
  // directly in `window` of the history up to UtcNow, with their counts, the
  // receivers' onward hops, and its own direct stations and reach ring when
  // it is a receiver. The network is read on a thread of its own (on this
  // one without a database) and kept a short while, so that another station
  // or window is drawn at once. The status bar says what is being done, or
  // that there is no history. It stays until cleared or replaced.
  void ShowHeardBy(const std::string& station, tarvik::TNetworkWindow window);
  // Escape, or "Clear heard by".
  void ClearHeardBy();
  // The window chosen last, where the menus start.
  tarvik::TNetworkWindow HeardByWindow() const { return m_heardByWindow; }
  const THeardByPicture* HeardByShown() const { return m_heardByLayer.Picture(); }
  // What the status bar says of it; empty while there is none.
  QString HeardByText() const;
  // The network is being read.
  bool HeardByComputing() const { return m_heardByComputing; }
  // The own station's call: the receiver of what the own port heard.
  void SetOwnCall(std::string_view call);
  // Seconds since 1970 UTC: where "Heard by" windows end.
  std::function<std::int64_t()> UtcNow;

  // The window is being closed by the user.
  std::function<void()> OnClosing;
  // Called once, when the desktop has put its frame round the window.
  std::function<void()> OnFramed;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // What the stations layer draws: the window's stations, filters and clock.
  class TShownStations final : public TStationSource {
   public:
    explicit TShownStations(const TMapWindow& window) : m_window(window) {}
    // A past window's stations while one is shown, else the live ones.
    const TMapStations& Stations() const override {
      return m_window.m_past ? m_window.m_past->Map : m_window.m_stations;
    }
    bool Filtering() const override { return m_window.m_filter != TMapFilter{}; }
    bool Shown(std::uint32_t index, double now) const override;
    std::string_view NameAt(std::size_t index) const override;
    const TWeatherUnits& WeatherUnits() const override { return m_window.m_weatherUnits; }
    double Now() const override {
      return m_window.m_past ? static_cast<double>(m_window.m_past->Time) : m_window.Clock();
    }

   private:
    const TMapWindow& m_window;
  };

  // The latest line of the station at `index` of the heard list, parsed as when it was heard.
  std::unique_ptr<aprs::TAprsPacket> ParsedAsHeard(std::size_t index) const;
  // The full text report of the latest packet of the station at `index` of the heard list.
  QString ReportOf(std::size_t index) const;
  // The index of the station drawn nearest `pixel` within a click's reach, else Size().
  std::size_t StationNear(QPointF pixel) const { return m_stationsLayer.StationNear(pixel, m_view); }
  void ViewChanged();
  // A frame is due, sooner or later by RepaintDelay or, `fromFeed`, by FeedRepaintDelay.
  void ScheduleRepaint(bool fromFeed = false);
  // The background is drawn again with the next frame.
  void BackgroundChanged();
  void RefreshInfo();
  void PlaceInfo();
  void ShowFullReport();
  // Shows a past window read for this window's latest request.
  void PastAnswered(TPastAnswer answer);
  // "Heard by": the Map menu's entries; the answer of the latest read; the
  // picture of the station and window asked for; the status bar's line.
  void AddHeardByMenu();
  // A key of the map's table (MapKeys.h) from the keyboard or the Map menu; false for none.
  bool DoMapKey(TMapKey key);
  // N and P: the info panel steps to the next or previous station in view.
  void StepStation(bool forward);
  std::vector<TSteppable> SteppableStations() const;
  void HeardByAnswered(const THeardByAnswer& answer);
  void DrawHeardBy(const tarvik::TNetworkResult& network);
  void ShowHeardByState(const QString& text);
  // The own station as the network is read for.
  THeardByOwn HeardByOwn() const;
  // Where the station drawn at `index` is, as the map last saw it.
  std::optional<THeardByPlace> ShownPlace(std::size_t index) const;

  std::shared_ptr<TStandInMap> m_map;
  TMercatorView m_view;
  TTileFetcher* m_tiles = nullptr;
  const THeardStations* m_heard = nullptr;
  TMapStations m_stations;
  TWeatherUnits m_weatherUnits;
  const TMapStyle* m_style = &LightMapStyle();
  TMapFilter m_filter;
  std::optional<TOwnPosition> m_own;
  tarvik::THistoryStore* m_history = nullptr;
  std::unique_ptr<TPastStations> m_past;
  std::optional<std::int64_t> m_pastAsked;  // the end of the past window asked for, none while live
  bool m_pastLoading = false;
  // Stopped first when the window goes: its answers come to this window.
  std::unique_ptr<TPastWindowWorker> m_pastWorker;
  std::uint64_t m_pastWorkers = 0;  // how many were made: the latest one's number
  TShownStations m_shown{*this};
  // "Heard by": the station and window asked for, where the map saw the
  // station, and the network read last.
  std::string m_heardByStation;
  tarvik::TNetworkWindow m_heardByWindow = tarvik::TNetworkWindow::Day;
  std::optional<THeardByPlace> m_heardByPlace;
  bool m_heardByComputing = false;
  std::string m_ownCall;
  THeardByCache m_heardByCache;
  std::unique_ptr<THeardByWorker> m_heardByWorker;  // stopped first when the window goes
  std::uint64_t m_heardByWorkers = 0;               // how many were made: the latest one's number
  QLabel* m_heardByState = nullptr;
  QMenu* m_heardByMenu = nullptr;   // the Map menu's choices
  QAction* m_findAction = nullptr;  // Ctrl+F, in the Map menu

  // The map's layers, bottom up; a new one is a member here and a line in the stack.
  TBackgroundLayer m_backgroundLayer;
  TGraticuleLayer m_graticuleLayer;
  TCirclesLayer m_circlesLayer{*m_map};
  TOverlayLayer m_overlayLayer{*m_map};
  THeardByLayer m_heardByLayer;
  TStationsLayer m_stationsLayer{m_shown};
  TPlaceNamesLayer m_placeNamesLayer{m_stationsLayer};
  TScaleLayer m_scaleLayer;
  TCreditLayer m_creditLayer;
  TLayerStack m_layers{&m_backgroundLayer, &m_graticuleLayer,  &m_circlesLayer, &m_overlayLayer, &m_heardByLayer,
                       &m_stationsLayer,   &m_placeNamesLayer, &m_scaleLayer,   &m_creditLayer};
  QStatusBar* m_status = nullptr;
  TTimeBar* m_timeBar = nullptr;
  // The height of the bars over the map's foot: the status bar, and the time bar when shown.
  int FootHeight() const;
  // The menu bar over the map's top, the time and status bars over its foot, the info panel beside.
  void PlaceBars();
  class TFindBox* m_find = nullptr;
  TStationInfoPanel* m_info = nullptr;
  std::optional<std::size_t> m_infoIndex;
  QTimer m_infoAge;     // the panel's "last heard" ages by the second
  QTimer m_frameWatch;  // looks for the desktop's frame after the show
  void CheckFramed();
  QLabel* m_pointer = nullptr;
  TElidedLabel* m_feed = nullptr;
  QWidget* m_feedStates = nullptr;  // one label a feed
  QLabel* m_heardCount = nullptr;
  QLabel* m_tilesState = nullptr;
  QLabel* m_detailProblem = nullptr;
  QMenuBar* m_menuBar = nullptr;
  QTimer m_repaintTimer;
  QElapsedTimer m_sinceLastPaint;  // since the last frame ended
  qint64 m_lastPaintCost = 0;      // milliseconds the last frame took
  bool m_dragging = false;
  QPointF m_dragFrom;
  QPointF m_pressedAt;
};

}  // namespace standin
