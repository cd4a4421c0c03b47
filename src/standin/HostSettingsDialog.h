// SPDX-License-Identifier: GPL-3.0-or-later
// The host's settings in one dialog: own call and position, the feed and its
// options, the replay rate and the online tiles. OK checks every field and
// refuses, with the reason beside the field, before anything is written.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <map>
#include <optional>

#include "standin/base/StandInSettings.h"

namespace standin {

class THostSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // The feed kinds in the order of the Feed box.
  enum TFeedChoice { fcDemo, fcReplayOnce, fcReplayLoop, fcAprsIs, fcKiss, fcSerial };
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
  QLineEdit* AddField(QFormLayout* form, const QString& name, const QString& label, const QString& value);
  void Refuse(QLineEdit* field, const std::optional<std::string>& reason, bool& ok);
  void ChooseFile();

  TStandInSettings m_current;
  QLineEdit* edCall = nullptr;
  QLineEdit* edPosition = nullptr;
  QComboBox* cbFeed = nullptr;
  QStackedWidget* feedPages = nullptr;
  QLineEdit* edFile = nullptr;
  QLineEdit* edRate = nullptr;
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
  std::map<QLineEdit*, QLabel*> m_reasons;
};

}  // namespace standin
