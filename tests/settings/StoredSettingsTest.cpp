// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "settings/StoredSettings.h"
#include "tests/settings/FakeForm.h"
#include "tests/settings/TempFolder.h"

using namespace settings;

namespace {

// The exact bytes a Save writes when the design values are untouched. It holds one [Settings]
// section with ten keys in the order the controls are stored, and check boxes as True or False.
// cbDrawFullsize appears only through its Caption key, never through a Checked state.
const char* const kFirstRunSettings =
    "[Settings]\n"
    "cbDrawDigis.Checked=True\n"
    "cbDrawIGates.Checked=True\n"
    "cbDrawMobiles.Checked=True\n"
    "cbRedrawCircles.Checked=False\n"
    "cbDrawFullsize.Caption=Draw full-size (fixed stations) circles\n"
    "cbDrawDefaultPHG.Checked=True\n"
    "cbDrawOthers.Checked=True\n"
    "edRedrawCircles.Text=15\n"
    "edExpireAge.Text=60\n"
    "edServerPort.Text=1448\n";

// Each test gets its own scratch folder, a settings file path inside it that does not exist yet,
// and a fresh set of fake controls holding design values.
class StoredSettingsTest : public ::testing::Test {
 protected:
  TTempFolder m_Folder;
  // m_Folder is declared first, so it is built before m_File asks it for a path and destroyed
  // after m_File.
  TSettingsFile m_File{m_Folder.File("Tarvik.INI")};
  TFakeControls m_Controls;

