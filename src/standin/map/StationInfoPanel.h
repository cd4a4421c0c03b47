// SPDX-License-Identifier: GPL-3.0-or-later
// The station info panel on the map's right: what DescribeStation says of
// the station clicked, with its four buttons.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "standin/map/StationInfo.h"

class QFormLayout;

namespace standin {

class TStationInfoPanel : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kWidth = 320;

  explicit TStationInfoPanel(QWidget* parent);

  void Show(const TStationInfo& info);
  // The text of the row labelled `label`; empty when there is none.
  QString RowText(const QString& label) const;
  QString Title() const { return m_title->text(); }
  bool Following() const { return m_follow->isChecked(); }
  void SetFollowing(bool on) { m_follow->setChecked(on); }

  std::function<void()> OnCentre;
  std::function<void(bool)> OnFollow;
  std::function<void()> OnCopy;
  std::function<void()> OnReport;
  std::function<void()> OnClose;

 private:
  QLabel* m_title = nullptr;
  QLabel* m_symbol = nullptr;
  QFormLayout* m_rows = nullptr;
  QPushButton* m_follow = nullptr;
};

}  // namespace standin
