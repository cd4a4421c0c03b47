// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/CirclesPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/pages/Notes.h"
#include "aprs/APRSCache.h"
#include "settings/QtFormAdapters.h"
#include "stations/circles/RangeCircle.h"
#include "widgets/ReadableLabel.h"

namespace tarvik {

namespace {

// The port edServerPort offers until the user saves another.
constexpr const char* kDefaultServerPort = "1448";
// Kept in the settings (see KeepCaptionSource), so named once.
constexpr const char* kDrawFullsizeCaption =
    QT_TRANSLATE_NOOP("tarvik::TCirclesPage", "Draw full-size (fixed stations) circles");
// Marked for translation but left untranslated here, so the constructor of the expiry row can
// translate it in the page's context when it sets the box's hint.
constexpr const char* kExpireAgeHint = QT_TRANSLATE_NOOP(
    "tarvik::TCirclesPage", "Number of minutes before unheard stations are removed from the station list");

}  // namespace

// The store, the host link, the log and the redraw timer are kept by reference or copy from the
// context, so the store and the timer must outlive the page; the widgets are built before any
// signal is connected, and every handler runs inside m_log.Guarded.
TCirclesPage::TCirclesPage(const TPageContext& context, TRedrawTimer& redrawTimer, QWidget* parent)
    : QWidget(parent), m_store(context.Store), m_host(context.Host), m_log(context.Log), m_redrawTimer(redrawTimer) {
  setObjectName(QStringLiteral("tsMain"));
  auto* layout = new QHBoxLayout(this);
  pnlCircleControls = new QWidget(this);
  pnlCircleControls->setObjectName(QStringLiteral("pnlCircleControls"));
  // The layout is installed on pnlCircleControls by being given it as parent; the two Create steps
  // below reach it only through pnlCircleControls->layout(), so they depend on this line running
  // first.
  new QVBoxLayout(pnlCircleControls);
  Notes = new QPlainTextEdit(this);
  Notes->setObjectName(QStringLiteral("Notes"));
  Notes->setAccessibleName(tr("Notes"));
  Notes->setReadOnly(true);
  Notes->setPlainText(tr(kNotesText));
  // Hidden and never shown; it starts with the default port and only carries text between the
  // stored settings and whatever reads it.
  edServerPort = new QLineEdit(QString::fromLatin1(kDefaultServerPort), this);
  edServerPort->setObjectName(QStringLiteral("edServerPort"));
  edServerPort->setAccessibleName(tr("Server port"));
  edServerPort->setVisible(false);
  layout->addWidget(pnlCircleControls);
  // Stretch factor 1 gives the notes all the spare width, leaving the controls column at its
  // preferred width.
  layout->addWidget(Notes, 1);

  // The control group is added before the expiry row, so the group box sits above it in the left
  // column; both must exist before setTabOrder and the connects below, which use their widgets.
  CreateControlGroup();
  CreateExpireAgeRow();
  // The notes on the right come after the controls on the left, not first as they were made.
  setTabOrder(edExpireAge, Notes);

  // Each handler is wrapped in m_log.Guarded instead of being connected directly, because the
  // handlers themselves let a failure propagate.
  connect(btnDrawCircles, &QPushButton::clicked, this, [this] { m_log.Guarded([this] { btnDrawCirclesClick(); }); });
  connect(btnRefreshMap, &QPushButton::clicked, this, [this] { m_log.Guarded([this] { btnRefreshMapClick(); }); });
  // Also when the program sets the box, as the stored settings are restored.
  connect(cbRedrawCircles, &QCheckBox::toggled, this, [this] { m_log.Guarded([this] { cbRedrawCirclesClick(); }); });
  // Leaving the period box runs the same checking and applying steps as toggling the redraw box.
  WatchExit(edRedrawCircles, [this] { m_log.Guarded([this] { edRedrawCirclesExit(); }); });
}

// Fills the group box top to bottom: the five category boxes, the redraw panel with the period row
// and two more options, then the two buttons; the finished box is appended to the left column.
void TCirclesPage::CreateControlGroup() {
  gbControl = new QGroupBox(tr("Control"), pnlCircleControls);
  gbControl->setObjectName(QStringLiteral("gbControl"));
  auto* layout = new QVBoxLayout(gbControl);

  // The fourth argument is the box's starting state: all five categories start checked, while the
  // redraw, full-size and DF boxes below start unchecked.
  cbDrawDigis = MakeCheckBox(gbControl, "cbDrawDigis", tr("Draw Digis (Green) - # symbol"), true,
                             tr("Enables drawing range circles for digis"));
  cbDrawMobiles = MakeCheckBox(gbControl, "cbDrawMobiles", tr("Draw Mobiles (Red)"), true,
                               tr("Enables drawing range circles for mobiles"));
  // The doubled ampersand shows one literal '&' in the caption, as a single '&' would mark a
  // keyboard mnemonic.
  cbDrawIGates = MakeCheckBox(gbControl, "cbDrawIGates", tr("Draw IGates (Blue) - && symbol"), true,
                              tr("Enables drawing range circles for IGates"));
  cbDrawDefaultPHG = MakeCheckBox(gbControl, "cbDrawDefaultPHG", tr("Draw Default PHG (purple)"), true,
                                  tr("Enables drawing range circles for stations that did not providet a PHG value"));
  cbDrawOthers = MakeCheckBox(gbControl, "cbDrawOthers", tr("Draw Others (Black)"), true,
                              tr("Enables drawing range circles for all others"));
  for (QCheckBox* box : {cbDrawDigis, cbDrawMobiles, cbDrawIGates, cbDrawDefaultPHG, cbDrawOthers})
    layout->addWidget(box);

  pnlRedraw = new QWidget(gbControl);
  pnlRedraw->setObjectName(QStringLiteral("pnlRedraw"));
  auto* panel = new QVBoxLayout(pnlRedraw);
  // Zero margins keep the redraw panel's rows aligned with the category boxes above it inside the
  // group box.
  panel->setContentsMargins(0, 0, 0, 0);
  auto* redrawRow = new QHBoxLayout();
  cbRedrawCircles = MakeCheckBox(pnlRedraw, "cbRedrawCircles", tr("Redraw every "), false,
                                 tr("Enables auto-redraw at the specified rate"));
  // The period starts at 15 seconds; ShowRedrawPeriod may rewrite it when it is later checked.
  edRedrawCircles = new QLineEdit(QStringLiteral("15"), pnlRedraw);
  edRedrawCircles->setObjectName(QStringLiteral("edRedrawCircles"));
  edRedrawCircles->setAccessibleName(tr("Redraw interval in seconds"));  // the check box before it is its label
  SetNumberBoxWidth(edRedrawCircles);
  SetHint(edRedrawCircles, tr("The rate range circles will be redrawn"));
  lblRedrawSeconds = new QLabel(tr("seconds"), pnlRedraw);
  lblRedrawSeconds->setObjectName(QStringLiteral("lblRedrawSeconds"));
  redrawRow->addWidget(cbRedrawCircles);
  redrawRow->addWidget(edRedrawCircles);
  redrawRow->addWidget(lblRedrawSeconds);
  // The trailing stretch keeps the check box, the period and its unit packed at the left of the
  // row.
  redrawRow->addStretch(1);
  panel->addLayout(redrawRow);
  cbDrawFullsize = MakeCheckBox(pnlRedraw, "cbDrawFullsize", tr(kDrawFullsizeCaption), false,
                                tr("Draw NORMAL (for mobiles) sized range circles rather than FULL SIZE (for fixed "
                                   "stations) - choice not saved"));
  // The untranslated caption is passed alongside the translated one, which is why it lives in a
  // named constant shared with the tr() call above.
  settings::KeepCaptionSource(*cbDrawFullsize, kDrawFullsizeCaption);
  cbDrawDF = MakeCheckBox(pnlRedraw, "cbDrawDF", tr("Enable DF circle plots"), false,
                          tr("Draws DF circles instead of PHG or RNG circles"));
  panel->addWidget(cbDrawFullsize);
  panel->addWidget(cbDrawDF);
  layout->addWidget(pnlRedraw);

  auto* buttons = new QHBoxLayout();
  btnRefreshMap =
      MakeButton(gbControl, "btnRefreshMap", tr("&Refresh Map"), tr("Clear range circles and force the map to redraw"));
  btnDrawCircles = MakeButton(gbControl, "btnDrawCircles", tr("&Draw Circles"), tr("Draw the selected range circles"));
  // Marks Draw Circles as the default push button, the header's "window's default button".
  btnDrawCircles->setDefault(true);
  buttons->addWidget(btnRefreshMap);
  buttons->addWidget(btnDrawCircles);
  layout->addLayout(buttons);
  layout->addStretch(1);
  // The group box is the first item of the left column; CreateExpireAgeRow appends beneath it.
  pnlCircleControls->layout()->addWidget(gbControl);
}

void TCirclesPage::CreateExpireAgeRow() {
  auto* expireRow = new QWidget(pnlCircleControls);
  expireRow->setObjectName(QStringLiteral("pnlExpireAge"));
  auto* expireLayout = new QHBoxLayout(expireRow);
  expireLayout->setContentsMargins(0, 0, 0, 0);
  auto* expireLabel = new QLabel(tr("Station expire age (mins)"), expireRow);
  // The box starts with aprs::kDefaultMaxAgeMinutes as its text.
  edExpireAge = new QLineEdit(QString::number(aprs::kDefaultMaxAgeMinutes), expireRow);
  edExpireAge->setObjectName(QStringLiteral("edExpireAge"));
  SetNumberBoxWidth(edExpireAge);
  SetHint(edExpireAge, tr(kExpireAgeHint));
  // As the box's buddy, the label names it and passes focus to it.
  expireLabel->setBuddy(edExpireAge);
  expireLayout->addWidget(expireLabel);
  expireLayout->addWidget(edExpireAge);
  expireLayout->addStretch(1);
  pnlCircleControls->layout()->addWidget(expireRow);
  // The warning starts hidden and is shown only when ShowExpireAgeRefusal gets a non-empty reason;
  // word wrap keeps a long reason within the column's width.
  lblExpireAgeReason = new widgets::TWarningLabel(pnlCircleControls);
  lblExpireAgeReason->setObjectName(QStringLiteral("lblExpireAgeReason"));
  lblExpireAgeReason->setWordWrap(true);
  lblExpireAgeReason->hide();
  pnlCircleControls->layout()->addWidget(lblExpireAgeReason);
}

// ---- Circles -------------------------------------------------------------------

TCircleChoice TCirclesPage::CircleChoice() const {
  // Read afresh for every pass, so a box changed between passes takes effect on the next one; the
  // full-size box is not part of it and is passed to PlotCircles separately.
  TCircleChoice choice;
  choice.DrawDigis = cbDrawDigis->isChecked();
  choice.DrawMobiles = cbDrawMobiles->isChecked();
  choice.DrawIGates = cbDrawIGates->isChecked();
  choice.DrawDefaultPhg = cbDrawDefaultPHG->isChecked();
  choice.DrawOthers = cbDrawOthers->isChecked();
  choice.DrawDf = cbDrawDF->isChecked();
  return choice;
}

void TCirclesPage::PlotDfCircle(const aprs::TAprsPacket& station, std::int32_t color) {
  // The map is taken from the host on each call rather than kept by the page.
  TOxbMapSource map = m_host.Map();
  tarvik::PlotDfCircle(map, station, color);
}

void TCirclesPage::PlotCircles(bool fullSize) {
  TOxbMapSource map = m_host.Map();
  // The store draws the pass over its stations with the categories currently checked.
  m_store.PlotCircles(map, CircleChoice(), fullSize);
}

bool TCirclesPage::FullSize() const { return cbDrawFullsize->isChecked(); }

// Stop always disables the timer; Resume enables it only when the redraw box is checked, so a stop
// and resume with the box unchecked leaves it off.
void TCirclesPage::StopCircleRedraw() { m_redrawTimer.SetEnabled(false); }
void TCirclesPage::ResumeCircleRedraw() { m_redrawTimer.SetEnabled(cbRedrawCircles->isChecked()); }

// ---- Handlers ------------------------------------------------------------------

void TCirclesPage::btnDrawCirclesClick() {
  // The button and the timer tick run the same pass, reading the full-size box at the moment of
  // the pass.
  RunDrawPass(m_redrawTimer, [this] { PlotCircles(FullSize()); });
}

void TCirclesPage::tmrRedrawCirclesTimer() {
  RunDrawPass(m_redrawTimer, [this] { PlotCircles(FullSize()); });
}

// Toggling the box first rewrites the period text as the timer will take it, then applies that
// text and the box's state, so the timer gets the text the user now sees.
void TCirclesPage::cbRedrawCirclesClick() {
  ShowRedrawPeriod();
  ApplyRedrawSetting(m_redrawTimer, edRedrawCircles->text().toStdString(), cbRedrawCircles->isChecked());
}

void TCirclesPage::edRedrawCirclesExit() {
  ShowRedrawPeriod();
  ApplyRedrawSetting(m_redrawTimer, edRedrawCircles->text().toStdString(), cbRedrawCircles->isChecked());
}

void TCirclesPage::ShowRedrawPeriod() {
  // The box is rewritten only when the normalised text differs, which avoids a setText on every
  // valid entry, since setText resets the cursor and emits textChanged.
  const std::string shown = RedrawSecondsText(edRedrawCircles->text().toStdString());
  if (shown != edRedrawCircles->text().toStdString()) edRedrawCircles->setText(QString::fromStdString(shown));
}

// Only asks the map to redraw; no circles are plotted by this handler.
void TCirclesPage::btnRefreshMapClick() { m_host.Oxb().RedrawMap(); }

void TCirclesPage::ShowExpireAgeRefusal(const QString& reason) {
  lblExpireAgeReason->setText(reason);
  // The text is set even when empty, so a hidden label never keeps an old reason.
  lblExpireAgeReason->setVisible(!reason.isEmpty());
}

}  // namespace tarvik
