// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/AprsIsDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QVBoxLayout>
#include <cmath>

#include "standin/base/FeedSetting.h"
#include "standin/feeds/AprsIs.h"
#include "standin/feeds/FeedKinds.h"
#include "standin/feeds/ViewFilter.h"
#include "text/Text.h"
#include "widgets/Announce.h"
#include "widgets/ReadableLabel.h"

namespace standin {

namespace {

// QString::fromStdString takes a std::string, so the view is copied into one first; the bytes are
// read as UTF-8.
QString Q(std::string_view text) { return QString::fromStdString(std::string(text)); }

// The server the dialog shows: the one set, else the one the kind offers.
QString ShownServer(const TStandInSettings& current) {
  // Only a Feed setting with the APRS-IS syntax gives the shown server; a KISS, serial or file
  // setting falls through to the kind's offered host and port.
  const TFeedSyntax* syntax = FindFeedSyntax(current.Feed);
  if (syntax && syntax->Id == TFeedKindId::AprsIs) {
    const TFeedParts parts = SplitFeed(*syntax, current.Feed);
    // Joined as HOST:PORT, the form Choice reads back through SplitHostPort.
    return Q(parts.Place + ":" + parts.Number);
  }
  const TFeedKind& kind = FeedKind(TFeedKindId::AprsIs);
  return Q(kind.OfferedPlace) + QLatin1Char(':') + Q(kind.OfferedNumber);
}

}  // namespace

// The own position is parsed once here; when it is empty, the range choice is disabled below, and
// Choice refuses the range.
TAprsIsDialog::TAprsIsDialog(const TStandInSettings& current, QWidget* parent)
    : QDialog(parent), m_position(ParseOwnPosition(current.MyPosition)) {
  setWindowTitle(FeedKindText(FeedKind(TFeedKindId::AprsIs).AskTitle));
  setObjectName(QStringLiteral("AprsIsDialog"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  layout->addLayout(form);
  edServer = new QLineEdit(ShownServer(current), this);
  edServer->setObjectName(QStringLiteral("edServer"));
  form->addRow(tr("Server (HOST:PORT):"), edServer);

  auto* choices = new QGridLayout();
  layout->addLayout(choices);
  // AddChoice only creates the button; the grid places it below, with the range field beside it on
  // row 0.
  rbRange = AddChoice(QStringLiteral("rbRange"), tr("Stations within (km) of the own position:"));
  edRangeKm = new QLineEdit(Q(text::FormatGeneral(kDefaultRangeKm)), this);
  edRangeKm->setObjectName(QStringLiteral("edRangeKm"));
  edRangeKm->setAccessibleName(tr("Range in km"));  // its label is the choice beside it
  rbFollowMap = AddChoice(QStringLiteral("rbFollowMap"), tr("Stations around the map, following it"));
  rbTyped = AddChoice(QStringLiteral("rbTyped"), tr("Filter:"));
  // When the current filter follows the map, the typed field shows FilterLast instead, so the
  // view-following marker is never put in the field as if it were typed.
  const bool follows = IsViewFilter(current.Filter);
  edTypedFilter = new QLineEdit(Q(follows ? current.FilterLast : current.Filter), this);
  edTypedFilter->setObjectName(QStringLiteral("edTypedFilter"));
  edTypedFilter->setAccessibleName(tr("Filter"));
  choices->addWidget(rbRange, 0, 0);
  choices->addWidget(edRangeKm, 0, 1);
  choices->addWidget(rbFollowMap, 1, 0, 1, 2);
  choices->addWidget(rbTyped, 2, 0);
  choices->addWidget(edTypedFilter, 2, 1);
  // Choice also checks m_position, so a range cannot be chosen without a position even if the
  // button were checked.
  if (!m_position) {
    rbRange->setEnabled(false);
    edRangeKm->setEnabled(false);
    rbRange->setToolTip(tr("Set the own position in Settings first"));
  }
  // A filter the user typed before stays; else the range, or the map without a position.
  if (follows)
    rbFollowMap->setChecked(true);
  else if (!current.Filter.empty())
    rbTyped->setChecked(true);
  else
    (m_position ? rbRange : rbFollowMap)->setChecked(true);

  // Hidden until Choice refuses, then shown with the reason; it stays shown until the dialog
  // closes.
  m_reason = new widgets::TWarningLabel(this);
  m_reason->setObjectName(QStringLiteral("reason"));
  m_reason->setWordWrap(true);
  m_reason->hide();
  layout->addWidget(m_reason);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Ok goes to the overridden accept, which closes only when Choice succeeds.
  connect(buttons, &QDialogButtonBox::accepted, this, &TAprsIsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TAprsIsDialog::reject);
  layout->addWidget(buttons);
}

QRadioButton* TAprsIsDialog::AddChoice(const QString& name, const QString& text) {
  auto* choice = new QRadioButton(text, this);
  choice->setObjectName(name);
  return choice;
}

std::optional<TFeedChoice> TAprsIsDialog::Choice() {
  // The lambda returns std::nullopt, which each caller's return turns into an empty
  // std::optional<TFeedChoice>; the reason is shown in the label and also handed to
  // widgets::Announce.
  const auto refuse = [this](const QString& why) {
    m_reason->setText(why);
    m_reason->show();
    widgets::Announce(*m_reason, why);
    return std::nullopt;
  };
  QString host;
  quint16 port = 0;
  if (!SplitHostPort(edServer->text().trimmed(), host, port))
    return refuse(tr("Give the server as HOST:PORT, such as rotate.aprs2.net:14580"));
  // The port is written back by std::to_string, so " host : 014580 " is stored with the port
  // 14580.
  const std::string feed = ComposeFeed(TFeedKindId::AprsIs, host.toStdString(), std::to_string(port));
  // The map and typed choices are not checked further; a typed filter is taken trimmed, even when
  // that leaves it empty.
  if (rbFollowMap->isChecked()) return TFeedChoice{feed, std::string(kViewFilter)};
  if (rbTyped->isChecked()) return TFeedChoice{feed, edTypedFilter->text().trimmed().toStdString()};
  const auto km = text::ToDouble(edRangeKm->text().trimmed().toStdString());
  // The range must parse as a number, be finite and be above 0: "2.5" gives a filter, but "0",
  // "-5", "inf" or "abc" are refused.
  if (!m_position || !km || !std::isfinite(*km) || *km <= 0)
    return refuse(tr("The range is a number of kilometres above 0"));
  return TFeedChoice{feed, RangeFilter(m_position->Latitude, m_position->Longitude, *km)};
}

// On a refusal the dialog stays open with the reason shown; Cancel still closes it through reject.
void TAprsIsDialog::accept() {
  if (Choice()) QDialog::accept();
}

}  // namespace standin
