// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/Program.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/HistoryLink.h"
#include "app/SingleInstance.h"
#include "app/TarvikData.h"
#include "app/TarvikMain.h"
#include "app/startup/CommandLine.h"
#include "app/startup/HostRegistration.h"
#include "generated/TarvikVersion.h"
#include "i18n/Language.h"
#include "i18n/Translations.h"
#include "settings/PrivateProfile.h"
#include "standin/StandInHost.h"
#include "standin/base/StandInSettings.h"
#include "standin/sending/MessagingService.h"

namespace tarvik {

namespace {

// The host's messages reach the window's tray: the unread count in its tip, a
// notification for each that arrives. The connections end with the host's service.
void ShowHostMessages(standin::TStandInHost& host, TMainForm& form) {
  standin::TMessagingService* messaging = host.Messaging();
  if (messaging == nullptr) return;
  const auto showUnread = [&form, messaging] { form.SetMessagesWaiting(messaging->Unread()); };
  QObject::connect(messaging, &standin::TMessagingService::Changed, &form, showUnread);
  QObject::connect(messaging, &standin::TMessagingService::MessageArrived, &form, &TMainForm::MessageArrived);
  showUnread();
}

}  // namespace

int RunTarvik(TApplication& app, TUnixSignals& unixSignals, const TProgramHooks& hooks) {
  // tarvik.INI and the stand-in's Oxbel32.INI live in one folder, chosen once.
  const QString executable = QCoreApplication::applicationFilePath();
  const settings::TSettingsFolder settingsFolder = settings::SettingsFolderOf(executable.toStdString());
  // Left by a copy killed while it wrote the stand-in's settings (tarvik.INI sweeps its own).
  settings::RemoveStrayTemporaries(settingsFolder.FilePath(standin::kIniFileName));
  TDM dm(settingsFolder, executable);
  // The language before the first window: every text is translated as it is made.
  const std::string storedLanguage =
      standin::LoadStandInSettings(settingsFolder.FilePath(standin::kIniFileName)).Language;
  const i18n::TTranslations translations(
      i18n::RunLanguage(QString::fromStdString(storedLanguage), qEnvironmentVariable(i18n::kLanguageEnvironment)),
      QLibraryInfo::path(QLibraryInfo::TranslationsPath));

  // The history outlives the window: its writer's last batch is written
  // after the window has gone. Its failure reaches the window's packet log
  // through the event loop, never from the writer's thread.
  const THistorySettings historySettings = ReadHistorySettings(dm.SettingsFile);
  const std::string historyDatabase = HistoryDatabaseOf(historySettings, settingsFolder);
  const auto formForHistory = std::make_shared<QPointer<TMainForm>>();
  TOpenedHistory history =
      OpenAppHistory(historySettings, historyDatabase, [&app, formForHistory](const std::string& message) {
        std::fprintf(stderr, "tarvik: %s\n", message.c_str());
        QMetaObject::invokeMethod(
            &app,
            [formForHistory, message] {
              if (TMainForm* form = formForHistory->data()) form->ApplicationEvents1Exception(message);
            },
            Qt::QueuedConnection);
      });

  host::THostRegistry registry;
  TMainForm* shownForm = nullptr;
  const auto hostStarted = [&hooks, &shownForm](const std::shared_ptr<standin::TStandInHost>& host) {
    if (shownForm != nullptr) ShowHostMessages(*host, *shownForm);
    if (hooks.HostStarted) hooks.HostStarted(host);
  };
  RegisterHosts(registry, settingsFolder, hostStarted, [&] {
    standin::THostHistory hostHistory;
    if (historySettings.On()) hostHistory.Database = historyDatabase;
    if (shownForm != nullptr) hostHistory.RestoreMinutes = shownForm->Store.MaxAge();
    return hostHistory;
  });

  TMainFormServices services;
  services.DM = &dm;
  services.History = history.Writer.get();
  if (history.Writer) services.HistoryDatabase = historyDatabase;
  TMainForm form(registry, std::move(services));
  shownForm = &form;
  *formForHistory = &form;
  if (!history.Message.empty()) form.AddLogLine(history.Message);
  app.SetExceptionSink([&form](const std::string& message) { form.ApplicationEvents1Exception(message); });
  unixSignals.SetOnSignal([&form](int) { form.btnCloseClick(); });

  form.show();
  // The host comes up with the window, its map painted at once: only this
  // window waits before it reads the host's list, as it would wait for a host
  // started by the user. Its history looks back as far as the form's expiry.
  QTimer::singleShot(0, &form, [&form, &registry] {
    form.edExpireTimeAge();
    try {
      (void)registry.RunningOrNew();
    } catch (const std::exception&) {
      // Not started: the window's own connection tries again and says why.
    }
  });
  std::unique_ptr<QObject> driver = hooks.WindowShown ? hooks.WindowShown(form, settingsFolder) : nullptr;
  const int rc = app.Run();
  driver.reset();

  // Nothing may reach a window that is going away.
  app.SetExceptionSink({});
  unixSignals.SetOnSignal([&app](int) { app.Terminate(0); });
  return rc;
}

int RunProgram(int& argc, char** argv, const TProgramHooks& hooks) {
  TApplication app(argc, argv);
  // Qt has taken its own options out of argv: what is left is not understood.
  if (const auto answer = UnknownArgumentAnswer({argv + 1, argv + argc})) {
    std::fputs(answer->c_str(), stderr);
    return kUsageExitStatus;
  }
  // Desktops match the windows to the installed desktop entry by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(TARVIK_APP_ID));
  // From here on, SIGTERM and SIGINT end the program in order, at any stage.
  TUnixSignals unixSignals([&app](int) { app.Terminate(0); });
  const TSingleInstance instance(InstanceLockFolder(), InstanceTitle(QCoreApplication::applicationFilePath()));
  if (!instance.IsFirstInstance()) {
    // The running copy is left alone: not activated, not told.
    ShowAlreadyRunning();
    return 0;
  }
  return RunTarvik(app, unixSignals, hooks);
}

}  // namespace tarvik