  // The whole file is replaced in one write, and the section header is prepended so callers pass
  // only key=value lines.
  void Store(const std::string& settings) { WriteBytes(m_File.FileName(), "[Settings]\n" + settings); }
};

// Restore finds no file here, so the controls must keep their design values and nothing may be
// created. Save then writes every key, and OpenCount must be back at zero once it returns.
TEST_F(StoredSettingsTest, FirstRunKeepsDesignValuesAndWritesTenKeysInOrder) {
  TStoredSettings stored(m_File, m_Controls);
  // Copies are taken before Restore so the comparison afterwards shows that Restore changed
  // nothing.
  const std::map<std::string, bool> designChecked = m_Controls.Checked;
  const std::map<std::string, std::string> designTexts = m_Controls.Texts;
  stored.Restore();
  EXPECT_EQ(m_Controls.Checked, designChecked);
  EXPECT_EQ(m_Controls.Texts, designTexts);
  EXPECT_FALSE(std::filesystem::exists(m_File.FileName()));  // a restore never writes
  stored.Save();
  EXPECT_EQ(ReadBytes(m_File.FileName()), kFirstRunSettings);
  EXPECT_EQ(m_File.OpenCount(), 0);
}

// Only "false" clears the box, after trimming and ignoring case. Any other value, even "0" or an
// empty one, leaves cbDrawDigis on. The upper-case key at the end shows that keys match without
// regard to case.
TEST_F(StoredSettingsTest, CheckBoxValuesTable) {
  struct Case {
    const char* Stored;
    bool Expected;
  };
  // cbDrawDigis is on by design.
  // clang-format off
  const Case cases[] = {
      {"False", false}, {"false", false}, {"FALSE", false}, {"  False  ", false},
      {"True", true},   {"yes", true},    {"0", true},      {"", true},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each case builds its own folder, file and controls, so no value from an earlier case can
    // carry over.
    TTempFolder folder;
    TSettingsFile file(folder.File("Tarvik.INI"));
    TFakeControls controls;
    WriteBytes(file.FileName(), std::string("[Settings]\ncbDrawDigis.Checked=") + c.Stored + "\n");
    TStoredSettings stored(file, controls);
    stored.Restore();
    EXPECT_EQ(controls.Checked["cbDrawDigis"], c.Expected) << '"' << c.Stored << '"';
  }
  // "true" in any case turns a box on that is off by design.
  Store("CBREDRAWCIRCLES.CHECKED=tRUE\n");
  // This uses the fixture's file and controls, not the per-case ones from the loop.
  TStoredSettings stored(m_File, m_Controls);
  stored.Restore();
  EXPECT_TRUE(m_Controls.Checked["cbRedrawCircles"]);
}

TEST_F(StoredSettingsTest, TextsAreTrimmedAndMayBeEmpty) {
  // An empty stored text is applied as empty rather than falling back to the design text, and
  // surrounding spaces are trimmed from every text.
  Store("edExpireAge.Text=\ncbDrawFullsize.Caption=   Full size   \nedServerPort.Text= 2000 \n");
  TStoredSettings stored(m_File, m_Controls);
  stored.Restore();
  EXPECT_EQ(m_Controls.Texts["edExpireAge.Text"], "");
  EXPECT_EQ(m_Controls.Texts["cbDrawFullsize.Caption"], "Full size");
  EXPECT_FALSE(m_Controls.Checked["cbDrawFullsize"]);  // the caption key changes only the label
  EXPECT_EQ(m_Controls.Texts["edServerPort.Text"], "2000");
}

// With the list applied in its stored order the box would be switched on while
// the period field still held the design "15", and the timer would run every
// 15 s. Texts are applied first, so the box's click action sees "30".
TEST_F(StoredSettingsTest, RedrawTimerStartsWithTheStoredPeriod) {
  // The box is stored before the period, which is the reverse of the order Restore applies them
  // in.
  Store("cbRedrawCircles.Checked=True\nedRedrawCircles.Text=30\n");
  TStoredSettings stored(m_File, m_Controls);
  stored.Restore();
  EXPECT_TRUE(m_Controls.TimerEnabled);
  EXPECT_EQ(m_Controls.TimerIntervalMs, 30000);
  const auto& applied = m_Controls.Applied;
  // at gives the position of an entry in the fake's record of applied settings, so comparing the
  // two iterators checks the order of application.
  const auto at = [&applied](const char* entry) { return std::find(applied.begin(), applied.end(), entry); };
  EXPECT_LT(at("edRedrawCircles.Text"), at("cbRedrawCircles.Checked"));
}

// Refuse makes the fake fail when cbDrawDigis is set. Restore must swallow that failure and still
// apply the later text and check box.
TEST_F(StoredSettingsTest, OneFailingControlDoesNotStopTheOthers) {
  Store("cbDrawDigis.Checked=False\nedExpireAge.Text=90\ncbDrawOthers.Checked=False\n");
  m_Controls.Refuse = "cbDrawDigis";
  TStoredSettings stored(m_File, m_Controls);
  EXPECT_NO_THROW(stored.Restore());
  EXPECT_EQ(m_Controls.Texts["edExpireAge.Text"], "90");
  EXPECT_FALSE(m_Controls.Checked["cbDrawOthers"]);
}

TEST_F(StoredSettingsTest, EntriesOfMissingComponentsAreDropped) {
  // The third argument replaces the default key list. An entry whose component the controls lack,
  // such as cbGone, is dropped at construction. An unknown property on an existing component stays
  // in Entries, but Save writes nothing for it.
  TStoredSettings stored(m_File, m_Controls,
                         {"cbDrawDigis.Checked", "cbGone.Checked", "edExpireAge.Text", "edExpireAge.NoSuchProperty"});
  EXPECT_EQ(stored.Entries(),
            (std::vector<std::string>{"cbDrawDigis.Checked", "edExpireAge.Text", "edExpireAge.NoSuchProperty"}));
  stored.Restore();
  stored.Save();
  EXPECT_EQ(ReadBytes(m_File.FileName()), "[Settings]\ncbDrawDigis.Checked=True\nedExpireAge.Text=60\n");
}

// Values changed on one set of controls must survive a Save followed by a Restore into fresh
// controls. " 120 " comes back trimmed, and a 45 s period restarts the timer at 45000 ms.
TEST_F(StoredSettingsTest, RoundTripThroughTheFile) {
  TStoredSettings first(m_File, m_Controls);
  first.Restore();
  m_Controls.Checked["cbDrawMobiles"] = false;
  m_Controls.Checked["cbRedrawCircles"] = true;
  m_Controls.Checked["cbDrawFullsize"] = true;  // not stored: every run starts with it cleared
  m_Controls.Texts["edRedrawCircles.Text"] = "45";
  m_Controls.Texts["edExpireAge.Text"] = " 120 ";
  first.Save();

  TFakeControls next;
  TStoredSettings second(m_File, next);
  second.Restore();
  EXPECT_FALSE(next.Checked["cbDrawMobiles"]);
  EXPECT_TRUE(next.Checked["cbRedrawCircles"]);
  EXPECT_FALSE(next.Checked["cbDrawFullsize"]);
  EXPECT_EQ(next.Texts["edRedrawCircles.Text"], "45");
  EXPECT_EQ(next.Texts["edExpireAge.Text"], "120");
  EXPECT_TRUE(next.TimerEnabled);
  EXPECT_EQ(next.TimerIntervalMs, 45000);
}

TEST_F(StoredSettingsTest, SaveStopsAtTheFirstKeyThatCannotBeWritten) {
  // The folder is never created, so the first key written throws ESettingsWriteError.
  TSettingsFile unwritable(m_Folder.File("no-such-folder/Tarvik.INI"));
  TStoredSettings stored(unwritable, m_Controls);
  stored.Restore();
  EXPECT_THROW(stored.Save(), ESettingsWriteError);
  // Saved is true even after the failed Save, so nothing is attempted again on destruction.
  EXPECT_TRUE(stored.Saved());  // not tried again on destruction
  EXPECT_EQ(unwritable.OpenCount(), 0);
}

}  // namespace
