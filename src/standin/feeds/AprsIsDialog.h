// SPDX-License-Identifier: GPL-3.0-or-later
// The Feed menu's APRS-IS dialog: the server, and what to ask it for. A
// port-14580 server sends only what a filter asks for, so the dialog always
// offers one: the stations within a range of the own position (the first
// choice when the position is known), those around the map, following it, or
// a filter as typed.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <optional>
#include <string>

#include "standin/base/FeedSetting.h"
#include "standin/base/SettingsChecks.h"
#include "standin/base/StandInSettings.h"

namespace standin {

class TAprsIsDialog : public QDialog {
  Q_OBJECT
 public:
  TAprsIsDialog(const TStandInSettings& current, QWidget* parent = nullptr);

  // The feed and filter as the fields give them; nothing, with the reason shown,
  // when the server or the range is unusable.
  std::optional<TFeedChoice> Choice();
  void accept() override;

 private:
  QRadioButton* AddChoice(const QString& name, const QString& text);

  QLineEdit* edServer = nullptr;
  QRadioButton* rbRange = nullptr;
  QLineEdit* edRangeKm = nullptr;
  QRadioButton* rbFollowMap = nullptr;
  QRadioButton* rbTyped = nullptr;
  QLineEdit* edTypedFilter = nullptr;
  QLabel* m_reason = nullptr;
  std::optional<TOwnPosition> m_position;
};

}  // namespace standin
