#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Beep.h"
#include "framework/Keyboard.h"
#include "framework/SysUtils.h"
#include "inspector/wwDBCustomEdit.h"
#include "wwEditFixtures.h"

namespace {

class wwDBCustomEditTypingTest : public wwEditFormTest {
 protected:
  void SetUp() override {
    wwEditFormTest::SetUp();
    Edit = Place(new TwwDBEdit(Form), 10);
    Other = Place(new TwwDBEdit(Form), 50);
    Inspector = Place(new TInspectorStandIn(Form), 90);
    Inspector->SetBounds(10, 90, 200, 80);
    Row = new TwwDBEdit(Form);
    Row->SetParent(Inspector);
    Row->SetBorderStyle(bsNone);
    Row->SetBounds(20, 20, 120, 18);
    ShowAndFocus(Edit);
  }
  void Mask(const std::string& Picture) {
    // This picture is destroyed when the helper returns, so tests change further mask settings
    // through Edit->Picture().
    TwwDBPicture picture(Edit);
    picture.PictureMask = Picture;
    Edit->SetPicture(&picture);
  }

  TwwDBEdit* Edit = nullptr;
  TwwDBEdit* Other = nullptr;
  TInspectorStandIn* Inspector = nullptr;
  TwwDBEdit* Row = nullptr;
};

TEST_F(wwDBCustomEditTypingTest, InAnOptionRowRowKeysGoToTheInspectorAndLeftAndRightStay) {
  for (uint16_t key : {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_RETURN}) {
    // The key of the previous round left the focus in the inspector, so the row needs it back.
    Row->SetFocus();
    Key(key);
    EXPECT_TRUE(Inspector->Focused()) << key;
  }
  Row->SetText("abc");
  Row->SetFocus();
  Row->SetSelStart(1);
  Key(VK_LEFT);
  EXPECT_TRUE(Row->Focused());
  EXPECT_EQ(Row->SelStart(), 0);
  Key(VK_RIGHT);
  EXPECT_EQ(Row->SelStart(), 1);
}

TEST_F(wwDBCustomEditTypingTest, EscapeInAnOptionRowRestoresAModifiedTextElseGoesToTheInspector) {
  Row->SetText("old");
  Row->SetFocus();
  Row->SetSelStart(3);
  // The caret stands after "old", so the text becomes "older" and there is a change for Escape to
  // undo.
  Type("er");
  Key(VK_ESCAPE);
  EXPECT_EQ(Row->Text(), "old");
  EXPECT_TRUE(Row->Focused());
  EXPECT_FALSE(Row->Modified());
  Key(VK_ESCAPE);
  EXPECT_TRUE(Inspector->Focused());
}

TEST_F(wwDBCustomEditTypingTest, UndoPasteAndCutMarkTheEditModified) {
  Edit->SetText("abc");
  for (unsigned command : {WM_UNDO, WM_PASTE, WM_CUT}) {
    // Cleared in each round, so that a flag left by the previous command cannot satisfy the check.
    Edit->SetModified(false);
    Edit->Perform(command, 0, 0);
    EXPECT_TRUE(Edit->Modified()) << command;
  }
}

TEST_F(wwDBCustomEditTypingTest, PictureTypingFillsLiteralsAndReportsCompleteness) {
  Mask("###-####");
  std::vector<bool> checks;
  Edit->OnCheckValue = [&](TObject*, bool Passes) { checks.push_back(Passes); };
  Type("555");
  EXPECT_EQ(Edit->Text(), "555-");
  Type("1234");
  EXPECT_EQ(Edit->Text(), "555-1234");
  EXPECT_EQ(Edit->SelStart(), 8);
  EXPECT_TRUE(Edit->Modified());
  // One report per typed digit: seven for the eight characters, as the filled-in hyphen brings
  // none of its own.
  EXPECT_EQ(checks, (std::vector<bool>{false, false, false, false, false, false, true}));
  const int beeps = BeepCount();
  Type("a");
  EXPECT_EQ(Edit->Text(), "555-1234");
  EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(wwDBCustomEditTypingTest, LeavingAnIncompletePictureTextBeepsAndKeepsTheFocus) {
  Mask("###-####");
  Type("55");
  const int beeps = BeepCount();
  Other->SetFocus();
  EXPECT_TRUE(Edit->Focused());
  EXPECT_TRUE(Edit->ExitRefused);
  EXPECT_TRUE(Edit->Modified());
  // The refused exit selects the whole of "55".
  EXPECT_EQ(Edit->SelLength(), 2);
  EXPECT_EQ(BeepCount(), beeps + 1);

  Edit->Picture()->AllowInvalidExit = true;
  Other->SetFocus();
  EXPECT_TRUE(Other->Focused());
  EXPECT_FALSE(Edit->ExitRefused);
}

TEST_F(wwDBCustomEditTypingTest, AnEmptyPictureTextAlwaysPasses) {
  Mask("###-####");
  Type("5");
  Key(VK_BACK);
  EXPECT_EQ(Edit->Text(), "");
  Other->SetFocus();
  EXPECT_TRUE(Other->Focused());
}

TEST_F(wwDBCustomEditTypingTest, SpaceFillsTodaysDateOnePartAtATime) {
  // FormatSettings is shared by the whole program, so it is put back at the end; the EXPECT checks
  // let a failing test run on to that line.
  const TFormatSettings saved = FormatSettings;
  FormatSettings.ShortDateFormat = "m/d/yyyy";
  FormatSettings.DateSeparator = '/';
  int year, month, day;
  DecodeDate(Now(), year, month, day);
  Edit->UnboundDataType = wwEdtDate;
  // On 5 March 2024 the three blanks would give "3/", "3/5/" and "3/5/2024".
  Key(VK_SPACE);
  EXPECT_EQ(Edit->Text(), IntToStr(month) + "/");
  Key(VK_SPACE);
  EXPECT_EQ(Edit->Text(), IntToStr(month) + "/" + IntToStr(day) + "/");
  Key(VK_SPACE);
  EXPECT_EQ(Edit->Text(), IntToStr(month) + "/" + IntToStr(day) + "/" + IntToStr(year));
  EXPECT_EQ(Edit->SelStart(), static_cast<int>(Edit->Text().size()));
  FormatSettings = saved;
}

TEST_F(wwDBCustomEditTypingTest, SpaceFillsATimeEditUpToTheDesignator) {
  const TFormatSettings saved = FormatSettings;
  FormatSettings.TimeSeparator = ':';
  Edit->UnboundDataType = wwEdtTime;
  for (int i = 0; i < 4; ++i) Key(VK_SPACE);
  const std::string text = Edit->Text();
  TDateTime time;
  // ReadTime counts from 1 and leaves pos behind what it read: "9:05:07 AM" has 10 characters, so
  // 11 means nothing was left over.
  int pos = 1;
  EXPECT_TRUE(ReadTime(text, pos, time)) << text;
  EXPECT_EQ(pos, static_cast<int>(text.size()) + 1) << text;
  EXPECT_TRUE(text.ends_with(" AM") || text.ends_with(" PM")) << text;
  FormatSettings = saved;
}

TEST_F(wwDBCustomEditTypingTest, SpaceInAPlainEditIsJustABlank) {
  Type("a b");
  EXPECT_EQ(Edit->Text(), "a b");
}

}  // namespace
