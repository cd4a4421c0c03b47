// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/HostSettingsDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "standin/base/SettingsChecks.h"
#include "standin/feeds/FeedMenu.h"
#include "standin/feeds/ViewFilter.h"
#include "standin/tiles/TileAddress.h"
#include "standin/tiles/TilesSetting.h"
#include "text/Text.h"

namespace standin {

namespace {

QString Q(std::string_view text) { return QString::fromStdString(std::string(text)); }
std::string S(const QLineEdit* field) { return field->text().trimmed().toStdString(); }

// The part of a Feed setting after `prefix`, split at its last ":" into a
// place and a number ("aprsis:HOST:PORT", "serial:DEVICE:SPEED").
std::pair<QString, QString> PlaceAndNumber(std::string_view feed, std::string_view prefix) {
  const std::string_view rest = feed.substr(prefix.size());
  const std::size_t colon = rest.rfind(':');
  if (colon == std::string_view::npos) return {Q(rest), {}};
  return {Q(rest.substr(0, colon)), Q(rest.substr(colon + 1))};
}

THostSettingsDialog::TFeedChoice FeedChoiceOf(std::string_view feed) {
  const auto starts = [&feed](std::string_view prefix) {
    return text::Upper(feed.substr(0, prefix.size())) == text::Upper(prefix);
  };
  if (starts(kFileFeed)) return THostSettingsDialog::fcReplayOnce;
  if (starts(kLoopFeed)) return THostSettingsDialog::fcReplayLoop;
  if (starts("aprsis:")) return THostSettingsDialog::fcAprsIs;
  if (starts("kiss:")) return THostSettingsDialog::fcKiss;
  if (starts("serial:")) return THostSettingsDialog::fcSerial;
  return THostSettingsDialog::fcDemo;
}

}  // namespace

THostSettingsDialog::THostSettingsDialog(const TStandInSettings& current, QWidget* parent)
    : QDialog(parent), m_current(current) {
  setWindowTitle(QStringLiteral("Oxbel32 Settings"));
  setObjectName(QStringLiteral("HostSettingsDialog"));
  auto* layout = new QVBoxLayout(this);

  auto* station = new QGroupBox(QStringLiteral("Own station"), this);
  auto* stationForm = new QFormLayout(station);
  edCall = AddField(stationForm, QStringLiteral("edCall"), QStringLiteral("Callsign:"), Q(current.MyCall));
  edPosition = AddField(stationForm, QStringLiteral("edPosition"), QStringLiteral("Position (lat, lon or locator):"),
                        Q(current.MyPosition));
  layout->addWidget(station);

  auto* feed = new QGroupBox(QStringLiteral("Feed"), this);
  auto* feedLayout = new QVBoxLayout(feed);
  cbFeed = new QComboBox(feed);
  cbFeed->setObjectName(QStringLiteral("cbFeed"));
  cbFeed->addItems({QStringLiteral("Demo"), QStringLiteral("Replay a file once"),
                    QStringLiteral("Replay a file in a loop"), QStringLiteral("APRS-IS"),
                    QStringLiteral("KISS over TCP"), QStringLiteral("Serial KISS TNC")});
  feedLayout->addWidget(cbFeed);
  feedPages = new QStackedWidget(feed);
  feedLayout->addWidget(feedPages);
  const TFeedChoice choice = FeedChoiceOf(current.Feed);

  auto* demoPage = new QWidget(feedPages);
  auto* filePage = new QWidget(feedPages);
  auto* fileForm = new QFormLayout(filePage);
  const bool replay = choice == fcReplayOnce || choice == fcReplayLoop;
  edFile = AddField(fileForm, QStringLiteral("edFile"), QStringLiteral("File:"),
                    replay ? Q(std::string_view(current.Feed).substr(kFileFeed.size())) : QString());
  auto* browse = new QPushButton(QStringLiteral("Browse..."), filePage);
  browse->setObjectName(QStringLiteral("btnBrowse"));
  fileForm->addRow(QString(), browse);
  connect(browse, &QPushButton::clicked, this, [this] { ChooseFile(); });

  auto* aprsIsPage = new QWidget(feedPages);
  auto* aprsIsForm = new QFormLayout(aprsIsPage);
  const auto [server, serverPort] = choice == fcAprsIs
                                        ? PlaceAndNumber(current.Feed, "aprsis:")
                                        : std::pair{QStringLiteral("rotate.aprs2.net"), QStringLiteral("14580")};
  edServer = AddField(aprsIsForm, QStringLiteral("edServer"), QStringLiteral("Server:"), server);
  edServerPort = AddField(aprsIsForm, QStringLiteral("edServerPort"), QStringLiteral("Port:"), serverPort);
  edLogin =
      AddField(aprsIsForm, QStringLiteral("edLogin"), QStringLiteral("Login (empty: callsign):"), Q(current.Login));
  edPasscode = AddField(aprsIsForm, QStringLiteral("edPasscode"), QStringLiteral("Passcode (-1: receive only):"),
                        Q(current.Passcode));
  const bool follows = IsViewFilter(current.Filter);
  edFilter = AddField(aprsIsForm, QStringLiteral("edFilter"), QStringLiteral("Filter:"),
                      Q(follows ? current.FilterLast : current.Filter));
  cbFollowMap = new QCheckBox(QStringLiteral("Follow the map"), aprsIsPage);
  cbFollowMap->setObjectName(QStringLiteral("cbFollowMap"));
  cbFollowMap->setChecked(follows);
  aprsIsForm->addRow(QString(), cbFollowMap);

  auto* kissPage = new QWidget(feedPages);
  auto* kissForm = new QFormLayout(kissPage);
  const auto [kissHost, kissPort] = choice == fcKiss ? PlaceAndNumber(current.Feed, "kiss:")
                                                     : std::pair{QStringLiteral("127.0.0.1"), QStringLiteral("8001")};
  edKissHost = AddField(kissForm, QStringLiteral("edKissHost"), QStringLiteral("Host:"), kissHost);
  edKissPort = AddField(kissForm, QStringLiteral("edKissPort"), QStringLiteral("Port:"), kissPort);

  auto* serialPage = new QWidget(feedPages);
  auto* serialForm = new QFormLayout(serialPage);
  const auto [device, speed] =
      choice == fcSerial ? PlaceAndNumber(current.Feed, "serial:") : std::pair{QString(), QStringLiteral("9600")};
  cbDevice = new QComboBox(serialPage);
  cbDevice->setObjectName(QStringLiteral("cbDevice"));
  cbDevice->setEditable(true);
  cbDevice->addItems(SerialDeviceChoices());
  cbDevice->setEditText(device);
  auto* deviceReason = new QLabel(serialPage);
  deviceReason->setStyleSheet(QStringLiteral("color: #b00000"));
  serialForm->addRow(QStringLiteral("Device:"), cbDevice);
  serialForm->addRow(QString(), deviceReason);
  m_reasons[cbDevice->lineEdit()] = deviceReason;
  edSpeed = AddField(serialForm, QStringLiteral("edSpeed"), QStringLiteral("Speed (bits per second):"), speed);
  cbFlow = new QCheckBox(QStringLiteral("RTS/CTS flow control"), serialPage);
  cbFlow->setObjectName(QStringLiteral("cbFlow"));
  cbFlow->setChecked(current.SerialFlow);
  serialForm->addRow(QString(), cbFlow);
  edInit = AddField(serialForm, QStringLiteral("edInit"), QStringLiteral("Init string (\\r for CR):"),
                    Q(current.SerialInit));

  // One page a choice, in the order of the Feed box; the replays share theirs.
  for (QWidget* page : {demoPage, filePage, aprsIsPage, kissPage, serialPage}) feedPages->addWidget(page);
  const auto showPage = [this, filePage, demoPage, aprsIsPage, kissPage, serialPage](int index) {
    QWidget* pages[] = {demoPage, filePage, filePage, aprsIsPage, kissPage, serialPage};
    QWidget* shown = pages[std::clamp(index, 0, static_cast<int>(std::size(pages)) - 1)];
    // The box is as tall as the page shown, not as the tallest.
    for (QWidget* page : pages) {
      const auto policy = page == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored;
      page->setSizePolicy(policy, policy);
    }
    feedPages->setCurrentWidget(shown);
    adjustSize();
  };
  connect(cbFeed, &QComboBox::currentIndexChanged, this, showPage);
  cbFeed->setCurrentIndex(choice);
  showPage(choice);
  // The demo and the files are replays, at this rate.
  auto* rateForm = new QFormLayout();
  feedLayout->addLayout(rateForm);
  edRate = AddField(rateForm, QStringLiteral("edRate"),
                    QStringLiteral("Replay rate, packets per second (0: fast as possible):"),
                    Q(text::FormatGeneral(current.FeedRate)));
  layout->addWidget(feed);

  auto* tiles = new QGroupBox(QStringLiteral("Online map tiles"), this);
  auto* tilesForm = new QFormLayout(tiles);
  cbTiles = new QComboBox(tiles);
  cbTiles->setObjectName(QStringLiteral("cbTiles"));
  cbTiles->addItems({QStringLiteral("Off (offline basemap only)"), QStringLiteral("OpenStreetMap standard tiles"),
                     QStringLiteral("Custom")});
  tilesForm->addRow(QStringLiteral("Tiles:"), cbTiles);
  const std::string shownTemplate = current.Tiles.empty() ? current.TilesLast : current.Tiles;
  edTemplate = AddField(tilesForm, QStringLiteral("edTemplate"), QStringLiteral("Address template:"),
                        Q(shownTemplate.empty() ? kOsmTileTemplate : shownTemplate));
  edAttribution =
      AddField(tilesForm, QStringLiteral("edAttribution"), QStringLiteral("Attribution:"), Q(current.TilesAttribution));
  edCacheMB = AddField(tilesForm, QStringLiteral("edCacheMB"), QStringLiteral("Disk cache (MiB):"),
                       QString::number(current.TilesCacheMB));
  cbTiles->setCurrentIndex(current.Tiles.empty()               ? tcOff
                           : current.Tiles == kOsmTileTemplate ? tcOpenStreetMap
                                                               : tcCustom);
  layout->addWidget(tiles);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &THostSettingsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &THostSettingsDialog::reject);
  layout->addWidget(buttons);
}

