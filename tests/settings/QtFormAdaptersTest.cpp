// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "settings/QtFormAdapters.h"
#include "tests/settings/TempFolder.h"

using namespace settings;

namespace {

// A window with the stored controls, named as the main window names them,
// and the redraw timer wired to the box's state changes.
struct TTestForm {
  // Form is declared first, so it already exists when the pointer members below call Add; as their
  // parent it also deletes them.
  QWidget Form;
  QCheckBox* Digis = Add<QCheckBox>("cbDrawDigis");
  QCheckBox* IGates = Add<QCheckBox>("cbDrawIGates");
  QCheckBox* Mobiles = Add<QCheckBox>("cbDrawMobiles");
  QCheckBox* Redraw = Add<QCheckBox>("cbRedrawCircles");
  QCheckBox* Fullsize = Add<QCheckBox>("cbDrawFullsize");
  QCheckBox* DefaultPhg = Add<QCheckBox>("cbDrawDefaultPHG");
  QCheckBox* Others = Add<QCheckBox>("cbDrawOthers");
  QLineEdit* RedrawPeriod = Add<QLineEdit>("edRedrawCircles");
  QLineEdit* ExpireAge = Add<QLineEdit>("edExpireAge");
  QLineEdit* ServerPort = Add<QLineEdit>("edServerPort");
  // Stopped and restarted by the handler connected in the constructor whenever the Redraw box is
  // toggled.
  QTimer RedrawTimer;

  TTestForm() {
    // Five boxes start checked, while Redraw and Fullsize start unchecked, so a restore has
    // defaults to change.
    for (QCheckBox* box : {Digis, IGates, Mobiles, DefaultPhg, Others}) box->setChecked(true);
    Fullsize->setText(QStringLiteral("Draw full-size (fixed stations) circles"));
    RedrawPeriod->setText(QStringLiteral("15"));
    ExpireAge->setText(QStringLiteral("60"));
    ServerPort->setText(QStringLiteral("1448"));
    ServerPort->hide();
    RedrawTimer.setInterval(15000);
    // On each toggle, the timer is stopped and its period is set from RedrawPeriod in seconds, or
    // 15 if that text is not an integer; for example, 30 gives 30000 ms. It restarts only if the
    // box is checked.
    QObject::connect(Redraw, &QCheckBox::toggled, &Form, [this] {
      RedrawTimer.stop();
      bool ok = false;
      const int seconds = RedrawPeriod->text().toInt(&ok);
      RedrawTimer.setInterval((ok ? seconds : 15) * 1000);
      if (Redraw->isChecked()) RedrawTimer.start();
    });
    // Placed at 360,250 with a size of 633 by 438; WindowInfoOfADesignedWindow derives the stored
    // rectangle from these numbers.
    Form.setGeometry(360, 250, 633, 438);
  }

  template <typename T>
  T* Add(const char* name) {
    // Parented to Form, which takes ownership, so no widget is deleted separately.
    T* w = new T(&Form);
    w->setObjectName(QString::fromLatin1(name));
    return w;
  }
};

TEST(QtFormAdapters, RoundTripOverRealWidgets) {
  TTempFolder folder;
  TSettingsFile file(folder.File("Tarvik.INI"));
  {
    TTestForm form;
    TQtFormSettings settings(file, form.Form, nullptr);
    settings.RestoreAfterCreate();
    // Left 40, top 60 and size 700 by 500 are stored as the edges 40,60,740,560: right is 40+700
    // and bottom is 60+500.
    form.Form.setGeometry(40, 60, 700, 500);
    form.Mobiles->setChecked(false);
    form.Redraw->setChecked(true);
    form.RedrawPeriod->setText(QStringLiteral("30"));
    // Non-ASCII text, to check that the bytes survive the file and come back unchanged.
    form.ExpireAge->setText(QString::fromUtf8("\xC3\xA9t\xC3\xA9"));  // UTF-8 survives
    settings.SaveOnClose();
    settings.SaveOnDestroy();
  }
  EXPECT_EQ(file.ReadString("MainForm", "NormalPos", ""), "40,60,740,560");
  EXPECT_EQ(file.ReadString("Settings", "cbRedrawCircles.Checked", ""), "True");
  // A check box's Caption is stored from its text, even though the test never sets it directly.
  EXPECT_EQ(file.ReadString("Settings", "cbDrawFullsize.Caption", ""), "Draw full-size (fixed stations) circles");

  // A fresh form with its designed defaults, which the restore has to overwrite.
  TTestForm form;
  TQtFormSettings settings(file, form.Form, nullptr);
  settings.RestoreAfterCreate();
  EXPECT_EQ(form.Form.geometry(), QRect(40, 60, 700, 500));
  EXPECT_FALSE(form.Mobiles->isChecked());
  EXPECT_TRUE(form.Digis->isChecked());
  // Fullsize was unchecked when saved, so it stays unchecked here.
  EXPECT_FALSE(form.Fullsize->isChecked());
  EXPECT_EQ(form.ExpireAge->text(), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
  EXPECT_TRUE(form.Redraw->isChecked());
  // The restore checks Redraw, which fires the toggle handler; a 30000 ms interval passes only if
  // the edit's text was already restored to 30 at that moment.
  EXPECT_TRUE(form.RedrawTimer.isActive());
  EXPECT_EQ(form.RedrawTimer.interval(), 30000);
}

TEST(QtFormAdapters, NamesMatchWithoutCaseAndCaptionIsTheText) {
  TTestForm form;
  TQtStoredControls controls(form.Form);
  // Component names match without regard to case, and an unknown name is absent.
  EXPECT_TRUE(controls.HasComponent("CBDRAWDIGIS"));
  EXPECT_FALSE(controls.HasComponent("cbNoSuchBox"));
  // For a check box, Caption is looked up case-insensitively and given as text: its label.
  const std::optional<TPropertyValue> caption = controls.GetProperty("cbdrawfullsize", "CAPTION");
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->Kind, TPropertyKind::pkText);
  EXPECT_EQ(caption->Text, "Draw full-size (fixed stations) circles");
  const std::optional<TPropertyValue> checked = controls.GetProperty("cbDrawDigis", "checked");
  ASSERT_TRUE(checked);
  EXPECT_EQ(checked->Kind, TPropertyKind::pkBoolean);
  EXPECT_TRUE(checked->Checked);
  // An unknown property gives an empty optional rather than a value.
  EXPECT_FALSE(controls.GetProperty("cbDrawDigis", "NoSuchProperty"));
}

TEST(QtFormAdapters, WindowInfoOfADesignedWindow) {
  TTestForm form;
  TQtFormWindow window(form.Form);
  const TFormWindowInfo info = window.Info();
  // Right is 360+633=993 and bottom is 250+438=688.
  EXPECT_EQ(info.Placement.NormalPosition, (TRect{360, 250, 993, 688}));
  EXPECT_EQ(info.Placement.ShowCmd, kSwShowNormal);
  EXPECT_EQ(info.Color, kClBtnFace);
  EXPECT_TRUE(info.Sizeable);
  // Fixing the size makes the window no longer count as sizeable.
  form.Form.setFixedSize(633, 438);
  EXPECT_FALSE(window.Info().Sizeable);
}

TEST(QtFormAdapters, SettingsPathIsBesideTheExecutable) {
  const QString path = ExecutableSettingsPath();
  // The name comes from the running executable, the test binary, followed by .INI.
  EXPECT_TRUE(path.endsWith(QStringLiteral("tarvik_settings_tests.INI"))) << path.toStdString();
}

}  // namespace
