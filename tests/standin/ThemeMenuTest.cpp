// SPDX-License-Identifier: GPL-3.0-or-later
// The View menu's theme reaches every window and the map at once, and is kept.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QStyle>
#include <QTemporaryDir>

#include "settings/PrivateProfile.h"
#include "standin/StandInHost.h"
#include "standin/mapwindow/MapWindow.h"
#include "theme/ThemePalette.h"

using namespace standin;

namespace {

TEST(ThemeMenu, AChoiceAppliesToTheWholeProgramAtOnceAndIsKept) {
  QTemporaryDir folder;
  const std::string ini = folder.filePath("Oxbel32.INI").toStdString();
  ASSERT_TRUE(settings::WritePrivateProfileString("Host", "MyCall", "N1ABC", ini).Ok);
  ASSERT_TRUE(settings::WritePrivateProfileString("Host", "Theme", "midnight", ini).Ok);
  // The style name is read before any choice is made, so the System case can be compared with the
  // style the program started with.
  const QString systemStyle = QApplication::style()->name();
  auto host = std::make_shared<TStandInHost>(LoadStandInSettings(ini), folder.path());
  host->ShowWindow();
  TMapWindow& window = *host->MapWindow();
  EXPECT_TRUE(window.findChild<QAction*>("actThemeSystem")->isChecked());  // an unknown value is the system's
  const struct {
    const char* Entry;
    const char* Kept;
    // A null pointer here means the expected colours come from the current style's
    // standardPalette(), read again after each choice.
    const theme::TPaletteColours* Colours;  // none: the system's style gives the palette
    // The map style is compared by address, so the window must hold the very object that
    // DarkMapStyle() or LightMapStyle() returns, not a copy of it.
    const TMapStyle& Map;
  } cases[] = {
      {"actThemeDark", "dark", &theme::DarkColours(), DarkMapStyle()},
      {"actThemeLight", "light", &theme::LightColours(), LightMapStyle()},
      {"actThemeSystem", "system", nullptr, LightMapStyle()},
  };
  // All the cases run in turn on one window, so each entry is triggered while the previous case's
  // theme is still in force.
  for (const auto& c : cases) {
    window.findChild<QAction*>(c.Entry)->trigger();
    // This lets the queued style and palette changes reach the window before its palette is read.
    QApplication::processEvents();
    const QPalette standard = QApplication::style()->standardPalette();
    // Dark and Light both switch to the fusion style. System goes back to the style that was
    // captured before the first choice.
    EXPECT_EQ(QApplication::style()->name(), c.Colours ? QString("fusion") : systemStyle) << c.Entry;
    EXPECT_EQ(window.palette().color(QPalette::Window), c.Colours ? c.Colours->Window : standard.window().color());
    // The dialog is created after the choice, so a match shows the palette was set for the whole
    // application and not only on windows that already existed.
    QDialog dialog;  // a dialog opened later looks the same
    EXPECT_EQ(dialog.palette().color(QPalette::Text), c.Colours ? c.Colours->Text : standard.text().color());
    EXPECT_EQ(&window.MapStyle(), &c.Map) << c.Entry;
    // Each choice must be written to the INI at once, as the lowercase value in Kept.
    EXPECT_EQ(settings::GetPrivateProfileString("Host", "Theme", "", ini), c.Kept);
    EXPECT_EQ(settings::GetPrivateProfileString("Host", "MyCall", "", ini), "N1ABC");
  }
}

}  // namespace
