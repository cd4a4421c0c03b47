// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/HostSettingsDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "messaging/Beacon.h"
#include "messaging/Callsign.h"
#include "messaging/SendRules.h"

#include "standin/LanguageChoice.h"
#include "standin/base/SettingsChecks.h"
#include "standin/feeds/FeedMenu.h"
#include "standin/feeds/ViewFilter.h"
#include "standin/sending/MessagingService.h"
#include "standin/tiles/TileAddress.h"
#include "standin/tiles/TilesSetting.h"
#include "text/Text.h"
#include "widgets/Announce.h"
#include "widgets/ReadableLabel.h"

namespace standin {

namespace {

namespace messaging = tarvik::messaging;

// Q goes through std::string because QString::fromStdString takes a std::string, not a view.
QString Q(std::string_view text) { return QString::fromStdString(std::string(text)); }
// Input is trimmed before any check, so " 8001 " is checked and stored as "8001".
std::string S(const QLineEdit* field) { return field->text().trimmed().toStdString(); }

// The reasons the call sign rules give, for the catalogue: Reason shows them
// through the "CallsignRules" context.
[[maybe_unused]] constexpr const char* kCallsignReasons[] = {
    QT_TRANSLATE_NOOP("CallsignRules", "a call sign has three to six letters and digits before its SSID"),
    QT_TRANSLATE_NOOP("CallsignRules", "a call sign has only letters and digits before its SSID"),
    QT_TRANSLATE_NOOP("CallsignRules", "a call sign has both letters and digits"),
    QT_TRANSLATE_NOOP("CallsignRules", "N0CALL is a placeholder, not a call sign"),
    QT_TRANSLATE_NOOP("CallsignRules", "the SSID after the \"-\" is a number from 0 to 15")};

// `problem` after `lead`, in the user's language, or nothing when there is no problem.
TRefusal Reason(std::string_view lead, const std::string& problem) {
  if (problem.empty()) return std::nullopt;
  // The problem text is looked up in the "CallsignRules" context; the list of reasons above marks
  // those sentences for the catalogue. A text without a translation comes back as written.
  return std::string(lead) + QCoreApplication::translate("CallsignRules", problem.c_str()).toStdString();
}

// The call without its SSID, as APRS-IS logins and passcodes take it.
std::string BaseCall(std::string_view call) { return text::Upper(call.substr(0, call.find('-'))); }

// A radio path as it goes on the air: blanks around its hops dropped, upper case.
std::string RadioPath(std::string_view typed) {
  std::string path = text::Upper(typed);
  // For example, " wide1-1, wide2-1" becomes "WIDE1-1,WIDE2-1".
  std::erase_if(path, [](char c) { return c == ' ' || c == '\t'; });
  return path;
}

// Sending to APRS-IS logs in with the own call and its passcode; any other
// passcode is answered "unverified" and nothing sent is passed on.
TRefusal PasscodeRefusal(std::string_view passcode, std::string_view call, bool toAprsIs) {
  // The field's own format check comes first and refuses whatever the route.
  if (TRefusal refusal = CheckPasscode(passcode)) return refusal;
  // The passcode only has to match when sending to APRS-IS with a valid call. A bad call is
  // refused on its own field, not here.
  if (!toAprsIs || !messaging::CallsignProblem(call).empty()) return std::nullopt;
  // The passcode must pass PasscodeProblem and also equal the passcode computed for the call.
  if (messaging::PasscodeProblem(passcode).empty() && text::ToInt(passcode) == messaging::AprsIsPasscode(call))
    return std::nullopt;
  return QCoreApplication::translate("standin::THostSettingsDialog",
                                     "The passcode does not belong to %1: the server would answer unverified and "
                                     "nothing would be sent")
      .arg(Q(BaseCall(call)))
      .toStdString();
}

// The line the beacon would go on the radio as, or (in Problem) why none can be made yet.
struct TBeaconPreview {
  std::string Line;
  std::string Problem;
};

// Why the preview shows no beacon line, in the user's language.
std::string NoBeacon(const std::string& why) {
  return QCoreApplication::translate("standin::THostSettingsDialog", "No beacon: %1").arg(Q(why)).toStdString();
}

// The beacon is made as the messaging service makes it, from the settings as
// they would be saved; the fields' own checks first, for their reasons.
TBeaconPreview PreviewBeacon(const TSendingSetup& typed) {
  // The checks run in field order and the first failure wins, so the preview shows one reason at a
  // time.
  if (TRefusal refusal =
          Reason(QCoreApplication::translate("standin::THostSettingsDialog", "No beacon without a real call sign: ")
                     .toStdString(),
                 messaging::CallsignProblem(typed.MyCall)))
    return {{}, *refusal};
  if (!ParseOwnPosition(typed.MyPosition))
    return {{},
            QCoreApplication::translate("standin::THostSettingsDialog",
                                        "No beacon without the own position (on the Station and feeds page)")
                .toStdString()};
  // Each of these reasons is shown after the "No beacon: " lead.
  for (const TRefusal& refusal : {CheckSymbol(typed.Beacon.Symbol), CheckPhg(typed.Beacon.Phg),
                                  CheckBeaconComment(typed.Beacon.Comment), CheckRadioPath(typed.Transmit.Path)})
    if (refusal) return {{}, NoBeacon(*refusal)};
  std::string problem;
  // BeaconOf fills `problem` when it cannot make beacon settings from what was typed.
  const std::optional<messaging::TBeaconSettings> beacon = BeaconOf(typed, problem);
  if (!beacon) return {{}, NoBeacon(problem)};
  // Only the call and the radio path are set, and the line is built for the radio route, as the
  // label above the preview says.
  messaging::TTransmitSettings radio;
  radio.MyCall = typed.MyCall;
  radio.RadioPath = typed.Transmit.Path;
  return {messaging::OwnLine(radio, messaging::TRoute::Radio, messaging::BeaconInfo(*beacon)), {}};
}

// What the page of `kind` shows: the fields of the Feed setting `feed` when it
// is of that kind, else what the kind offers.
TFeedParts Shown(const TFeedKind& kind, std::string_view feed) {
  const TFeedSyntax* syntax = FindFeedSyntax(feed);
  // The setting's parts are shown only on the page of its own kind. For example, the APRS-IS page
  // of a dialog opened on a KISS setting shows what APRS-IS offers.
  if (syntax && syntax->Id == kind.Id) return SplitFeed(*syntax, feed);
  return {std::string(kind.OfferedPlace), std::string(kind.OfferedNumber)};
}

// The red reason under a field. It takes the width the form gives it and wraps
// there: a long path or address in it never widens the dialog (past the screen);
// the whole text is in its tooltip when a word is cut.
QLabel* ReasonLabel(QWidget* parent) {
  auto* reason = new widgets::TWarningLabel(parent);
  reason->setWordWrap(true);
  // Ignored width lets the form make the label narrower than its text. Height-for-width makes the
  // form give it room for the wrapped lines.
  QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  reason->setSizePolicy(policy);
  // The label stays hidden until Refuse shows a reason.
  reason->hide();
  return reason;
}

// A remark under a field, its lines broken where written: a label that wraps
// by itself asks a height for its width, which the dialog's pages do not give.
QLabel* NoteLabel(const QString& text, QWidget* parent) {
  auto* note = new QLabel(text, parent);
  // Plain text, so nothing in a note is read as markup.
  note->setTextFormat(Qt::PlainText);
  return note;
}

// A packet line, broken anywhere to fit its box: a line has no blanks, and a
// label that wraps between words only would push the rest of a long path out of
// view. A reason, which has blanks, still breaks between its words.
class TPacketLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // This replaces QLabel's own drawing: the frame, then the text inside contentsRect, so the
  // label's margins stay clear.
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    drawFrame(&painter);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.drawText(QRectF(contentsRect()), text(), option);
  }
};

}  // namespace

