// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/TimeBar.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <algorithm>
#include <limits>

namespace standin {

namespace {
// The span the history holds is read again every so many ticks: pruning moves its start.
constexpr int kSpanTicks = 60;
}  // namespace

TTimeBar::TTimeBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("timeBar"));
  setAutoFillBackground(true);
  // A press or drag on the bar is never the map's: the map would pan under it.
  setAttribute(Qt::WA_NoMousePropagation);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 2);
  m_live = new QPushButton(tr("Live"), this);
  m_live->setObjectName(QStringLiteral("btnLive"));
  m_live->setToolTip(tr("Back to the live map"));
  m_play = new QPushButton(tr("Play"), this);
  m_play->setObjectName(QStringLiteral("btnPlay"));
  m_play->setCheckable(true);
  m_speed = new QComboBox(this);
  m_speed->setObjectName(QStringLiteral("cbxSpeed"));
  for (const int speed : kPlaySpeeds) m_speed->addItem(QStringLiteral("%1x").arg(speed), speed);
  m_slider = new QSlider(Qt::Horizontal, this);
  m_slider->setObjectName(QStringLiteral("sldTime"));
  m_slider->setAccessibleName(tr("Time shown"));
  m_slider->setToolTip(tr("Drag back to see the stations and tracks of a past time"));
  m_time = new QLabel(this);
  m_time->setObjectName(QStringLiteral("lblTime"));
  layout->addWidget(m_live);
  layout->addWidget(m_play);
  layout->addWidget(m_speed);
  layout->addWidget(m_slider, 1);
  layout->addWidget(m_time);
  connect(m_live, &QPushButton::clicked, this, &TTimeBar::GoLive);
  // Checking the button plays at the speed chosen in the list, and unchecking it pauses with 0.
  // ShowState sets the check under a signal blocker, so this runs only on the user's own press.
  connect(m_play, &QPushButton::toggled, this, [this](bool on) { Play(on ? m_speed->currentData().toInt() : 0); });
  connect(m_speed, &QComboBox::currentIndexChanged, this, [this] {
    // A speed of 0 means paused: a new speed picked while paused only changes the list, and the
    // next press of Play uses it.
    if (m_state.Speed() > 0) Play(m_speed->currentData().toInt());
  });
  connect(m_slider, &QSlider::valueChanged, this, &TTimeBar::SliderMoved);
  // The window a drag ends on is read at once.
  connect(m_slider, &QSlider::sliderReleased, this, &TTimeBar::SendAsked);
  // While this single-shot timer runs, the kQueryPaceMs after a send, further asks only set
  // m_asked. When it ends, a pending ask is sent, and that starts the timer again.
  m_pace.setSingleShot(true);
  m_pace.setInterval(kQueryPaceMs);
  connect(&m_pace, &QTimer::timeout, this, [this] {
    if (m_asked) SendAsked();
  });
  m_tick.setInterval(kTickMs);
  connect(&m_tick, &QTimer::timeout, this, &TTimeBar::Tick);
  // FirstHeld and OnLookAt may stay empty, since both are checked before each call. UnixNow is
  // called unchecked, so it gets a default here.
  UnixNow = [] { return QDateTime::currentSecsSinceEpoch(); };
}

void TTimeBar::Refresh() {
  const std::int64_t now = UnixNow();
  // Without a held packet the span is empty (first = now), so the slider's range is 0 to 0.
  const std::optional<std::int64_t> first = FirstHeld ? FirstHeld() : std::nullopt;
  m_state.SetSpan(first.value_or(now), now);
  ShowState();
  // Only the first call starts the clock. Later calls, including the one Tick makes every
  // kSpanTicks, leave it running.
  if (!m_tick.isActive()) {
    m_tick.start();
    m_sinceTick.start();
  }
}

void TTimeBar::LookAt(std::int64_t time) {
  m_state.LookAt(time);
  ShowState();
  SendAsked();
}

