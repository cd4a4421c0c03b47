// The "Range Circles" page: the drawing controls, the draw pass and the
// redraw timer of the main window.
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <exception>

#include "app/RedrawTimer.h"
#include "app/TarvikMain.h"
#include "stations/CircleCollector.h"
#include "stations/DrawPass.h"
#include "stations/RangeCircle.h"

namespace tarvik {

namespace {

// A control's hint: shown in the hint bar while the mouse is over it.
void SetCircleHint(QWidget* widget, const char* hint) {
  // The same text goes to the status tip, which feeds the hint bar, and to the tooltip.
  widget->setStatusTip(QString::fromLatin1(hint));
  widget->setToolTip(QString::fromLatin1(hint));
}

// Creates a checkbox owned by parent, with an object name, a starting state and a hint. The caller
// must still add it to a layout.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* caption, bool checked, const char* hint) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(checked);
  SetCircleHint(box, hint);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  SetCircleHint(button, hint);
  return button;
}

}  // namespace

void TMainForm::CreateCircleControls() {
  // The cast yields null when the panel has no layout or has one of another kind. The group box is
  // then built but never added to a layout, as the check near the end shows.
  auto* outer = qobject_cast<QVBoxLayout*>(pnlCircleControls->layout());
  gbControl = new QGroupBox(QStringLiteral("Control"), pnlCircleControls);
  gbControl->setObjectName(QStringLiteral("gbControl"));
  auto* layout = new QVBoxLayout(gbControl);

  // All five station kinds start checked, so the first draw pass covers every kind.
  cbDrawDigis = MakeCheckBox(gbControl, "cbDrawDigis", "Draw Digis (Green) - # symbol", true,
                             "Enables drawing range circles for digis");
  cbDrawMobiles =
      MakeCheckBox(gbControl, "cbDrawMobiles", "Draw Mobiles (Red)", true, "Enables drawing range circles for mobiles");
  cbDrawIGates = MakeCheckBox(gbControl, "cbDrawIGates", "Draw IGates (Blue) - && symbol", true,
                              "Enables drawing range circles for IGates");
  cbDrawDefaultPHG = MakeCheckBox(gbControl, "cbDrawDefaultPHG", "Draw Default PHG (purple)", true,
                                  "Enables drawing range circles for stations that did not providet a PHG value");
  cbDrawOthers = MakeCheckBox(gbControl, "cbDrawOthers", "Draw Others (Black)", true,
                              "Enables drawing range circles for all others");
  // The boxes stack in the order of this list.
  for (QCheckBox* box : {cbDrawDigis, cbDrawMobiles, cbDrawIGates, cbDrawDefaultPHG, cbDrawOthers})
    layout->addWidget(box);

  // The sub-panel holds the redraw row and the full-size and DF boxes, with no margins of its own.
  pnlRedraw = new QWidget(gbControl);
  pnlRedraw->setObjectName(QStringLiteral("pnlRedraw"));
  auto* panel = new QVBoxLayout(pnlRedraw);
  panel->setContentsMargins(0, 0, 0, 0);
  auto* redrawRow = new QHBoxLayout();
  cbRedrawCircles =
      MakeCheckBox(pnlRedraw, "cbRedrawCircles", "Redraw every ", false, "Enables auto-redraw at the specified rate");
  // The interval is kept as free text, 15 seconds to start. It is only read when the checkbox
  // toggles or the editor is left.
  edRedrawCircles = new QLineEdit(QStringLiteral("15"), pnlRedraw);
  edRedrawCircles->setObjectName(QStringLiteral("edRedrawCircles"));
  // Wide enough for five digit characters plus 12 pixels of frame.
  edRedrawCircles->setMaximumWidth(edRedrawCircles->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
  SetCircleHint(edRedrawCircles, "The rate range circles will be redrawn");
  lblRedrawSeconds = new QLabel(QStringLiteral("seconds"), pnlRedraw);
  lblRedrawSeconds->setObjectName(QStringLiteral("lblRedrawSeconds"));
  redrawRow->addWidget(cbRedrawCircles);
  redrawRow->addWidget(edRedrawCircles);
  redrawRow->addWidget(lblRedrawSeconds);
  redrawRow->addStretch(1);
  panel->addLayout(redrawRow);
  cbDrawFullsize = MakeCheckBox(pnlRedraw, "cbDrawFullsize", "Draw full-size (fixed stations) circles", false,
                                "Draw NORMAL (for mobiles) sized range circles rather than FULL SIZE (for fixed "
                                "stations) - choice not saved");
  cbDrawDF = MakeCheckBox(pnlRedraw, "cbDrawDF", "Enable DF circle plots", false,
                          "Draws DF circles instead of PHG or RNG circles");
  panel->addWidget(cbDrawFullsize);
  panel->addWidget(cbDrawDF);
  layout->addWidget(pnlRedraw);

  auto* buttons = new QHBoxLayout();
  btnRefreshMap =
      MakeButton(gbControl, "btnRefreshMap", "&Refresh Map", "Clear range circles and force the map to redraw");
  btnDrawCircles = MakeButton(gbControl, "btnDrawCircles", "&Draw Circles", "Draw the selected range circles");
  // This only marks the button as the default. The Enter keys are bound by the shortcuts created
  // below.
  btnDrawCircles->setDefault(true);
  buttons->addWidget(btnRefreshMap);
  buttons->addWidget(btnDrawCircles);
  layout->addLayout(buttons);
  layout->addStretch(1);
  // Without a vertical outer layout the group box stays off the page.
  if (outer != nullptr) outer->addWidget(gbControl);

  // The timer is made after the controls because its handlers read them. Every handler below
  // dereferences it, so this method must run before any of them.
  tmrRedrawCircles = std::make_unique<TRedrawTimerQt>(this);
  tmrRedrawCircles->setObjectName(QStringLiteral("tmrRedrawCircles"));
  // Each handler is wrapped in Guarded, so no exception leaves a Qt slot. It goes to the
  // application-wide handler instead.
  tmrRedrawCircles->SetOnTimer([this] { Guarded([this] { tmrRedrawCirclesTimer(); }); });

  connect(btnDrawCircles, &QPushButton::clicked, this, [this] { Guarded([this] { btnDrawCirclesClick(); }); });
  connect(btnRefreshMap, &QPushButton::clicked, this, [this] { Guarded([this] { btnRefreshMapClick(); }); });
  // Also when the program sets the box, as the stored settings are restored.
  connect(cbRedrawCircles, &QCheckBox::toggled, this, [this] { Guarded([this] { cbRedrawCirclesClick(); }); });
  // Leaving the editor reapplies the same setting that toggling the checkbox does.
  WatchExit(edRedrawCircles, [this] { Guarded([this] { edRedrawCirclesExit(); }); });

  // The window's default button: Enter presses "&Draw Circles" unless the
  // focus is on another button, which Enter then presses instead.
  for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
    // A window-context shortcut fires while any widget in this window has focus.
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { PressDefaultButton(); });
  }
}