THostSettingsDialog::THostSettingsDialog(const TStandInSettings& current, QWidget* parent)
    : QDialog(parent), m_current(current) {
  setWindowTitle(tr("Oxbel32 Settings"));
  setObjectName(QStringLiteral("HostSettingsDialog"));
  auto* layout = new QVBoxLayout(this);
  m_pages = new QTabWidget(this);
  m_pages->setObjectName(QStringLiteral("tabPages"));
  // Building the pages sets the field pointers that the connections below use, so the pages must
  // come first.
  m_pages->addTab(BuildStationPage(current), tr("Station and feeds"));
  m_pages->addTab(BuildSendingPage(current), tr("Sending"));
  layout->addWidget(m_pages);
  layout->addWidget(BuildButtons());
  // The beacon's line follows every field it is made of, on either page.
  for (QLineEdit* field : {edCall, edPosition, edRadioPath, edSymbol, edPhg, edBeaconComment})
    connect(field, &QLineEdit::textChanged, this, &THostSettingsDialog::ShowBeaconPreview);
  connect(chkBeacon, &QCheckBox::toggled, this, &THostSettingsDialog::ShowBeaconPreview);
  // One call at the start makes the preview and the beacon box's enabled state fit the loaded
  // settings before any typing.
  ShowBeaconPreview();
}

QWidget* THostSettingsDialog::BuildStationPage(const TStandInSettings& current) {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(BuildStationGroup(current));
  layout->addWidget(BuildFeedGroup(current));
  layout->addWidget(BuildTilesGroup(current));
  layout->addWidget(BuildLanguageGroup(current.Language, page, cbLanguage));
  return page;
}