QLineEdit* THostSettingsDialog::AddField(QFormLayout* form, const QString& name, const QString& label,
                                         const QString& value) {
  QWidget* parent = form->parentWidget() != nullptr ? form->parentWidget() : this;
  auto* field = new QLineEdit(value, parent);
  field->setObjectName(name);
  auto* reason = new QLabel(parent);
  reason->setObjectName(name + QStringLiteral("Reason"));
  reason->setStyleSheet(QStringLiteral("color: #b00000"));
  reason->setWordWrap(true);
  reason->hide();
  form->addRow(label, field);
  form->addRow(QString(), reason);
  m_reasons[field] = reason;
  return field;
}

void THostSettingsDialog::Refuse(QLineEdit* field, const std::optional<std::string>& reason, bool& ok) {
  QLabel* label = m_reasons.at(field);
  label->setText(reason ? Q(*reason) : QString());
  label->setVisible(reason.has_value());
  if (reason) ok = false;
}

QString THostSettingsDialog::Refusal(const QString& field) const {
  for (const auto& [edit, reason] : m_reasons)
    if (edit->objectName() == field || (edit == cbDevice->lineEdit() && field == cbDevice->objectName()))
      return reason->text();
  return {};
}

void THostSettingsDialog::ChooseFile() {
  const QString file =
      QFileDialog::getOpenFileName(this, QStringLiteral("Replay a file of TNC2 lines"), edFile->text());
  if (!file.isEmpty()) edFile->setText(file);
}

