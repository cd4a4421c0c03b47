// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include <filesystem>
#include <utility>

#include "settings/OversizedProfile.h"
#include "settings/UserFolder.h"
#include "text/Text.h"

namespace settings {

namespace {
constexpr std::string_view kIniExtension = ".INI";
}

ESettingsWriteError::ESettingsWriteError(const std::string& path, std::string reason)
    : std::runtime_error("Unable to write to " + path), m_Path(path), m_Reason(std::move(reason)) {}

std::string SettingsFileNameFor(std::string_view executablePath) {
  // Only '/' separates folders; a path without one gives an empty folder part.
  const std::size_t slash = executablePath.rfind('/');
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : executablePath.substr(0, slash + 1);
  std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
  // The extension starts at the last "."; a name that is only an extension
  // (".tarvik", a hidden file) keeps it and gets ".INI" added.
  const std::size_t dot = name.rfind('.');
  // "Tarvik.exe" gives "Tarvik", and "a.b.c" gives "a.b". ".tarvik" has its dot at 0 and stays
  // whole, giving ".tarvik.INI".
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(folder) + std::string(name) + std::string(kIniExtension);
}

TSettingsFile::TSettingsFile(std::string path, TWriteAllFn writeAll)
    : m_Path(std::move(path)), m_WriteAll(std::move(writeAll)) {}

void TSettingsFile::Open() {
  // A nested Open only counts, so the session copy read by the first Open stays in use.
  if (m_OpenCount++ > 0) return;
  // The sweep runs once for the life of this object, before its first read.
  if (!std::exchange(m_Swept, true)) RemoveStrayTemporaries(m_Path);
  m_Session = Read();
  m_Changed = false;
}

TFileReadResult TSettingsFile::Read() const {
  TProfileRecovery recovery = ReadProfileFileRecovering(m_Path);
  if (!recovery.Notice.empty() && m_OnNotice) m_OnNotice(recovery.Notice);
  return std::move(recovery.File);
}

void TSettingsFile::Close() {
  if (m_OpenCount == 0 || --m_OpenCount > 0) return;
  // The session is cleared and the count is already zero before Replace, so a Replace that throws
  // still leaves the session ended.
  const TFileReadResult file = std::exchange(m_Session, {});
  // Only a session that wrote something rewrites the file, so a restore that only reads never
  // touches it.
  if (std::exchange(m_Changed, false)) Replace(file);
}

void TSettingsFile::Abandon() {
  // A nested Abandon only lowers the count; its changes stay in the session copy and the outer
  // Close still writes them.
  if (m_OpenCount == 0 || --m_OpenCount > 0) return;
  m_Session = {};
  m_Changed = false;
}

void TSettingsFile::Fail(std::string reason) {
  // The callback sees the error before it propagates, even when the caller never catches it.
  const ESettingsWriteError error(m_Path, std::move(reason));
  if (m_OnWriteFailed) m_OnWriteFailed(error);
  throw error;
}

void TSettingsFile::Replace(const TFileReadResult& file) {
  // Rewriting a file we could not read whole would lose what it holds.
  if (file.Status == TFileReadStatus::frFailed) Fail(file.Reason);
  if (m_MakeFolder) {
    TWriteResult made = MakeFolder(std::filesystem::path(m_Path).parent_path().string());
    if (!made.Ok) Fail(std::move(made.Reason));
  }
  TWriteResult result = ReplaceFileAtomically(m_Path, file.Content, m_WriteAll);
  if (!result.Ok) Fail(std::move(result.Reason));
}

std::string TSettingsFile::ReadString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
  // Outside a session, each read parses a fresh read of the file.
  if (m_OpenCount == 0) return ProfileStringOf(Read(), section, key, defaultValue);
  return ProfileStringOf(m_Session, section, key, defaultValue);
}

void TSettingsFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Outside a session, the write is a session of its own.
  TSettingsFileSession session(*this);
  ProfileSet(m_Session.Content, section, key, value);
  m_Changed = true;
  session.Close();
}

int TSettingsFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  // A missing key yields the default's decimal text, which parses back to the same default.
  const std::string text = ReadString(section, key, std::to_string(defaultValue));
  return text::StrToIntDef(text, defaultValue);
}

void TSettingsFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

}  // namespace settings