QWidget* THostSettingsDialog::BuildSendingPage(const TStandInSettings& current) {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(BuildSendGroup(current, page));
  layout->addWidget(BuildBeaconGroup(current, page));
  // The stretch keeps both groups at the top of the page.
  layout->addStretch();
  return page;
}

QWidget* THostSettingsDialog::BuildSendGroup(const TStandInSettings& current, QWidget* page) {
  auto* send = new QGroupBox(tr("Send"), page);
  auto* form = new QFormLayout(send);
  chkSendingOn = AddSwitch(form, QStringLiteral("chkSendingOn"), tr("Sending on"), current.Transmit.Enabled);
  chkSendRadio =
      AddSwitch(form, QStringLiteral("chkSendRadio"), tr("On the radio (TNC feeds)"), current.Transmit.Radio);
  chkSendInternet = AddSwitch(form, QStringLiteral("chkSendInternet"), tr("To APRS-IS"), current.Transmit.Internet);
  form->addRow(QString(), NoteLabel(tr("Nothing is sent while sending is off. APRS-IS passes on\n"
                                       "what is sent only once it has verified the passcode."),
                                    send));
  const auto routes = [this](bool on) {
    chkSendRadio->setEnabled(on);
    chkSendInternet->setEnabled(on);
  };
  connect(chkSendingOn, &QCheckBox::toggled, this, routes);
  // Applied once by hand: toggled fires only on a change, not for the loaded state.
  routes(current.Transmit.Enabled);
  edRadioPath =
      AddField(form, QStringLiteral("edRadioPath"), tr("Radio path (empty: direct):"), Q(current.Transmit.Path));
  // The one passcode field: the APRS-IS feed logs in with it, whichever feed APRS-IS is.
  edPasscode =
      AddField(form, QStringLiteral("edPasscode"), tr("APRS-IS passcode (-1: receive only):"), Q(current.Passcode));
  edPasscode->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-1|[0-9]{0,5}")), edPasscode));
  return send;
}

QWidget* THostSettingsDialog::BuildBeaconGroup(const TStandInSettings& current, QWidget* page) {
  auto* beacon = new QGroupBox(tr("Beacon"), page);
  auto* layout = new QVBoxLayout(beacon);
  auto* form = new QFormLayout();
  layout->addLayout(form);
  chkBeacon = AddSwitch(form, QStringLiteral("chkBeacon"), tr("Beacon my position"), current.Beacon.Enabled);
  edBeaconMinutes = AddField(form, QStringLiteral("edBeaconMinutes"), tr("Minutes between beacons:"),
                             QString::number(current.Beacon.Minutes));
  form->addRow(QString(), NoteLabel(tr("Sent at start, then at this interval; never more often\n"
                                       "than every %1 minutes on APRS-IS or %2 on the radio.")
                                        .arg(messaging::kMinInternetBeaconMinutes)
                                        .arg(messaging::kMinRadioBeaconMinutes),
                                    beacon));
  edSymbol =
      AddField(form, QStringLiteral("edSymbol"), tr("Symbol (table and code; /- a house):"), Q(current.Beacon.Symbol));
  // Two characters: the symbol table and the symbol code.
  edSymbol->setMaxLength(2);
  edPhg = AddField(form, QStringLiteral("edPhg"), tr("PHG (power, height, gain, directivity):"), Q(current.Beacon.Phg));
  edPhg->setPlaceholderText(tr("none; or PHG5360"));
  edBeaconComment = AddField(form, QStringLiteral("edBeaconComment"), tr("Comment:"), Q(current.Beacon.Comment));
  // The comment field is capped at the messaging limit, so it cannot grow past what a beacon
  // takes.
  edBeaconComment->setMaxLength(static_cast<int>(messaging::kMaxBeaconComment));
  // The line across the group, in a box that holds its longest form (eight
  // hops and a full comment) on three lines, so that typing never moves the fields.
  constexpr int kPreviewLines = 3;
  layout->addWidget(new QLabel(tr("Sent on the radio as:"), beacon));
  lblBeaconPreview = new TPacketLabel(beacon);
  lblBeaconPreview->setObjectName(QStringLiteral("lblBeaconPreview"));
  lblBeaconPreview->setAccessibleName(tr("Beacon line sent on the radio"));
  lblBeaconPreview->setTextFormat(Qt::PlainText);
  lblBeaconPreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  lblBeaconPreview->setFrameShape(QFrame::StyledPanel);
  constexpr int kPreviewPadding = 3;
  lblBeaconPreview->setContentsMargins(kPreviewPadding, kPreviewPadding, kPreviewPadding, kPreviewPadding);
  // For example, with a line spacing of 15, a frame width of 1 and padding of 3, the height is 3 *
  // 15 + 2 * (1 + 3) = 53 pixels.
  lblBeaconPreview->setFixedHeight(kPreviewLines * lblBeaconPreview->fontMetrics().lineSpacing() +
                                   2 * (lblBeaconPreview->frameWidth() + kPreviewPadding));
  // As wide as the group makes it, however long the line.
  lblBeaconPreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  layout->addWidget(lblBeaconPreview);
  return beacon;
}

