// SPDX-License-Identifier: GPL-3.0-or-later
// The time bar at the foot of the map window: a slider over the time the
// history holds, dragged back to show a past window, a play button with its
// speed, and "Live" to go back to the present. It says which time it wants;
// the window reads the history for it.
#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "standin/map/TimeBarState.h"

namespace standin {

class TTimeBar : public QWidget {
  Q_OBJECT

 public:
  // A drag or a play asks for its window at most this often; a release, a
  // chosen time or "Live" at once.
  static constexpr int kQueryPaceMs = 250;
  static constexpr int kTickMs = 500;

  explicit TTimeBar(QWidget* parent = nullptr);

  // Seconds since 1970 of the oldest packet the history holds, if any.
  std::function<std::optional<std::int64_t>()> FirstHeld;
  // Seconds since 1970 now.
  std::function<std::int64_t()> UnixNow;
  // The map is to show the window ending at the time given, or live for none.
  std::function<void(std::optional<std::int64_t>)> OnLookAt;

  // Reads the span the history holds again and follows the present; the
  // first call starts the bar's clock.
  void Refresh();
  // Looks at `time` (the present or later: live) and asks for it at once.
  void LookAt(std::int64_t time);
  void GoLive();
  // Plays forward at `speed` times the clock (one of kPlaySpeeds); 0 pauses.
  void Play(int speed);
  // What the last read of a window cost, shown beside the time.
  void ShowCost(const QString& cost);
  // The window asked for is being read: "…" follows its time.
  void ShowLoading(bool loading);

  const TTimeBarState& State() const { return m_state; }
  QString TimeText() const { return m_time->text(); }

 private:
  void SliderMoved(int value);
  void Tick();
  void ShowState();
  // Asks for the window the bar shows, at most once per kQueryPaceMs; the
  // last change of a drag or a play is always asked for.
  void Ask();
  // Asks for it at once.
  void SendAsked();

  TTimeBarState m_state;
  QSlider* m_slider = nullptr;
  QPushButton* m_play = nullptr;
  QComboBox* m_speed = nullptr;
  QPushButton* m_live = nullptr;
  QLabel* m_time = nullptr;
  QTimer m_tick;
  QTimer m_pace;
  QElapsedTimer m_sinceTick;
  bool m_asked = false;    // a window is due at the pace's end
  bool m_showing = false;  // the slider is being set, not dragged
  bool m_loading = false;
  int m_ticks = 0;
};

}  // namespace standin