std::optional<TStandInSettings> THostSettingsDialog::Checked() {
  for (const auto& [field, reason] : m_reasons) {
    reason->clear();
    reason->hide();
  }
  TStandInSettings wanted = m_current;
  bool ok = true;
  Refuse(edCall, CheckOwnCall(S(edCall)), ok);
  Refuse(edPosition, CheckOwnPosition(S(edPosition)), ok);
  wanted.MyCall = text::Upper(S(edCall));
  wanted.MyPosition = S(edPosition);

  switch (static_cast<TFeedChoice>(cbFeed->currentIndex())) {
    case fcDemo: wanted.Feed = "demo"; break;
    case fcReplayOnce:
    case fcReplayLoop:
      Refuse(edFile, CheckReadableFile(S(edFile)), ok);
      wanted.Feed = std::string(cbFeed->currentIndex() == fcReplayOnce ? kFileFeed : kLoopFeed) + S(edFile);
      break;
    case fcAprsIs: {
      Refuse(edServer, CheckHost(S(edServer)), ok);
      Refuse(edServerPort, CheckPort(S(edServerPort)), ok);
      const auto passcode = text::ToInt(S(edPasscode));
      Refuse(edPasscode,
             passcode && *passcode >= -1 ? std::nullopt
                                         : std::optional<std::string>("The passcode is a number, -1 to receive only"),
             ok);
      wanted.Feed = "aprsis:" + S(edServer) + ":" + S(edServerPort);
      wanted.Login = text::Upper(S(edLogin));
      wanted.Passcode = S(edPasscode);
      wanted.Filter = cbFollowMap->isChecked() ? std::string(kViewFilter) : S(edFilter);
      wanted.FilterLast = cbFollowMap->isChecked() ? S(edFilter) : m_current.FilterLast;
      break;
    }
    case fcKiss:
      Refuse(edKissHost, CheckHost(S(edKissHost)), ok);
      Refuse(edKissPort, CheckPort(S(edKissPort)), ok);
      wanted.Feed = "kiss:" + S(edKissHost) + ":" + S(edKissPort);
      break;
    case fcSerial: {
      const std::string device = cbDevice->currentText().trimmed().toStdString();
      Refuse(cbDevice->lineEdit(), CheckDevice(device), ok);
      Refuse(edSpeed, CheckSpeed(S(edSpeed)), ok);
      wanted.Feed = "serial:" + device + ":" + S(edSpeed);
      wanted.SerialFlow = cbFlow->isChecked();
      wanted.SerialInit = edInit->text().toStdString();
      break;
    }
  }

  Refuse(edRate, CheckFeedRate(S(edRate)), ok);
  wanted.FeedRate = text::ToDouble(S(edRate)).value_or(m_current.FeedRate);

  const std::string tileTemplate =
      cbTiles->currentIndex() == tcOpenStreetMap ? std::string(kOsmTileTemplate) : S(edTemplate);
  if (cbTiles->currentIndex() == tcCustom) {
    const std::string problem = TileTemplateProblem(tileTemplate);
    Refuse(edTemplate, problem.empty() ? std::nullopt : std::optional(problem), ok);
  }
  Refuse(edCacheMB, CheckTilesCacheMB(S(edCacheMB), kMaxTilesCacheMB), ok);
  wanted.Tiles = cbTiles->currentIndex() == tcOff ? std::string() : tileTemplate;
  wanted.TilesLast = cbTiles->currentIndex() == tcOff ? tileTemplate : m_current.TilesLast;
  wanted.TilesAttribution = S(edAttribution);
  wanted.TilesCacheMB = text::ToInt(S(edCacheMB)).value_or(m_current.TilesCacheMB);
  if (!ok) return std::nullopt;
  return wanted;
}

void THostSettingsDialog::accept() {
  if (Checked()) QDialog::accept();
}

}  // namespace standin