QWidget* THostSettingsDialog::BuildStationGroup(const TStandInSettings& current) {
  auto* station = new QGroupBox(tr("Own station"), this);
  auto* stationForm = new QFormLayout(station);
  edCall = AddField(stationForm, QStringLiteral("edCall"), tr("Callsign:"), Q(current.MyCall));
  edPosition =
      AddField(stationForm, QStringLiteral("edPosition"), tr("Position (lat, lon or locator):"), Q(current.MyPosition));
  return station;
}

QWidget* THostSettingsDialog::BuildFeedGroup(const TStandInSettings& current) {
  auto* feed = new QGroupBox(tr("Feed"), this);
  auto* feedLayout = new QVBoxLayout(feed);
  cbFeed = new QComboBox(feed);
  cbFeed->setObjectName(QStringLiteral("cbFeed"));
  for (const TFeedKind& kind : FeedKinds()) cbFeed->addItem(FeedKindText(kind.Choice));
  feedLayout->addWidget(cbFeed);
  feedPages = new QStackedWidget(feed);
  feedLayout->addWidget(feedPages);
  for (const TFeedKind& kind : FeedKinds()) {
    QWidget* page = FeedPage(kind, current);
    // File and Loop share one page, so it is added to the stack once. It is still listed once for
    // each kind, so m_feedPages indexes match the combo box's items.
    if (feedPages->indexOf(page) < 0) feedPages->addWidget(page);
    m_feedPages.push_back(page);
  }
  // A setting of no known kind shows the first choice, the demo.
  const TFeedSyntax* syntax = FindFeedSyntax(current.Feed);
  // FeedChoice gives the combo box index of the setting's kind.
  const int choice = syntax ? FeedChoice(syntax->Id) : 0;
  // After the items are added the combo box already stands at 0, so setCurrentIndex(0) emits
  // nothing. The explicit ShowFeedPage call covers that case.
  connect(cbFeed, &QComboBox::currentIndexChanged, this, &THostSettingsDialog::ShowFeedPage);
  cbFeed->setCurrentIndex(choice);
  ShowFeedPage(choice);
  // The demo and the files are replays, at this rate.
  auto* rateForm = new QFormLayout();
  feedLayout->addLayout(rateForm);
  edRate = AddField(rateForm, QStringLiteral("edRate"), tr("Replay rate, packets per second (0: fast as possible):"),
                    Q(text::FormatGeneral(current.FeedRate)));
  // A TNC beside APRS-IS, say: typed as its setting, the APRS-IS options above shared.
  edFeed2 = AddField(rateForm, QStringLiteral("edFeed2"), tr("Second feed, running beside it:"),
                     current.MoreFeeds.empty() ? QString() : Q(current.MoreFeeds.front()));
  edFeed2->setPlaceholderText(tr("none; or kiss:localhost:8001, serial:/dev/ttyUSB0:9600, ..."));
  return feed;
}

QWidget* THostSettingsDialog::FeedPage(const TFeedKind& kind, const TStandInSettings& current) {
  switch (kind.Id) {
    case TFeedKindId::Demo: break;
    case TFeedKindId::File:
    case TFeedKindId::Loop: {
      // The second of File and Loop gets the page built for the first.
      if (m_filePage) return m_filePage;
      const TFeedSyntax* syntax = FindFeedSyntax(current.Feed);
      // Only a setting whose syntax has a path field fills the file field. Any other setting
      // leaves it empty.
      const bool replay = syntax && syntax->Fields == TFeedFields::Path;
      m_filePage = BuildFilePage(replay ? Q(SplitFeed(*syntax, current.Feed).Place) : QString());
      return m_filePage;
    }
    case TFeedKindId::AprsIs: return BuildAprsIsPage(current, Shown(kind, current.Feed));
    case TFeedKindId::Kiss: return BuildKissPage(Shown(kind, current.Feed));
    case TFeedKindId::Serial: return BuildSerialPage(current, Shown(kind, current.Feed));
  }
  // Demo has nothing to set, so it gets a new empty page.
  return new QWidget(feedPages);
}

