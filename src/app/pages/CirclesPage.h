// SPDX-License-Identifier: GPL-3.0-or-later
// The "Range Circles" page (tsMain): the drawing controls on the left, with
// the station expiry age below them, and the notes on the right. It runs the
// draw pass over the store's stations on the host's map; the redraw timer is
// handed in by the window, which owns it.
//
// Each control's object name is its own name, by which the stored settings
// and the tests find it.
#pragma once

#include <QWidget>
#include <cstdint>

#include "app/pages/PageSupport.h"
#include "aprs/APRSData.h"
#include "stations/circles/DrawPass.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvik {

class TCirclesPage : public QWidget {
  Q_OBJECT

 public:
  TCirclesPage(const TPageContext& context, TRedrawTimer& redrawTimer, QWidget* parent);

  // A failure propagates to the caller; the handlers below let it reach the
  // application-wide handler.
  void PlotDfCircle(const aprs::TAprsPacket& station, std::int32_t color);
  void PlotCircles(bool fullSize);
  void btnDrawCirclesClick();
  void tmrRedrawCirclesTimer();
  void cbRedrawCirclesClick();
  void edRedrawCirclesExit();
  // A period below one second (a hand-edited settings file) is shown as the default the timer takes.
  void ShowRedrawPeriod();
  void btnRefreshMapClick();
  // The reason the expiry age typed was refused, beside its box; empty hides it.
  void ShowExpireAgeRefusal(const QString& reason);

  // Whether circles are drawn full size, as "Draw full-size" says.
  bool FullSize() const;
  // The circle redraw is held while Reload List reads the host's list, and
  // runs again afterwards only when its box is checked.
  void StopCircleRedraw();
  void ResumeCircleRedraw();

  // ---- Controls -----------------------------------------------------------
  QWidget* pnlCircleControls = nullptr;  // left: the group box, then the expiry age
  QPlainTextEdit* Notes = nullptr;       // right
  QLineEdit* edServerPort = nullptr;     // hidden; its text is kept with the settings
  QGroupBox* gbControl = nullptr;
  QCheckBox* cbDrawDigis = nullptr;
  QCheckBox* cbDrawMobiles = nullptr;
  QCheckBox* cbDrawIGates = nullptr;
  QCheckBox* cbDrawDefaultPHG = nullptr;
  QCheckBox* cbDrawOthers = nullptr;
  QWidget* pnlRedraw = nullptr;
  QCheckBox* cbRedrawCircles = nullptr;
  QLineEdit* edRedrawCircles = nullptr;
  QLabel* lblRedrawSeconds = nullptr;
  QCheckBox* cbDrawFullsize = nullptr;
  QCheckBox* cbDrawDF = nullptr;
  QPushButton* btnRefreshMap = nullptr;
  QPushButton* btnDrawCircles = nullptr;  // the window's default button
  // The station expiry age: the window's clock takes it from here.
  QLineEdit* edExpireAge = nullptr;
  QLabel* lblExpireAgeReason = nullptr;  // why a typed expiry age was refused; hidden otherwise

 private:
  void CreateControlGroup();
  void CreateExpireAgeRow();
  TCircleChoice CircleChoice() const;

  TStationStore& m_store;
  THostLink m_host;
  TPageLog m_log;
  TRedrawTimer& m_redrawTimer;
};

}  // namespace tarvik
