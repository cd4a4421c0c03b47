// SPDX-License-Identifier: GPL-3.0-or-later
// The station info panel on the map's right: what DescribeStation says of
// the station clicked, with its buttons; "Heard by" offers its windows in a menu.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "standin/map/StationInfo.h"
#include "stations/reach/Network.h"

class QFormLayout;
class QMenu;

namespace standin {

class TStationInfoPanel : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kWidth = 320;

  explicit TStationInfoPanel(QWidget* parent);

  void Show(const TStationInfo& info);
  // The text of the row whose label is `label` (its English name) in the
  // user's language; empty when there is none.
  QString RowText(const QString& label) const;
  QString Title() const { return m_title->text(); }
  bool Following() const { return m_follow->isChecked(); }
  void SetFollowing(bool on) { m_follow->setChecked(on); }
  // The window "Heard by" marks as the last chosen.
  void SetHeardByWindow(tarvik::TNetworkWindow window);

  std::function<void()> OnCentre;
  std::function<void(bool)> OnFollow;
  std::function<void()> OnCopy;
  std::function<void()> OnReport;
  std::function<void()> OnClose;
  // "Heard by" in the window chosen.
  std::function<void(tarvik::TNetworkWindow)> OnHeardBy;

 private:
  QLabel* m_title = nullptr;
  QLabel* m_symbol = nullptr;
  QFormLayout* m_rows = nullptr;
  QPushButton* m_follow = nullptr;
  QMenu* m_heardBy = nullptr;
};

}  // namespace standin