QWidget* THostSettingsDialog::BuildFilePage(const QString& file) {
  auto* filePage = new QWidget(feedPages);
  auto* fileForm = new QFormLayout(filePage);
  edFile = AddField(fileForm, QStringLiteral("edFile"), tr("File:"), file);
  auto* browse = new QPushButton(tr("Browse..."), filePage);
  browse->setObjectName(QStringLiteral("btnBrowse"));
  fileForm->addRow(QString(), browse);
  connect(browse, &QPushButton::clicked, this, [this] { ChooseFile(); });
  return filePage;
}

QWidget* THostSettingsDialog::BuildAprsIsPage(const TStandInSettings& current, const TFeedParts& server) {
  auto* aprsIsPage = new QWidget(feedPages);
  auto* aprsIsForm = new QFormLayout(aprsIsPage);
  edServer = AddField(aprsIsForm, QStringLiteral("edServer"), tr("Server:"), Q(server.Place));
  edServerPort = AddField(aprsIsForm, QStringLiteral("edServerPort"), tr("Port:"), Q(server.Number));
  edLogin = AddField(aprsIsForm, QStringLiteral("edLogin"), tr("Login (empty: callsign):"), Q(current.Login));
  aprsIsForm->addRow(QString(), NoteLabel(tr("The passcode is on the Sending page."), aprsIsPage));
  // While the map is followed, the field shows FilterLast, the filter that was typed before, so
  // unchecking the box brings it back.
  const bool follows = IsViewFilter(current.Filter);
  edFilter =
      AddField(aprsIsForm, QStringLiteral("edFilter"), tr("Filter:"), Q(follows ? current.FilterLast : current.Filter));
  cbFollowMap = new QCheckBox(tr("Follow the map"), aprsIsPage);
  cbFollowMap->setObjectName(QStringLiteral("cbFollowMap"));
  cbFollowMap->setChecked(follows);
  aprsIsForm->addRow(QString(), cbFollowMap);
  return aprsIsPage;
}

QWidget* THostSettingsDialog::BuildKissPage(const TFeedParts& host) {
  auto* kissPage = new QWidget(feedPages);
  auto* kissForm = new QFormLayout(kissPage);
  edKissHost = AddField(kissForm, QStringLiteral("edKissHost"), tr("Host:"), Q(host.Place));
  edKissPort = AddField(kissForm, QStringLiteral("edKissPort"), tr("Port:"), Q(host.Number));
  return kissPage;
}

QWidget* THostSettingsDialog::BuildSerialPage(const TStandInSettings& current, const TFeedParts& device) {
  auto* serialPage = new QWidget(feedPages);
  auto* serialForm = new QFormLayout(serialPage);
  cbDevice = new QComboBox(serialPage);
  cbDevice->setObjectName(QStringLiteral("cbDevice"));
  cbDevice->setEditable(true);
  cbDevice->addItems(SerialDeviceChoices());
  // The device in the setting is shown even when it is not among the listed choices.
  cbDevice->setEditText(Q(device.Place));
  QLabel* deviceReason = ReasonLabel(serialPage);
  serialForm->addRow(tr("Device:"), cbDevice);
  serialForm->addRow(QString(), deviceReason);
  // The editable combo box's line edit is watched, so Refuse can mark it like any other field.
  WatchField(cbDevice->lineEdit(), deviceReason);
  edSpeed = AddField(serialForm, QStringLiteral("edSpeed"), tr("Speed (bits per second):"), Q(device.Number));
  cbFlow = new QCheckBox(tr("RTS/CTS flow control"), serialPage);
  cbFlow->setObjectName(QStringLiteral("cbFlow"));
  cbFlow->setChecked(current.SerialFlow);
  serialForm->addRow(QString(), cbFlow);
  edInit = AddField(serialForm, QStringLiteral("edInit"), tr("Init string (\\r for CR):"), Q(current.SerialInit));
  return serialPage;
}

void THostSettingsDialog::ShowFeedPage(int choice) {
  // The clamp covers -1, which a combo box reports when it has no current item, and any index past
  // the list.
  QWidget* shown = m_feedPages[std::clamp(choice, 0, static_cast<int>(m_feedPages.size()) - 1)];
  // The box is as tall as the page shown, not as the tallest.
  for (QWidget* page : m_feedPages) {
    // Hidden pages ask for no size, so the stack is as tall as the shown page, and adjustSize then
    // resizes the dialog to fit.
    const auto policy = page == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    page->setSizePolicy(policy, policy);
  }
  feedPages->setCurrentWidget(shown);
  adjustSize();
}

