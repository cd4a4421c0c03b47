// SPDX-License-Identifier: GPL-3.0-or-later
// The program's settings file: its name beside the executable, an open count,
// and string and integer reads and writes on it.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "settings/PrivateProfile.h"

namespace settings {

// Raised when a key cannot be written; what() is "Unable to write to <path>".
class ESettingsWriteError : public std::runtime_error {
 public:
  ESettingsWriteError(const std::string& path, std::string reason);
  const std::string& Path() const { return m_Path; }
  // The operating system's account of the failure (not part of the message).
  const std::string& Reason() const { return m_Reason; }

 private:
  std::string m_Path;
  std::string m_Reason;
};

// The settings file of an executable: the executable's name with its
// extension replaced by ".INI" (added when it has none), in the executable's
// folder. "/opt/tarvik/Tarvik" gives "/opt/tarvik/Tarvik.INI".
std::string SettingsFileNameFor(std::string_view executablePath);

// Inside an open session (Open ... Close) the file is read once: reads see
// the session's own writes, and writes change only that copy, which the last
// Close writes in one atomic replace, so a save is never half done. Outside a
// session every read and every write goes to the file at once.
class TSettingsFile {
 public:
  // Called with every write error just before it is raised, so that a save
  // failing at exit can be reported where it outlives the window.
  using TWriteFailedFn = std::function<void(const ESettingsWriteError& error)>;
  // Called with what was done to a file found above the size a settings file
  // may have (ReadProfileFileRecovering), when it is first read.
  using TNoticeFn = std::function<void(const std::string& notice)>;

  explicit TSettingsFile(std::string path, TWriteAllFn writeAll = WriteAll);

  // Counted: the first Open reads the file (the first ever also removes the
  // temporary files a killed save left beside it), the last Close writes what
  // the session changed. Close throws ESettingsWriteError when that write
  // fails; the session ends all the same. Every restore and every save opens
  // once and closes when done.
  void Open();
  void Close();
  // Ends a session without writing when it is the last: what the session
  // changed is dropped (a save that broke off half way).
  void Abandon();
  int OpenCount() const { return m_OpenCount; }
  const std::string& FileName() const { return m_Path; }
  // Whether a write first makes the file's folder when it is missing (the
  // user's configuration folder); otherwise a missing folder fails the write.
  void SetMakeFolder(bool makeFolder) { m_MakeFolder = makeFolder; }
  void SetOnWriteFailed(TWriteFailedFn onWriteFailed) { m_OnWriteFailed = std::move(onWriteFailed); }
  void SetOnNotice(TNoticeFn onNotice) { m_OnNotice = std::move(onNotice); }

  // The stored text (trimmed, at most kMaxProfileValue bytes) or the default.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // Throws ESettingsWriteError when the file cannot be written (outside a
  // session; inside one, the last Close does).
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Reads with the default's decimal text as default; text that is not an
  // integer gives the default.
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  void WriteInteger(std::string_view section, std::string_view key, int value);

 private:
  // Replaces the file with the content `file` holds; throws ESettingsWriteError.
  void Replace(const TFileReadResult& file);
  [[noreturn]] void Fail(std::string reason);
  // The file as read, an oversized one recovered and told of.
  TFileReadResult Read() const;

  std::string m_Path;
  TWriteAllFn m_WriteAll;
  TWriteFailedFn m_OnWriteFailed;
  TNoticeFn m_OnNotice;
  int m_OpenCount = 0;
  bool m_MakeFolder = false;
  bool m_Swept = false;
  TFileReadResult m_Session;  // the file as read at Open, with the session's writes
  bool m_Changed = false;
};

// Opens the file for the life of a scope: one restore or one save. Close()
// ends it and writes; a session left without Close (an exception on the
// way) is abandoned, so a save that breaks off writes nothing.
class TSettingsFileSession {
 public:
  explicit TSettingsFileSession(TSettingsFile& file) : m_File(file) { m_File.Open(); }
  ~TSettingsFileSession() {
    if (m_Open) m_File.Abandon();
  }
  TSettingsFileSession(const TSettingsFileSession&) = delete;
  TSettingsFileSession& operator=(const TSettingsFileSession&) = delete;

  void Close() {
    m_Open = false;
    m_File.Close();
  }

 private:
  TSettingsFile& m_File;
  bool m_Open = true;
};

}  // namespace settings