void TTimeBar::GoLive() {
  const bool wasLive = m_state.Live();
  m_state.GoLive();
  Play(0);
  ShowState();
  // Going live from live asks for nothing. From a past time, it asks at once for the live map
  // (nullopt).
  if (!wasLive) SendAsked();
}

void TTimeBar::Play(int speed) {
  m_state.Play(speed);
  // Restarting here makes the first advance of a play count from the press, not from the previous
  // tick.
  m_sinceTick.restart();
  ShowState();
}

void TTimeBar::ShowCost(const QString& cost) { m_time->setToolTip(cost); }

void TTimeBar::ShowLoading(bool loading) {
  // An unchanged flag skips a redraw.
  if (loading == m_loading) return;
  m_loading = loading;
  ShowState();
}

void TTimeBar::SliderMoved(int value) {
  // ShowState's setValue also emits valueChanged. Without this guard, the bar's own clamped value
  // would come back as a look the user chose.
  if (m_showing) return;
  // The slider counts seconds after the span's start: value 90 with First 1000 looks at 1090.
  m_state.LookAt(m_state.First() + value);
  ShowState();
  Ask();
}

void TTimeBar::Ask() {
  // The first change asks at once, the rest of a drag or a play at the pace,
  // and the last one always: the window the bar ends on is the one shown.
  m_asked = true;
  if (!m_pace.isActive()) SendAsked();
}

void TTimeBar::SendAsked() {
  m_asked = false;
  // The pace window starts with every send, so an Ask within kQueryPaceMs of it waits for the
  // timeout.
  m_pace.start();
  if (OnLookAt) OnLookAt(m_state.Live() ? std::nullopt : std::optional<std::int64_t>(m_state.At()));
}

void TTimeBar::Tick() {
  // Milliseconds since the previous tick or play press, in seconds: 500 ms gives 0.5, which
  // Advance is given for this tick.
  const double seconds = static_cast<double>(m_sinceTick.restart()) / 1000.0;
  // Every 60th tick (30 s at kTickMs 500), FirstHeld is read again. The other ticks keep the start
  // and only move the present.
  if (++m_ticks % kSpanTicks == 0)
    Refresh();
  else
    m_state.SetSpan(m_state.First(), UnixNow());
  const bool wasLive = m_state.Live();
  // A new window is asked for when Advance returns true or the live state flips, as when a play
  // reaches the present.
  if (m_state.Advance(seconds) || m_state.Live() != wasLive) Ask();
  ShowState();
}

void TTimeBar::ShowState() {
  m_showing = true;
  // QSlider takes int seconds, so the span is clamped to int's range. A present before the start
  // gives 0.
  const std::int64_t span =
      std::clamp<std::int64_t>(m_state.Now() - m_state.First(), 0, std::numeric_limits<int>::max());
  m_slider->setRange(0, static_cast<int>(span));
  // While the user holds the handle, the range follows the present but the value is left to the
  // drag.
  if (!m_slider->isSliderDown())
    m_slider->setValue(static_cast<int>(std::clamp<std::int64_t>(m_state.At() - m_state.First(), 0, span)));
  m_showing = false;
  m_live->setEnabled(!m_state.Live());
  const bool playing = m_state.Playing();
  if (m_play->isChecked() != playing) {
    // The blocker keeps setChecked from emitting toggled, which would call Play and come back into
    // ShowState.
    const QSignalBlocker quiet(m_play);
    m_play->setChecked(playing);
  }
  m_play->setText(playing ? tr("Pause") : tr("Play"));
  // The loading mark "…" follows only a past time; live shows no mark.
  if (m_state.Live())
    m_time->setText(tr("Live"));
  else
    m_time->setText(TimeBarText(m_state.At(), QTimeZone::systemTimeZone()) +
                    (m_loading ? QStringLiteral("\u2026") : QString()));
}

}  // namespace standin