QWidget* THostSettingsDialog::BuildTilesGroup(const TStandInSettings& current) {
  auto* tiles = new QGroupBox(tr("Online map tiles"), this);
  auto* tilesForm = new QFormLayout(tiles);
  cbTiles = new QComboBox(tiles);
  cbTiles->setObjectName(QStringLiteral("cbTiles"));
  cbTiles->addItems({tr("Off (offline basemap only)"), tr("OpenStreetMap standard tiles"), tr("Custom")});
  tilesForm->addRow(tr("Tiles:"), cbTiles);
  // When tiles are off, the last template is shown, so turning them on again finds it. With
  // nothing saved, the field shows the OpenStreetMap template.
  const std::string shownTemplate = current.Tiles.empty() ? current.TilesLast : current.Tiles;
  edTemplate = AddField(tilesForm, QStringLiteral("edTemplate"), tr("Address template:"),
                        Q(shownTemplate.empty() ? kOsmTileTemplate : shownTemplate));
  edAttribution = AddField(tilesForm, QStringLiteral("edAttribution"), tr("Attribution:"), Q(current.TilesAttribution));
  edCacheMB =
      AddField(tilesForm, QStringLiteral("edCacheMB"), tr("Disk cache (MiB):"), QString::number(current.TilesCacheMB));
  // An empty Tiles setting means Off; a setting equal to the OpenStreetMap template selects that
  // entry; anything else is Custom.
  cbTiles->setCurrentIndex(current.Tiles.empty()               ? tcOff
                           : current.Tiles == kOsmTileTemplate ? tcOpenStreetMap
                                                               : tcCustom);
  return tiles;
}

QWidget* THostSettingsDialog::BuildButtons() {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &THostSettingsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &THostSettingsDialog::reject);
  return buttons;
}

QLineEdit* THostSettingsDialog::AddField(QFormLayout* form, const QString& name, const QString& label,
                                         const QString& value) {
  // A layout that is not yet on a widget has no parent widget. Its fields then belong to the
  // dialog.
  QWidget* parent = form->parentWidget() != nullptr ? form->parentWidget() : this;
  auto* field = new QLineEdit(value, parent);
  field->setObjectName(name);
  // A French label has a blank before its colon.
  field->setAccessibleName(label.endsWith(QLatin1Char(':')) ? label.chopped(1).trimmed() : label);
  QLabel* reason = ReasonLabel(parent);
  // The reason is named after its field, for example "edCallReason".
  reason->setObjectName(name + QStringLiteral("Reason"));
  form->addRow(label, field);
  form->addRow(QString(), reason);
  WatchField(field, reason);
  return field;
}

QCheckBox* THostSettingsDialog::AddSwitch(QFormLayout* form, const QString& name, const QString& text, bool on) {
  auto* box = new QCheckBox(text, form->parentWidget());
  box->setObjectName(name);
  box->setAccessibleName(text);
  box->setChecked(on);
  form->addRow(QString(), box);
  return box;
}

void THostSettingsDialog::WatchField(QLineEdit* field, QLabel* reason) {
  // This map ties each field to its reason label. Refuse, Refusal, Checked and ShowRefusedPage all
  // look reasons up here.
  m_reasons[field] = reason;
  // The user is correcting it: the reason was for what stood there before.
  connect(field, &QLineEdit::textChanged, reason, [reason] {
    reason->clear();
    reason->setToolTip(QString());
    reason->hide();
  });
}

void THostSettingsDialog::Refuse(QLineEdit* field, const std::optional<std::string>& reason, bool& ok) {
  QLabel* label = m_reasons.at(field);
  label->setText(reason ? Q(*reason) : QString());
  label->setToolTip(label->text());
  label->setVisible(reason.has_value());
  // A passing check only clears its label. It never sets ok back to true, so one refusal makes the
  // whole check fail.
  if (reason) ok = false;
  if (reason) widgets::Announce(*label, label->text());  // heard, not only shown beside the field
}

QString THostSettingsDialog::Refusal(const QString& field) const {
  for (const auto& [edit, reason] : m_reasons)
    if (edit->objectName() == field || (edit == cbDevice->lineEdit() && field == cbDevice->objectName()))
      return reason->text();
  return {};
}

void THostSettingsDialog::ChooseFile() {
  // The file dialog opens at the field's current text. Cancelling returns an empty name and leaves
  // the field unchanged.
  const QString file = QFileDialog::getOpenFileName(this, tr("Replay a file of TNC2 lines"), edFile->text());
  if (!file.isEmpty()) edFile->setText(file);
}

