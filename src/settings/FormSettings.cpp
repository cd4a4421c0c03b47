// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/FormSettings.h"

#include <exception>
#include <utility>

namespace settings {

TFormSettings::TFormSettings(TSettingsFile& file, IFormWindow& window, IStoredControls& controls, TLogFn log)
    : m_File(file), m_Position(file, window), m_Stored(file, controls), m_Log(std::move(log)) {}

template <typename Fn>
void TFormSettings::Guarded(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    if (m_Log) m_Log(e.what());
  } catch (...) {
    if (m_Log) m_Log("Unknown error while keeping the settings");
  }
}

void TFormSettings::RestoreAfterCreate() {
  // One session: the file is read once for both sections.
  TSettingsFileSession session(m_File);
  Guarded([this] { m_Position.Restore(); });
  Guarded([this] { m_Stored.Restore(); });
}

// Both sections go to the file in one write at the end, so a save killed
// half way leaves the file as it was. A section that fails on its own is
// reported and the other is still saved.
void TFormSettings::SaveOnClose() {
  Guarded([this] {
    TSettingsFileSession session(m_File);
    Guarded([this] { m_Position.Save(); });
    Guarded([this] { m_Stored.Save(); });
    session.Close();
  });
}

void TFormSettings::SaveOnDestroy() {
  if (m_Stored.Saved() && m_Position.Saved()) return;
  Guarded([this] {
    TSettingsFileSession session(m_File);
    if (!m_Stored.Saved()) Guarded([this] { m_Stored.Save(); });
    if (!m_Position.Saved()) Guarded([this] { m_Position.Save(); });
    session.Close();
  });
}

}  // namespace settings
