// SPDX-License-Identifier: GPL-3.0-or-later
// The host's settings in one dialog of two pages: own call and position, the
// feeds and their options, the replay rate and the online tiles; then what the
// program may send (the switches, the radio path, the APRS-IS passcode) and the
// own position beacon, with the line it would send. OK checks every field and
// refuses, with the reason beside the field, before anything is written.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <map>
#include <optional>
#include <vector>

#include "standin/base/FeedSetting.h"
#include "standin/base/StandInSettings.h"
#include "standin/feeds/FeedKinds.h"

namespace standin {

class THostSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // The Feed box lists the kinds of feed in the order of their table (FeedKinds.h):
  // the index of a kind's choice.
  static constexpr int FeedChoice(TFeedKindId kind) { return static_cast<int>(kind); }
  // The tile choices in the order of the Tiles box.
  enum TTilesChoice { tcOff, tcOpenStreetMap, tcCustom };

  THostSettingsDialog(const TStandInSettings& current, QWidget* parent = nullptr);

  // The settings as the fields give them, or nothing (with every reason shown
  // beside its field) when one is refused.
  std::optional<TStandInSettings> Checked();
  // The reason shown beside a field ("edCall", "edPort"...); empty when none.
  QString Refusal(const QString& field) const;

  void accept() override;

 private:
  // The dialog's pages, and their groups top to bottom.
  QWidget* BuildStationPage(const TStandInSettings& current);
  QWidget* BuildSendingPage(const TStandInSettings& current);
  QWidget* BuildStationGroup(const TStandInSettings& current);
  QWidget* BuildFeedGroup(const TStandInSettings& current);
  QWidget* BuildTilesGroup(const TStandInSettings& current);
  QWidget* BuildSendGroup(const TStandInSettings& current, QWidget* page);
  QWidget* BuildBeaconGroup(const TStandInSettings& current, QWidget* page);
  QWidget* BuildButtons();
  // The Feed group's page for `kind`, filled from the current setting when it
  // is of that kind, else with what the kind offers; the replays share one.
  QWidget* FeedPage(const TFeedKind& kind, const TStandInSettings& current);
  QWidget* BuildFilePage(const QString& file);
  QWidget* BuildAprsIsPage(const TStandInSettings& current, const TFeedParts& server);
  QWidget* BuildKissPage(const TFeedParts& host);
  QWidget* BuildSerialPage(const TStandInSettings& current, const TFeedParts& device);
  void ShowFeedPage(int choice);
  // The Feed setting and its options from the page of `kind`, each refusal beside its field.
  void CheckFeed(TFeedKindId kind, TStandInSettings& wanted, bool& ok);
  // [Transmit] and [Beacon] as the Sending page's fields give them, unchecked.
  void ReadSending(TTransmitSetting& transmit, TBeaconSetting& beacon) const;
  // [Transmit], the passcode and [Beacon] from the Sending page, each refusal beside its field.
  void CheckSending(TStandInSettings& wanted, bool& ok);
  // The beacon's line as the fields now give it, or why there is none; the
  // beacon can be turned on only while there is a line to show.
  void ShowBeaconPreview();
  // After a refusal: the page that shows one, unless the page in view does.
  void ShowRefusedPage();
  QCheckBox* AddSwitch(QFormLayout* form, const QString& name, const QString& text, bool on);

  QLineEdit* AddField(QFormLayout* form, const QString& name, const QString& label, const QString& value);
  // Keeps `reason` as the field's and clears it as soon as the field is edited.
  void WatchField(QLineEdit* field, QLabel* reason);
  void Refuse(QLineEdit* field, const std::optional<std::string>& reason, bool& ok);
  void ChooseFile();

  TStandInSettings m_current;
  QTabWidget* m_pages = nullptr;
  QLineEdit* edCall = nullptr;
  QLineEdit* edPosition = nullptr;
  QComboBox* cbFeed = nullptr;
  QStackedWidget* feedPages = nullptr;
  std::vector<QWidget*> m_feedPages;  // a kind's page by its choice in the Feed box
  QWidget* m_filePage = nullptr;
  QLineEdit* edFile = nullptr;
  QLineEdit* edRate = nullptr;
  QLineEdit* edFeed2 = nullptr;  // a feed beside the first, as its setting; empty: none
  QLineEdit* edServer = nullptr;
  QLineEdit* edServerPort = nullptr;
  QLineEdit* edLogin = nullptr;
  QLineEdit* edPasscode = nullptr;
  QLineEdit* edFilter = nullptr;
  QCheckBox* cbFollowMap = nullptr;
  QLineEdit* edKissHost = nullptr;
  QLineEdit* edKissPort = nullptr;
  QComboBox* cbDevice = nullptr;
  QLineEdit* edSpeed = nullptr;
  QCheckBox* cbFlow = nullptr;
  QLineEdit* edInit = nullptr;
  QComboBox* cbTiles = nullptr;
  QLineEdit* edTemplate = nullptr;
  QLineEdit* edAttribution = nullptr;
  QLineEdit* edCacheMB = nullptr;
  QComboBox* cbLanguage = nullptr;
  QCheckBox* chkSendingOn = nullptr;
  QCheckBox* chkSendRadio = nullptr;
  QCheckBox* chkSendInternet = nullptr;
  QLineEdit* edRadioPath = nullptr;
  QCheckBox* chkBeacon = nullptr;
  QLineEdit* edBeaconMinutes = nullptr;
  QLineEdit* edSymbol = nullptr;
  QLineEdit* edPhg = nullptr;
  QLineEdit* edBeaconComment = nullptr;
  QLabel* lblBeaconPreview = nullptr;
  std::map<QLineEdit*, QLabel*> m_reasons;
};

}  // namespace standin