std::optional<TStandInSettings> THostSettingsDialog::Checked() {
  // Reasons from an earlier check are cleared first, on every page, so only this check's refusals
  // show.
  for (const auto& [field, reason] : m_reasons) {
    reason->clear();
    reason->hide();
  }
  TStandInSettings wanted = m_current;
  bool ok = true;
  TRefusal callRefusal = CheckOwnCall(S(edCall));
  // The format check comes first. When sending is on, the call must also be a real call sign.
  if (!callRefusal && chkSendingOn->isChecked())
    callRefusal = Reason(tr("Sending needs a real call sign: ").toStdString(), messaging::CallsignProblem(S(edCall)));
  Refuse(edCall, callRefusal, ok);
  TRefusal positionRefusal = CheckOwnPosition(S(edPosition));
  // A position is required only while the beacon is on.
  if (!positionRefusal && chkBeacon->isChecked() && !ParseOwnPosition(S(edPosition)))
    positionRefusal = tr("The beacon sends this position: give it, or turn the beacon off").toStdString();
  Refuse(edPosition, positionRefusal, ok);
  wanted.MyCall = text::Upper(S(edCall));
  wanted.MyPosition = S(edPosition);

  const auto kinds = FeedKinds();
  CheckFeed(
      kinds[static_cast<std::size_t>(std::clamp(cbFeed->currentIndex(), 0, static_cast<int>(kinds.size()) - 1))].Id,
      wanted, ok);

  // The second feed as typed; any after it (Feed3=, Feed4=) are kept. Emptied, the next one moves up.
  const std::string second = S(edFeed2);
  // An empty second feed is not checked: it means no second feed.
  if (!second.empty()) Refuse(edFeed2, CheckFeedSetting(second), ok);
  wanted.MoreFeeds.clear();
  if (!second.empty()) wanted.MoreFeeds.push_back(second);
  // For example, with feeds {A, B, C} and "X" typed, the result is {X, B, C}. With the field
  // emptied it is {B, C}, and B becomes the second feed.
  if (m_current.MoreFeeds.size() > 1)
    wanted.MoreFeeds.insert(wanted.MoreFeeds.end(), m_current.MoreFeeds.begin() + 1, m_current.MoreFeeds.end());
  Refuse(edRate, CheckFeedRate(S(edRate)), ok);
  // Text that does not parse keeps the current rate in `wanted`.
  wanted.FeedRate = text::ToDouble(S(edRate)).value_or(m_current.FeedRate);

  const std::string tileTemplate =
      cbTiles->currentIndex() == tcOpenStreetMap ? std::string(kOsmTileTemplate) : S(edTemplate);
  if (cbTiles->currentIndex() == tcCustom) {
    const std::string problem = TileTemplateProblem(tileTemplate);
    Refuse(edTemplate, problem.empty() ? std::nullopt : std::optional(problem), ok);
  }
  Refuse(edCacheMB, CheckTilesCacheMB(S(edCacheMB), kMaxTilesCacheMB), ok);
  wanted.Tiles = cbTiles->currentIndex() == tcOff ? std::string() : tileTemplate;
  // Turning tiles off keeps the template from the field in TilesLast. Otherwise TilesLast stays as
  // it was.
  wanted.TilesLast = cbTiles->currentIndex() == tcOff ? tileTemplate : m_current.TilesLast;
  wanted.TilesAttribution = S(edAttribution);
  wanted.TilesCacheMB = text::ToInt(S(edCacheMB)).value_or(m_current.TilesCacheMB);
  wanted.Language = ChosenLanguage(*cbLanguage);
  // This check comes last because it reads wanted.MyCall, and the Login that CheckFeed sets for an
  // APRS-IS feed.
  CheckSending(wanted, ok);
  // Every field is checked even after a failure, so all reasons show at once.
  if (!ok) return std::nullopt;
  return wanted;
}

void THostSettingsDialog::CheckFeed(TFeedKindId kind, TStandInSettings& wanted, bool& ok) {
  switch (kind) {
    // The demo has no fields to check.
    case TFeedKindId::Demo: wanted.Feed = ComposeFeed(kind); break;
    case TFeedKindId::File:
    case TFeedKindId::Loop:
      Refuse(edFile, CheckReadableFile(S(edFile)), ok);
      wanted.Feed = ComposeFeed(kind, S(edFile));
      break;
    case TFeedKindId::AprsIs: {
      Refuse(edServer, CheckHost(S(edServer)), ok);
      Refuse(edServerPort, CheckPort(S(edServerPort)), ok);
      wanted.Feed = ComposeFeed(kind, S(edServer), S(edServerPort));
      wanted.Login = text::Upper(S(edLogin));
      // Following the map stores the view-filter marker, and the typed filter goes to FilterLast
      // so it comes back later. When the box is off, FilterLast is left as it was.
      wanted.Filter = cbFollowMap->isChecked() ? std::string(kViewFilter) : S(edFilter);
      wanted.FilterLast = cbFollowMap->isChecked() ? S(edFilter) : m_current.FilterLast;
      break;
    }
    case TFeedKindId::Kiss:
      Refuse(edKissHost, CheckHost(S(edKissHost)), ok);
      Refuse(edKissPort, CheckPort(S(edKissPort)), ok);
      wanted.Feed = ComposeFeed(kind, S(edKissHost), S(edKissPort));
      break;
    case TFeedKindId::Serial: {
      // For an editable combo box, currentText is whatever stands in its edit field.
      const std::string device = cbDevice->currentText().trimmed().toStdString();
      Refuse(cbDevice->lineEdit(), CheckDevice(device), ok);
      Refuse(edSpeed, CheckSpeed(S(edSpeed)), ok);
      wanted.Feed = ComposeFeed(kind, device, S(edSpeed));
      wanted.SerialFlow = cbFlow->isChecked();
      // The init string is taken untrimmed, so blanks at either end are kept.
      wanted.SerialInit = edInit->text().toStdString();
      break;
    }
  }
}