void TMainForm::PressDefaultButton() {
  // The cast gives null when the focus is on a non-button or nothing has focus. Enter then falls
  // through to "Draw Circles".
  auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
  if (focused != nullptr && focused->isVisible() && focused->isEnabled()) {
    focused->click();
    return;
  }
  // A hidden or disabled "Draw Circles" makes Enter do nothing.
  if (btnDrawCircles->isVisible() && btnDrawCircles->isEnabled()) btnDrawCircles->click();
}

// Catches both std::exception and anything else, so no handler error is lost or passed on.
void TMainForm::Guarded(const std::function<void()>& handler) {
  // The application-wide handler: the error's message alone, one log line.
  try {
    handler();
  } catch (const std::exception& e) {
    ApplicationEvents1Exception(e.what());
  } catch (...) {
    ApplicationEvents1Exception("Unknown error");
  }
}

// ---- Circles -------------------------------------------------------------------

TOxbMapSource TMainForm::HostMap() {
  // Every drawing path goes through here. With no host connection it throws, and Guarded reports
  // that as one log line.
  if (!clsOxb) throw host::EHostNotConnected();
  return TOxbMapSource(*clsOxb);
}

// A snapshot of the checkboxes for one pass. Full size is not part of it and is passed separately.
TCircleChoice TMainForm::CircleChoice() const {
  TCircleChoice choice;
  choice.DrawDigis = cbDrawDigis->isChecked();
  choice.DrawMobiles = cbDrawMobiles->isChecked();
  choice.DrawIGates = cbDrawIGates->isChecked();
  choice.DrawDefaultPhg = cbDrawDefaultPHG->isChecked();
  choice.DrawOthers = cbDrawOthers->isChecked();
  choice.DrawDf = cbDrawDF->isChecked();
  return choice;
}

void TMainForm::PlotRangeCircle(const aprs::TAprsPacket& station, std::int32_t color, bool fullSize, int penWidth) {
  TOxbMapSource map = HostMap();
  // The namespace qualifier calls the free function; an unqualified name would find this member
  // and recurse.
  tarvik::PlotRangeCircle(map, station, color, fullSize, penWidth);
}

void TMainForm::PlotDfCircle(const aprs::TAprsPacket& station, std::int32_t color) {
  TOxbMapSource map = HostMap();
  tarvik::PlotDfCircle(map, station, color);
}

void TMainForm::PlotCircles(bool fullSize) {
  // The cache check comes first. With no cache nothing is drawn, and no error is raised even when
  // the host is disconnected.
  if (!Store.Cache()) return;
  TOxbMapSource map = HostMap();
  Store.PlotCircles(map, CircleChoice(), fullSize);
}

// ---- Handlers ------------------------------------------------------------------

void TMainForm::btnDrawCirclesClick() {
  // The button and the timer run the identical pass. The timer is passed so RunDrawPass can act on
  // it around the drawing.
  RunDrawPass(*tmrRedrawCircles, [this] { PlotCircles(cbDrawFullsize->isChecked()); });
}

void TMainForm::tmrRedrawCirclesTimer() {
  RunDrawPass(*tmrRedrawCircles, [this] { PlotCircles(cbDrawFullsize->isChecked()); });
}

void TMainForm::cbRedrawCirclesClick() {
  // The checkbox and the editor both pass the current text and checked state, so either change
  // applies the pair as a whole.
  ApplyRedrawSetting(*tmrRedrawCircles, edRedrawCircles->text().toStdString(), cbRedrawCircles->isChecked());
}

void TMainForm::edRedrawCirclesExit() {
  ApplyRedrawSetting(*tmrRedrawCircles, edRedrawCircles->text().toStdString(), cbRedrawCircles->isChecked());
}

void TMainForm::btnRefreshMapClick() {
  // Unlike drawing, refreshing needs no station cache, only a connected host.
  if (!clsOxb) throw host::EHostNotConnected();
  clsOxb->RedrawMap();
}

}  // namespace tarvik
