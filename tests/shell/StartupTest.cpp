/*
 * Starts the main window on settings files of many kinds and checks the result: geometry, pages,
 * editors, tray state, history lines and what became of the file. The fixture's Start writes
 * vz.ini, builds the window, redirects its settings and history to the test's folder, runs an
 * optional hook and then calls DoCreate, which does the start-up. Several tests go on to
 * Close1Click and read the file again, which covers the round trip from one run to the next. Tests
 * that loop over cases call TearDown and SetUp themselves, so that neither the window nor the file
 * carries over.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "controls/fcButtonGroup.h"
#include "controls/fcColorCombo.h"
#include "controls/fcFontCombo.h"
#include "controls/fcImageButton.h"
#include "controls/fcLabel.h"
#include "controls/fcOutlookBar.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "controls/fcStatusPanel.h"
#include "framework/ActionToolBar.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/PageControl.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/Timer.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwInspectorItem.h"
#include "platform/IniFile.h"
#include "platform/JpegCodec.h"
#include "platform/SystemVersion.h"
#include "platform/TrayIcon.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/TestFiles.h"
#include "tests/shell/MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

// A desktop with a notification area, which the off-screen platform lacks.
class TTestTrayIcon : public TTrayIcon {
 public:
  using TTrayIcon::TTrayIcon;

 protected:
  bool TrayAvailable() const override { return true; }
};

class StartupTest : public ::testing::Test {
 protected:
  // Makes the folder but no window, so that a test can put files of its own there before it calls
  // Start.
  void SetUp() override {
    Folder =
        fs::temp_directory_path() / ("vadoze-startup-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override {
    FreeMainWindow();
    // The platform version and ShowMainForm belong to the process, not to the window, so a value
    // changed by one test would otherwise reach the next.
    SetPlatformMajorVersion(0);
    Application->ShowMainForm = true;
    std::error_code ignored;
    // One test takes all rights from vz.ini, so the owner's are given back here. The error code
    // overload keeps a missing file from throwing.
    fs::permissions(Folder / "vz.ini", fs::perms::owner_all, ignored);
    fs::remove_all(Folder);
  }
  // Makes the window on the program folder Folder, as far as start-up; Before runs just
  // before it (the settings file is in place by then).
  void Start(const std::string& Settings = "", bool WithTray = false,
             const std::function<void()>& Before = {}) {
    // Empty settings write nothing, which leaves alone a vz.ini the test wrote itself. A test that
    // wants a file of no length therefore has to write it before calling Start.
    if (!Settings.empty()) WriteFile(Folder / "vz.ini", Settings);
    CreateMainWindow([WithTray] {
      if (!WithTray) return;
      // The design icon's menu is fetched before the icon is deleted and handed to its
      // replacement, which starts without one.
      TPopupMenu* menu = DataModule1->TrayIcon->PopupMenu();
      delete DataModule1->TrayIcon;
      DataModule1->TrayIcon = new TTestTrayIcon(DataModule1);
      DataModule1->TrayIcon->SetPopupMenu(menu);
    });
    FormRozaz->FSettingsFolder = Folder.string() + "/";
    // A history of this test's own: other tests write the program folder's at the same time.
    Option("Log File")->SetEditText((Folder / "vz.log").string());
    if (Before) Before();
    // Start-up reads the settings and writes the history, so the folder, the log path and the
    // hook's changes must be in place by now.
    FormRozaz->DoCreate();
  }
  static TwwInspectorItem* Option(const char* Key) {
    return FormRozaz->InspectorOptions->FindItemByTagString(Key);
  }
  static std::string Text(const char* Key) { return Option(Key)->EditText(); }
  template <class T>
  static T* Editor(const char* Name) {
    // Null when no component has the name or when it is not a T, so a wrong name fails in the test
    // that uses it.
    return dynamic_cast<T*>(FormRozaz->FindComponent(Name));
  }
  std::string Log() { return ReadFile(Folder / "vz.log"); }
  // The history lines of this run but the tray's, which the off-screen desktop always adds.
  int LogLines(const std::string& Part) {
    // Counts lines, not occurrences: a line that holds Part twice adds 1.
    int count = 0;
    std::istringstream in(Log());
    for (std::string line; std::getline(in, line);)
      if (line.find(Part) != std::string::npos) ++count;
    return count;
  }

  fs::path Folder;
};

// One start of the window: Settings becomes vz.ini, where an empty text means no file, and Check
// runs once start-up is over.
struct TStartCase {
  const char* Name;
  std::string Settings;
  std::function<void()> Check;
};

TEST_F(StartupTest, SavedViewStateComesBackThroughTheRealWindow) {
  // A returning user has chosen a driver; on a first run the driver search would bring the
  // VadOze page and its first option group to the front.
  const std::string chosen = "Select driver=no driver\n";
  const TStartCase cases[] = {
      {"no file", "",
       [] {
         // Without a file the design size applies and the window is centred on the screen in both
         // directions.
         EXPECT_EQ(FormRozaz->ClientWidth(), 732);
         EXPECT_EQ(FormRozaz->ClientHeight(), 514);
         EXPECT_EQ(FormRozaz->Left(), (Screen->Width() - FormRozaz->Width()) / 2);
         EXPECT_EQ(FormRozaz->Top(), (Screen->Height() - FormRozaz->Height()) / 2);
         EXPECT_EQ(Text("Charset"), "Western");
         EXPECT_EQ(Text("FTP Schedule From"), "9:00:00");
         EXPECT_TRUE(FormRozaz->Visible());
         EXPECT_TRUE(FormRozaz->FWindowShown);
         EXPECT_TRUE(FormRozaz->FStarted);
       }},
      {"left -1, top 40", "[Options]\nFormLeft=-1\nFormTop=40\n",
       [] {
         // The position is settled for each axis by itself: -1 asks for centring, so the left edge
         // is computed while the saved top of 40 is kept.
         EXPECT_EQ(FormRozaz->Left(), (Screen->Width() - FormRozaz->Width()) / 2);
         EXPECT_EQ(FormRozaz->Top(), 40);
         TPageControl* pages = FormRozaz->PageControl1;
         // The pages reach one pixel past the window on both sides, hence left -1 and width + 2: a
         // window 800 wide gives 802 further down.
         EXPECT_EQ(pages->Left(), -1);
         EXPECT_EQ(pages->Width(), FormRozaz->Width() + 2);
         EXPECT_EQ(pages->Height(),
                   FormRozaz->Height() - 110 - FormRozaz->fcStatusBar1->Height() - 20);
         FormRozaz->SetBounds(FormRozaz->Left(), 40, 800, 600);
         EXPECT_EQ(pages->Width(), 802) << "the pages follow the window";
         EXPECT_EQ(pages->Height(), 600 - 110 - FormRozaz->fcStatusBar1->Height() - 20);
         // The tabs stay hidden, as the page is chosen by the title buttons whose index the file
         // keeps.
         for (TTabSheet* sheet :
              {FormRozaz->TabSheetAlbum, FormRozaz->TabSheetImage, FormRozaz->TabSheetVadOze})
           EXPECT_FALSE(sheet->TabVisible());
       }},
      {"album page", "[Options]\n" + chosen + "TitleActiveButton=1\n",
       [] { EXPECT_EQ(FormRozaz->PageControl1->ActivePage(), FormRozaz->TabSheetAlbum); }},
      {"image page", "[Options]\n" + chosen + "TitleActiveButton=2\n",
       [] { EXPECT_EQ(FormRozaz->PageControl1->ActivePage(), FormRozaz->TabSheetImage); }},
      {"no such title button", "[Options]\nTitleActiveButton=7\n",
       [] { EXPECT_EQ(FormRozaz->PageControl1->ActivePage(), FormRozaz->TabSheetVadOze); }},
      {"about page", "[Options]\n" + chosen + "OutlookBarActiveButton=1\n",
       [] {
         // The cast to the common base gives both sides of the comparison the same pointer type.
         EXPECT_EQ(FormRozaz->fcOutlookBar1->SelectedItem()->Button(),
                   static_cast<TfcCustomBitBtn*>(FormRozaz->fcOutlookBar1fcShapeBtnAbout));
       }},
      {"no such outlook page", "[Options]\nOutlookBarActiveButton=9\n",
       [] {
         // Index 9 names no page, so the bar falls back to the VadOze page instead of being left
         // without a selection.
         EXPECT_EQ(FormRozaz->fcOutlookBar1->SelectedItem()->Button(),
                   static_cast<TfcCustomBitBtn*>(FormRozaz->fcOutlookBar1fcShapeBtnVadoze));
       }},
      {"address index past the list", "[Options]\nIndexIpAddresses=5\n",
       [] {
         auto* addresses = Editor<TwwDBComboBox>("wwDBComboBoxIPAddresses");
         // Index 5 lies past the end of the list, so the first entry is taken, and the inspector
         // row has to show the same text as the combo.
         EXPECT_EQ(addresses->ItemIndex(), 0);
         EXPECT_EQ(addresses->Text(), "Default");
         EXPECT_EQ(Text("Picture Server IP Addresses"), "Default");
       }},
      {"caption columns", "[Options]\nCaptionWidthOptions=170\nCaptionWidthImage=90\n",
       [] {
         EXPECT_EQ(FormRozaz->InspectorOptions->CaptionWidth(), 170);
         EXPECT_EQ(FormRozaz->InspectorImageEffects->CaptionWidth(), 90);
       }},
      // Wider than the design panel allows: the column waits for the panel's saved width.
      {"caption column of a wider panel",
       "[Options]\nBtnHideTag=0\nSplitterLeft=330\nPanelInspectorWidth=330\n"
       "CaptionWidthOptions=213\n",
       [] { EXPECT_EQ(FormRozaz->InspectorOptions->CaptionWidth(), 213); }},
      {"own time format", "[Options]\nTime Format=yyyy HH\n",
       [] { EXPECT_EQ(Editor<TwwDBComboBox>("wwDBComboBoxTimeFormat")->Text(), "yyyy HH"); }},
  };
  for (const TStartCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Start(c.Settings);
    c.Check();
    // Done by hand so that the next case finds an empty folder. After the last case the fixture's
    // TearDown runs with no window made, so FreeMainWindow has to cope with that.
    TearDown();
    SetUp();
  }
}

// Hidden at the last exit, the options panel starts 1 pixel wide: its caption column shows the
// least width until the panel is restored, and the width set is what the next exit keeps.
TEST_F(StartupTest, AHiddenOptionsPanelKeepsTheCaptionWidthSet) {
  const std::string hidden =
      "[Options]\nSelect driver=no driver\nBtnHideTag=1\nPanelInspectorWidth=1\n"
      "SplitterLeft=230\nCaptionWidthOptions=150\n";
  Start(hidden);
  ASSERT_EQ(FormRozaz->fcPanelInspector->Width(), 1);
  // Exiting while the panel is 1 pixel wide must store the 150 that was set, not the narrow width
  // the column shows at the moment.
  FormRozaz->Close1Click(nullptr);
  EXPECT_EQ(TIniFile((Folder / "vz.ini").string()).ReadString("Options", "CaptionWidthOptions", ""),
            "150");
  TearDown();
  SetUp();
  // Begins again from the same text, because the exit above has rewritten the file.
  Start(hidden);
  // The button toggles: pressed on a hidden panel it brings back the width kept in SplitterLeft,
  // 230, and with it the caption column of 150.
  FormRozaz->fcImageBtnHideClick(nullptr);
  ASSERT_EQ(FormRozaz->fcPanelInspector->Width(), 230);
  EXPECT_EQ(FormRozaz->InspectorOptions->CaptionWidth(), 150) << "shown whole again";
}

TEST_F(StartupTest, SavedTimeFormatsFillTheFormatList) {
  Start("", false, [] {
    // Filled from the hook, after the window is made and before DoCreate, which is when start-up
    // would find formats that were saved.
    TStrings* formats = Option("Time Format")->PickList()->Items();
    formats->Add("HH:mm");
    formats->Add("yy HH");
  });
  TStrings* items = Editor<TwwDBComboBox>("wwDBComboBoxTimeFormat")->Items();
  // Exactly 2: the combo holds the pick list's formats and nothing besides.
  ASSERT_EQ(items->Count(), 2);
  EXPECT_EQ(items->Strings(1), "yy HH");
}

TEST_F(StartupTest, TheBuildDateOfTheAboutPageCoversNoLink) {
  Start();
  const TControl* date = FormRozaz->fcLabelBuildAbout;
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(FormRozaz->fcLabelBuildAbout->Caption(), "Dec 16 2003");
  for (const TControl* link :
       {FormRozaz->fcLabelWebSite, FormRozaz->fcLabelForum, FormRozaz->fcLabelSupport,
        FormRozaz->fcLabelSales, FormRozaz->fcLabelInfo}) {
    // Filled by the call but not looked at; the return value alone says whether the two labels
    // share any area.
    TRect overlap;
    EXPECT_FALSE(IntersectRect(overlap, date->BoundsRect(), link->BoundsRect())) << link->Name();
  }
}

TEST_F(StartupTest, AnOlderPlatformHidesTheSeeThroughRows) {
  // One version on each side of the limit of 5: with 4 the three rows must be hidden, with 6 they
  // must show.
  for (int version : {4, 6}) {
    SCOPED_TRACE(version);
    // Set in each round before Start, since TearDown puts the version back to 0.
    SetPlatformMajorVersion(version);
    Start();
    for (const char* key : {"Translucent", "Transparency", "Translucent Gamer"})
      EXPECT_EQ(Option(key)->Visible(), version >= 5) << key;
    TearDown();
    SetUp();
  }
}

TEST_F(StartupTest, MinimizedOnStartWithTheTrayShowsOnlyTheIcon) {
  Start("[Options]\nMinimize on start=True\n", true);
  EXPECT_TRUE(DataModule1->TrayIcon->Visible());
  EXPECT_FALSE(FormRozaz->Visible());
  // With this left true, the application's run would show the main form after all and undo the
  // hidden start.
  EXPECT_FALSE(Application->ShowMainForm);
  EXPECT_TRUE(FormRozaz->FMinimized);
  EXPECT_FALSE(FormRozaz->FWindowShown);
}

TEST_F(StartupTest, MinimizedOnStartWithoutTheTrayMinimizesTheWindow) {
  Start("[Options]\nMinimize on start=True\nShow VadOze icon in system tray=False\n");
  EXPECT_FALSE(DataModule1->TrayIcon->Visible());
  EXPECT_EQ(FormRozaz->WindowState(), wsMinimized);
  EXPECT_TRUE(Application->ShowMainForm);
  // The icon was switched off by the setting, so its absence is no news for the history; the next
  // test, where the icon is wanted, expects one line.
  EXPECT_EQ(LogLines("notification area"), 0);
}

TEST_F(StartupTest, WithoutANotificationAreaTheWindowStartsAsWithoutTheTray) {
  Start("[Options]\nMinimize on start=True\n");
  EXPECT_FALSE(DataModule1->TrayIcon->Visible());
  EXPECT_EQ(FormRozaz->WindowState(), wsMinimized);
  // The window is minimised to the task bar, and the main form must stay allowed to show, as there
  // is no icon to bring it back with.
  EXPECT_TRUE(Application->ShowMainForm);
  EXPECT_EQ(LogLines("No notification area"), 1) << Log();
}

// The window shows, and takes keys, before its start-up is over. F8 pressed then on the Image
// page hides the options panel the user sees, though its hide tag, left at its design value,
// says hidden.
TEST_F(StartupTest, F8WhileTheStartUpGoesOnHidesTheImageOptionsThatShow) {
  const fs::path picture = Folder / "shot.jpg";
  const TJpegStream jpeg = EncodeJpeg(TPixels24::Blank(8, 8).View(), 90);
  WriteFile(picture, std::string(jpeg.begin(), jpeg.end()));
  // Declared outside the hook, because the timer can be made only once the window exists but has
  // to be stopped after Start returns.
  TTimer* press = nullptr;
  bool pressedDuringStartUp = false;
  Start(
      "[Options]\nSelect driver=no driver\nTitleActiveButton=2\nPanelImageWidth=200\n"
      "SelectedPathName=" +
          picture.string() + "\n",
      false, [&] {
        // Timers run wherever the start-up lets messages through.
        press = new TTimer(FormRozaz);
        press->SetInterval(1);
        press->OnTimer = [&](TObject*) {
          // Ticks before the window is visible are let pass; the first one after that switches the
          // timer off and sends the key, so F8 is pressed once.
          if (!FormRozaz->Visible()) return;
          press->SetEnabled(false);
          // Remembers whether start-up was still going on. A key that came too late makes the
          // assertion below fail, so the test cannot pass without meeting its own case.
          pressedDuringStartUp = !FormRozaz->FStarted;
          TestInput::KeyPress(FormRozaz->InspectorImageEffects, VK_F8);
        };
      });
  // The callback refers to locals of this test, while the timer lives as long as the window, which
  // TearDown frees later.
  press->SetEnabled(false);
  ASSERT_TRUE(pressedDuringStartUp);
  // A width of 1 and a tag of 1 are the hidden state; the saved 200 must be kept aside as the
  // width to return to.
  EXPECT_EQ(FormRozaz->fcPanelImage->Width(), 1);
  EXPECT_EQ(FormRozaz->fcImageBtnImageHide->Tag, 1);
  EXPECT_EQ(FormRozaz->FImagePanelWidth, 200);
}

TEST_F(StartupTest, EditorsShowTheirOptionsAfterStartUp) {
  Start(
      "[Options]\nFTPPassword=ftp-secret\nPicture Server Password  Protection=http-secret\n"
      "SMTP Server Password=smtp-secret\nPOP Server Password=pop-secret\n"
      "Non-default connection Password=dial-secret\nRelay Authentication Password=relay-secret\n"
      "FTP Schedule From=8:15:00\n"
      "FTP Schedule To=18:30:00\nPicture Schedule From=7:05:00\nPicture Schedule To=20:00:00\n"
      "Text horisontal placement=11\nText vertical placement=12\n"
      "Time horisontal placement=21\nTime vertical placement=22\n"
      "Picture horisontal placement=31\nPicture vertical placement=32\n"
      "Font Text Stamp=DejaVu Sans\nFont Time Stamp=dejavu serif\n"
      "Color Text Stamp=RGB: 86, 52, 18\nColor Time Stamp=Red\nShadow Color Text Stamp=$00FF00\n"
      "Shadow Color Time Stamp=None\nImage Effects Color=Navy\nImage Effects TintColor=Teal\n"
      "[Image]\nImage Effects Color=Maroon\nImage Effects TintColor=Olive\n");
  // The six texts all differ, so an editor filled from another option's password is noticed.
  const std::pair<const char*, const char*> passwords[] = {
      {"wwDBEditFTPPassword", "ftp-secret"},     {"wwDBEditHTTPPassword", "http-secret"},
      {"wwDBEditSMTPPassword", "smtp-secret"},   {"wwDBEditPOPPassword", "pop-secret"},
      {"wwDBEditDialUpPassword", "dial-secret"}, {"wwDBEditRelayPassword", "relay-secret"}};
  for (auto [name, text] : passwords) {
    EXPECT_EQ(Editor<TwwDBEdit>(name)->Text(), text) << name;
    EXPECT_EQ(Editor<TwwDBEdit>(name)->PasswordChar(), '*') << name;
  }
  const std::pair<const char*, const char*> pickers[] = {
      {"wwTimePickerFTPRestrictCaptuningFrom", "8:15:00"},
      {"wwTimePickerFTPRestrictCaptuningTo", "18:30:00"},
      {"wwTimePickerLocallyRestrictCaptuningFrom", "7:05:00"},
      {"wwTimePickerLocallyRestrictCaptuningTo", "20:00:00"}};
  // Compared within a small tolerance, because the times are floating-point values.
  for (auto [name, time] : pickers)
    EXPECT_NEAR(Editor<TwwDBDateTimePicker>(name)->Time(), TimeTextToValue(time), 1e-9) << name;
  EXPECT_EQ(FormRozaz->FTextPosX, 11);
  EXPECT_EQ(FormRozaz->FTextPosY, 12);
  EXPECT_EQ(FormRozaz->FTimePosX, 21);
  EXPECT_EQ(FormRozaz->FTimePosY, 22);
  EXPECT_EQ(FormRozaz->FPicturePosX, 31);
  EXPECT_EQ(FormRozaz->FPicturePosY, 32);
  EXPECT_EQ(Editor<TfcFontCombo>("fcFontComboText")->Text(), "DejaVu Sans");
  EXPECT_EQ(Editor<TfcFontCombo>("fcFontComboTime")->Text(), "dejavu serif");
  // Covers a colour written as an RGB triple, by name and in hexadecimal. $00FF00 has its full
  // byte in the middle, so it is lime in either byte order. The two effect keys occur in both
  // sections: Navy and Teal from [Options] go to one pair of combos, Maroon and Olive from [Image]
  // to the other.
  const std::pair<const char*, TColor> colors[] = {
      {"fcColorComboText", RGB(86, 52, 18)},       {"fcColorComboTime", clRed},
      {"fcColorComboShadowText", clLime},          {"fcColorComboShadowTime", clNone},
      {"fcColorComboImageEffects", clNavy},        {"fcColorComboImageEffectsTint", clTeal},
      {"fcColorComboImageImageEffects", clMaroon}, {"fcColorComboImageImageEffectsTint", clOlive}};
  for (auto [name, color] : colors)
    EXPECT_EQ(Editor<TfcColorCombo>(name)->SelectedColor(), color) << name;
  // The row keeps the text as it was stored, although the combo works with the colour value.
  EXPECT_EQ(Text("Color Text Stamp"), "RGB: 86, 52, 18");
  // A value that does not convert leaves a history line naming its option, so none here means that
  // the whole file was accepted.
  EXPECT_EQ(LogLines("Option"), 0) << Log();
}

TEST_F(StartupTest, ListEditorsAreReadOnlyAndTheDriverIsPickedFromTheListOnly) {
  Start();
  for (const char* name :
       {"wwDBComboBoxCharSet", "wwDBComboBoxIPAddresses", "wwDBComboBoxSelectDriver"})
    EXPECT_TRUE(Editor<TwwDBComboBox>(name)->ReadOnly()) << name;
  auto* driver = Editor<TwwDBComboBox>("wwDBComboBoxSelectDriver");
  EXPECT_EQ(driver->Items()->Strings(0), "no driver");
  // The handler takes the key by reference and sets it to 0, which swallows it: no typed text can
  // reach the driver box.
  char key = 'x';
  // Calling an empty handler would fail less clearly, so its presence is asserted first.
  ASSERT_TRUE(driver->OnKeyPress);
  driver->OnKeyPress(driver, key);
  EXPECT_EQ(key, 0);
}

TEST_F(StartupTest, HeadingRowsLoseTheirOwnEditor) {
  Start();
  // Adds 1 for each row whose flag is true. The expectation is a lower bound, so further heading
  // rows do not break the test.
  int disabled = 0;
  TwwInspectorTree& tree = FormRozaz->InspectorOptions->Tree();
  for (TwwInspectorItem* item = tree.GetFirstItem(false); item;
       item = tree.GetNextItem(item, false, false))
    disabled += item->DisableDefaultEditor;
  EXPECT_GE(disabled, 35);
  // The keys are matched as they are spelled, including the two spaces in the third one.
  for (const char* key : {"Preferences", "Misc", "Vadoze or  frame grabber", "Vadoze Relay"})
    EXPECT_TRUE(Option(key)->DisableDefaultEditor) << key;
  EXPECT_TRUE(FormRozaz->InspectorImageEffects->FindItemByTagString("Send Email Image")
                  ->DisableDefaultEditor);
}

TEST_F(StartupTest, StartUpNeitherScrollsNorMovesTheFocusAndEndsWithTheTimersRunning) {
  int topRow = -1;
  TWinControl* focused = nullptr;
  Start("[Options]\nAlways on top=True\nShow Hints=False\n", false, [&] {
    // Shown first, so that the window's own first focus is taken before start-up runs.
    FormRozaz->Show();
    TestInput::WaitUntil([] { return FormRozaz->ActiveControl() != nullptr; });
    // Both values are taken after the window has settled on its first focus and before DoCreate,
    // so a difference afterwards comes from start-up itself.
    topRow = FormRozaz->InspectorOptions->TopRow();
    focused = FormRozaz->ActiveControl();
  });
  EXPECT_EQ(FormRozaz->InspectorOptions->TopRow(), topRow);
  EXPECT_EQ(FormRozaz->ActiveControl(), focused);
  EXPECT_TRUE(DataModule1->Timer1->Enabled());
  EXPECT_TRUE(DataModule1->TimerHTTPConnections->Enabled());
  EXPECT_NE(FormRozaz->FConnections, nullptr);
  EXPECT_TRUE(FormRozaz->FStarted);
}

TEST_F(StartupTest, LeavingASpinRowAfterStartUpMovesTheFocusToTheToolBar) {
  Start("[Options]\nFTP Interval Value=5\n");
  FormRozaz->Show();
  auto* spin = dynamic_cast<TwwDBSpinEdit*>(Option("Max file size")->CustomControl());
  // Null if the row has no control of its own or one of another type; the handler is called
  // through it below.
  ASSERT_NE(spin, nullptr);
  ASSERT_TRUE(spin->OnExit);
  // Puts the focus elsewhere first, so that finding it on the tool bar later can be due only to
  // the handler.
  FormRozaz->fcPanelTitle->SetFocus();

  // Puts the window back into the state before the end of start-up, when leaving the row must not
  // move the focus; the flag is restored right after the check.
  FormRozaz->FStarted = false;
  spin->OnExit(spin);
  EXPECT_NE(FormRozaz->ActiveControl(), FormRozaz->ActionToolBar2) << "before start-up";
  FormRozaz->FStarted = true;

  TwwDataInspector* inspector = FormRozaz->InspectorOptions;
  TwwInspectorTree& tree = inspector->Tree();
  // Expanding the rows makes the list long enough to scroll the current row out of sight.
  for (TwwInspectorItem* item = tree.GetFirstItem(false); item;
       item = tree.GetNextItem(item, false, false))
    item->SetExpanded(true);
  // Puts the top row 5 below the current one: with the current row at 3 the top becomes 8. The
  // assertion makes sure that the scroll was not cut short.
  inspector->SetTopRow(inspector->Row() + 5);
  ASSERT_LT(inspector->Row(), inspector->TopRow());
  spin->OnExit(spin);
  EXPECT_NE(FormRozaz->ActiveControl(), FormRozaz->ActionToolBar2) << "row above the top row";
  // Back at the top the current row is no longer above the first one shown, so both conditions for
  // moving the focus hold at the call below.
  inspector->SetTopRow(0);

  spin->OnExit(spin);
  EXPECT_EQ(FormRozaz->ActiveControl(), FormRozaz->ActionToolBar2);
}

// Content must be found unchanged in the file set aside; NoRights takes away all permissions once
// the file is written.
struct TBadFile {
  const char* Name;
  std::string Content;
  bool NoRights;
};

std::string RandomBytes() {
  // A fixed seed gives the same 600 bytes in each run, so a failure can be repeated.
  std::mt19937 random(15);
  std::string bytes(600, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() % 256);
  // Makes sure of a null byte whatever the generator gave, so the content cannot pass for plain
  // text.
  bytes[10] = '\0';
  return bytes;
}

// No peer has been counted yet: the connection rows start empty, whatever was stored.
TEST_F(StartupTest, TheConnectionRowsStartEmpty) {
  WriteFile(Folder / "vz.ini", "[Options]\nConnections Qty=3\nConnections IP=10.0.0.7\n");
  Start();
  EXPECT_EQ(Text("Connections Qty"), "");
  EXPECT_EQ(Text("Connections IP"), "");
}

// Settings files of old were written in the desktop's 8-bit code page: every value is kept,
// the history says so once, and the exit writes UTF-8.
TEST_F(StartupTest, AFileOfTheOldCodePageKeepsEveryValueAndIsWrittenAsUtf8) {
  WriteFile(Folder / "vz.ini", "[Options]\nFTPPassword=\xE9t\xE9\nText/Text=\x80 5\n");
  Start();
  // In Windows-1252 the byte E9 is an e with an acute accent, which takes the two bytes C3 A9 in
  // UTF-8; the byte 80 is the euro sign and becomes three.
  EXPECT_EQ(Text("FTPPassword"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(Text("Text/Text"), "\xE2\x82\xAC 5");
  EXPECT_EQ(LogLines("read as Windows-1252"), 1) << Log();
  // The file was understood, so it must not be set aside like a damaged one.
  EXPECT_FALSE(fs::exists(Folder / "vz.ini.bad"));
  FormRozaz->Close1Click(nullptr);
  EXPECT_NE(ReadFile(Folder / "vz.ini").find("FTPPassword=\xC3\xA9t\xC3\xA9"), std::string::npos);
}

// A spin row whose stored text is no whole number keeps its design value, and the history
// names the option, as for every other row that does not convert.
TEST_F(StartupTest, ASpinRowThatHoldsNoNumberKeepsItsDesignValueAndIsReported) {
  WriteFile(Folder / "vz.ini", "[Options]\nPicture  Save Last=abc\n");
  Start();
  // The text "abc" gives way to the design value 5, and the history line quotes both the option
  // and the rejected text.
  EXPECT_EQ(Text("Picture  Save Last"), "5");
  EXPECT_EQ(LogLines("Option \"Picture  Save Last\": \"abc\" is not a whole number"), 1) << Log();
}

TEST_F(StartupTest, AFileThatIsNoSettingsFileIsSetAsideAndTheDesignValuesUsed) {
  const TBadFile cases[] = {
      {"random bytes", RandomBytes(), false},
      {"foreign section", "[Foo]\nFormTop=3\n", false},
      {"no rights", "[Options]\nFormTop=3\n", true},
  };
  for (const TBadFile& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile(Folder / "vz.ini", c.Content);
    if (c.NoRights) fs::permissions(Folder / "vz.ini", fs::perms::none);
    Start();
    // FormTop=3 stands in two of the files, so a centred window shows that nothing of them was
    // used.
    EXPECT_EQ(FormRozaz->Top(), (Screen->Height() - FormRozaz->Height()) / 2);
    EXPECT_EQ(Text("FTPPassword"), "");
    EXPECT_EQ(LogLines("vz.ini not loaded"), 1) << Log();
    EXPECT_FALSE(fs::exists(Folder / "vz.ini"));
    // The file set aside keeps its missing rights, so reading is allowed again before the content
    // is compared.
    fs::permissions(Folder / "vz.ini.bad", fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(ReadFile(Folder / "vz.ini.bad"), c.Content);
    FormRozaz->Close1Click(nullptr);
    // With the bad file out of the way, the exit can write a fresh one under the usual name.
    EXPECT_NE(ReadFile(Folder / "vz.ini").find("[Options]"), std::string::npos);
    TearDown();
    SetUp();
  }
}

TEST_F(StartupTest, AFolderInPlaceOfTheSettingsFileIsLeftAlone) {
  // The inner folder makes any clearing or replacing of the outer one visible in the checks below.
  fs::create_directories(Folder / "vz.ini" / "inside");
  Start("", true);  // a notification area, whose lack would be the status line's news
  EXPECT_EQ(LogLines("vz.ini not loaded"), 1) << Log();
  EXPECT_NE(FormRozaz->fcStatusBar1->Panels()->PanelByName("Panel0")->Text().find(
                "a folder stands in its place; the settings cannot be saved"),
            std::string::npos);
  EXPECT_TRUE(fs::is_directory(Folder / "vz.ini" / "inside"));
  // Unlike a bad file, a folder is not renamed; it stays where it is, and the user is told that
  // saving will fail.
  EXPECT_FALSE(fs::exists(Folder / "vz.ini.bad"));
  // The box that tells the user the save failed is answered, as a user would answer it.
  int asked = 0;
  TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest&) {
    ++asked;
    return IDOK;
  });
  FormRozaz->Close1Click(nullptr);
  // The answerer refers to the local counter, so the previous one is put back before the test
  // ends.
  SetDialogAnswerer(previous);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(fs::is_directory(Folder / "vz.ini" / "inside"));
}

TEST_F(StartupTest, APipeInPlaceOfTheSettingsFileIsSetAsideWithoutWaitingOnIt) {
  // Opening a pipe for reading normally waits for a writer, and here none comes: a start-up that
  // simply opened it would hang.
  ASSERT_EQ(::mkfifo((Folder / "vz.ini").c_str(), 0600), 0);
  Start();
  EXPECT_EQ(LogLines("vz.ini not loaded"), 1) << Log();
  // Still a pipe under the new name, so it was renamed rather than read and copied.
  EXPECT_TRUE(fs::is_fifo(Folder / "vz.ini.bad"));
  FormRozaz->Close1Click(nullptr);
  EXPECT_TRUE(fs::is_regular_file(Folder / "vz.ini"));
}

TEST_F(StartupTest, EarlierBadFilesAreKeptBesideTheNewOne) {
  WriteFile(Folder / "vz.ini.bad", "first");
  WriteFile(Folder / "vz.ini", "[Foo]\n");
  Start();
  EXPECT_EQ(ReadFile(Folder / "vz.ini.bad"), "first");
  // The name vz.ini.bad is taken, so the new file gets a number; the older one must keep its
  // content.
  EXPECT_EQ(ReadFile(Folder / "vz.ini.bad1"), "[Foo]\n");
}

TEST_F(StartupTest, AnEmptyFileIsAnEmptySettingsFile) {
  // Written here because Start creates no file for empty settings, and a file of no length is a
  // different case from a missing one.
  WriteFile(Folder / "vz.ini", "");
  Start();
  EXPECT_EQ(LogLines("vz.ini"), 0) << Log();
  EXPECT_TRUE(fs::exists(Folder / "vz.ini"));
}

TEST_F(StartupTest, HandEditedValuesThatDoNotConvertGiveTheDesignValue) {
  // The video size comes from "Video Window Size" once the apply-all has run, so a "Misc"
  // value that start-up leaves alone shows that a convertible one is taken.
  Start("[Options]\nFormWidth=abc\nColor Text Stamp=Plaid\nSplitterAlbum=222\n");
  EXPECT_EQ(FormRozaz->ClientWidth(), 732);
  // The option falls back to its design value of -1, which leaves the window at the design width
  // of 732.
  EXPECT_EQ(Text("FormWidth"), "-1");
  EXPECT_EQ(Text("Color Text Stamp"), "Aqua");
  EXPECT_EQ(Editor<TfcColorCombo>("fcColorComboText")->SelectedColor(), clAqua);
  // A good value in the same file is still taken: one bad line does not discard the rest.
  EXPECT_EQ(FormRozaz->FAlbumSplitterPos, 222);
  EXPECT_EQ(LogLines("\"FormWidth\""), 1) << Log();
  EXPECT_EQ(LogLines("\"Color Text Stamp\""), 1) << Log();
  // The total of 2 shows that the valid SplitterAlbum line was not reported along with the others.
  EXPECT_EQ(LogLines("Option"), 2) << Log();
}

// A write that the end of the process cut short left its temporary file; the next start
// removes it, and only such files.
TEST_F(StartupTest, TheTemporaryFilesOfAnUnfinishedSettingsWriteAreRemoved) {
  WriteFile(Folder / "vz.ini", "[Options]\nSplitterAlbum=222\n");
  // Only the hidden names the program writes under are its own; a user's copies are kept.
  const char* gone[] = {".~vz.ini.Ab12Cd.pending", ".~vz.ini.zzzzzz.pending"};
  // Names to remove have the form .~vz.ini. plus six letters or digits plus .pending. These miss
  // it one way or another: no leading .~ in the first two, then three characters, seven
  // characters, a hyphen among the six, and another file's name.
  const char* kept[] = {"vz.ini.Ab12Cd",           "vz.ini.backup",
                        ".~vz.ini.bad.pending",    ".~vz.ini.Ab12Cde.pending",
                        ".~vz.ini.Ab-2Cd.pending", ".~vz.log.Ab12Cd.pending"};
  for (const char* name : gone) WriteFile(Folder / name, "half");
  for (const char* name : kept) WriteFile(Folder / name, "half");
  Start();
  // The settings file itself must be read as usual while the leftovers beside it are cleared.
  EXPECT_EQ(FormRozaz->FAlbumSplitterPos, 222);
  for (const char* name : gone) EXPECT_FALSE(fs::exists(Folder / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(Folder / name)) << name;
}

}  // namespace