// Checked and the preview both read the sending fields here, so the preview shows the values that
// would be saved.
void THostSettingsDialog::ReadSending(TTransmitSetting& transmit, TBeaconSetting& beacon) const {
  transmit.Enabled = chkSendingOn->isChecked();
  transmit.Radio = chkSendRadio->isChecked();
  transmit.Internet = chkSendInternet->isChecked();
  transmit.Path = RadioPath(S(edRadioPath));
  beacon.Enabled = chkBeacon->isChecked();
  // Minutes that do not parse keep the current value. CheckBeaconMinutes decides whether they are
  // refused.
  beacon.Minutes = text::ToInt(S(edBeaconMinutes)).value_or(m_current.Beacon.Minutes);
  beacon.Symbol = S(edSymbol);
  beacon.Phg = text::Upper(S(edPhg));
  beacon.Comment = S(edBeaconComment);
}

void THostSettingsDialog::CheckSending(TStandInSettings& wanted, bool& ok) {
  ReadSending(wanted.Transmit, wanted.Beacon);
  // The path is checked as typed, but it is stored as RadioPath has normalised it.
  Refuse(edRadioPath, CheckRadioPath(S(edRadioPath)), ok);
  Refuse(edBeaconMinutes, CheckBeaconMinutes(S(edBeaconMinutes)), ok);
  Refuse(edSymbol, CheckSymbol(S(edSymbol)), ok);
  Refuse(edPhg, CheckPhg(S(edPhg)), ok);
  Refuse(edBeaconComment, CheckBeaconComment(S(edBeaconComment)), ok);
  // The APRS-IS rules apply only when sending is on and the internet route is chosen.
  const bool toAprsIs = wanted.Transmit.Enabled && wanted.Transmit.Internet;
  wanted.Passcode = S(edPasscode);
  Refuse(edPasscode, PasscodeRefusal(wanted.Passcode, wanted.MyCall, toAprsIs), ok);
  // The APRS-IS feed passes on only lines from the call it logged in as.
  if (toAprsIs && !wanted.Login.empty() && BaseCall(wanted.Login) != BaseCall(wanted.MyCall))
    Refuse(edLogin, tr("Sending to APRS-IS logs in as the own call: leave the login empty").toStdString(), ok);
}

void THostSettingsDialog::ShowBeaconPreview() {
  // The call is upper-cased here, as Checked stores it.
  TSendingSetup typed{text::Upper(S(edCall)), S(edPosition), {}, {}};
  ReadSending(typed.Transmit, typed.Beacon);
  const TBeaconPreview preview = PreviewBeacon(typed);
  // A problem takes the place of the line, so the box shows one or the other.
  lblBeaconPreview->setText(Q(preview.Problem.empty() ? preview.Line : preview.Problem));
  lblBeaconPreview->setToolTip(lblBeaconPreview->text());
  // Turned on only with its line in view; once on, it stays free to be turned off.
  chkBeacon->setEnabled(preview.Problem.empty() || chkBeacon->isChecked());
}

void THostSettingsDialog::ShowRefusedPage() {
  const auto refusedOn = [this](int page) {
    return std::any_of(m_reasons.begin(), m_reasons.end(), [&](const auto& entry) {
      // A page counts as refused when any reason label under it is visible.
      return !entry.second->isHidden() && m_pages->widget(page)->isAncestorOf(entry.second);
    });
  };
  // The dialog stays on the current page if it has a refusal. Otherwise it moves to the first page
  // that has one.
  if (refusedOn(m_pages->currentIndex())) return;
  for (int page = 0; page < m_pages->count(); ++page)
    if (refusedOn(page)) {
      m_pages->setCurrentIndex(page);
      return;
    }
}

void THostSettingsDialog::accept() {
  // The dialog closes only when the check returns settings. Otherwise it stays open on a page that
  // shows a reason.
  if (Checked())
    QDialog::accept();
  else
    ShowRefusedPage();
}

}  // namespace standin
