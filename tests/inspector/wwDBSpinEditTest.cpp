/*
 * Checks a numeric spin edit: how its text turns into a value, when limits apply, and what steps
 * by button, key or timer do to text, events and the modified mark. The text is the stored state.
 * Value converts it on each read, while clamping happens on writing, on stepping and on losing the
 * focus. The fixture puts the spin edit and a plain edit on one form and focuses the first, so the
 * second can take focus or mouse away from it. Layout, flat buttons and stepping through a date
 * come last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Beep.h"
#include "framework/Clipboard.h"
#include "framework/Keyboard.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "inspector/wwDBSpinEdit.h"
#include "wwEditFixtures.h"

namespace {

class wwDBSpinEditTest : public wwEditFormTest {
 protected:
  void SetUp() override {
    // The base fixture must run first, since both controls are created on its Form.
    wwEditFormTest::SetUp();
    Spin = Place(new TwwDBSpinEdit(Form), 10);
    Other = Place(new TwwDBEdit(Form), 60);
    ShowAndFocus(Spin);
  }
  void Limits(double Min, double Max, double Increment = 1) {
    Spin->MinValue = Min;
    Spin->MaxValue = Max;
    Spin->Increment = Increment;
  }

  TwwDBSpinEdit* Spin = nullptr;
  TwwDBEdit* Other = nullptr;
};

TEST_F(wwDBSpinEditTest, ValueReadsTheTextUnclampedAndLeavingBringsItIntoRange) {
  Limits(16, 512, 16);
  Spin->SetText("600");
  // Reading does not clamp: 600 comes back although the maximum is 512.
  EXPECT_EQ(Spin->Value(), 600);
  // Cleared so that the later check shows that the clamping itself marks the edit as modified.
  Spin->SetModified(false);
  Other->SetFocus();
  EXPECT_EQ(Spin->Text(), "512");
  EXPECT_TRUE(Spin->Modified());
  Spin->SetValue(10);
  EXPECT_EQ(Spin->Text(), "16");
}

TEST_F(wwDBSpinEditTest, WritingClampsOnlyWhenALimitIsSet) {
  struct Case {
    double Min, Max, Written;
    std::string Shown;
  };
  // Limits of 0 and 0 mean none, so -5 and 1000000 pass. Two equal limits other than 0 do count:
  // with 5 and 5, a written 9 becomes 5.
  for (const Case& c : {Case{0, 0, -5, "-5"}, Case{0, 0, 1e6, "1000000"}, Case{0, 100, -3, "0"},
                        Case{0, 100, 2.5, "2.5"}, Case{5, 5, 9, "5"}, Case{16, 512, 128, "128"}}) {
    Limits(c.Min, c.Max);
    Spin->SetValue(c.Written);
    EXPECT_EQ(Spin->Text(), c.Shown) << c.Written;
  }
}

TEST_F(wwDBSpinEditTest, UnconvertibleOrEmptyTextReadsMinValue) {
  Limits(16, 512);
  // Conversion is all or nothing: "12abc" does not read as 12, and a thousands separator makes the
  // text unreadable as well.
  for (const std::string& text :
       {std::string(""), std::string("12abc"), std::string("1,000"), std::string(70, '1')}) {
    Spin->SetText(text);
    EXPECT_EQ(Spin->Value(), 16) << text;
  }
}

TEST_F(wwDBSpinEditTest, StepsFromAnEmptyTextStartAtMinValueAndAreClamped) {
  Limits(16, 512, 16);
  Spin->SetText("");
  // The empty text reads as the minimum 16, and one increment of 16 gives 32.
  TestInput::MouseClick(Spin->Button()->UpButton(), 5, 3);
  EXPECT_EQ(Spin->Text(), "32");
  // 510 + 16 = 526 is cut to 512. The two steps down then start from 512 and end at 480.
  Spin->SetText("510");
  Key(VK_UP);
  EXPECT_EQ(Spin->Text(), "512");
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Spin->Text(), "480");
}

TEST_F(wwDBSpinEditTest, EveryTextChangeFiresOnChangeAndStepEventsSurroundTheStep) {
  std::vector<std::string> log;
  Spin->OnChange = [&](TObject*) { log.push_back("change " + Spin->Text()); };
  Spin->BeforeUpClick = [&](TObject*) { log.push_back("before up"); };
  Spin->AfterUpClick = [&](TObject*) { log.push_back("after up"); };
  Spin->AfterDownClick = [&](TObject*) {
    // The program's handlers put negative values back to 0.
    if (Spin->Value() < 0) Spin->SetValue(0);
  };
  Spin->SetValue(4);
  Spin->UpClick(nullptr);
  Spin->SetValue(0);
  // Drops the entries made while setting up, so the log holds one step only.
  log.clear();
  // The step to -1 fires OnChange before AfterDownClick runs. The handler then writes 0, which
  // fires it again, hence two entries.
  Spin->DownClick(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"change -1", "change 0"}));
  log.clear();
  Spin->UpClick(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"before up", "change 1", "after up"}));
}

TEST_F(wwDBSpinEditTest, ARefusedStepBeepsButStillMarksModifiedAndFiresAfterUpClick) {
  Spin->SetReadOnly(true);
  Spin->SetText("7");
  Spin->SetModified(false);
  bool after = false;
  Spin->AfterUpClick = [&](TObject*) { after = true; };
  // The counter runs on across tests, so only the difference counts.
  const int beeps = BeepCount();
  Spin->UpClick(nullptr);
  EXPECT_EQ(Spin->Text(), "7");
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_TRUE(Spin->Modified());
  EXPECT_TRUE(after);
}

TEST_F(wwDBSpinEditTest, HoldingAButtonRepeatsAfter400MsThenEvery100MsAndOnRelease) {
  Spin->SetText("0");
  TwwTimerSpeedButton* up = Spin->Button()->UpButton();
  TestInput::MousePress(up, mbLeft, 5, 3);
  TTimer* timer = up->RepeatTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 400u);
  // The press alone does not step. Value changes come from the timer and from the release.
  EXPECT_EQ(Spin->Text(), "0");
  // The handler is called directly, so the test need not wait. The first tick steps to 1 and
  // shortens the interval, the second steps to 2, and the release adds the last step to 3.
  timer->OnTimer(timer);
  EXPECT_EQ(timer->Interval(), 100u);
  timer->OnTimer(timer);
  EXPECT_EQ(Spin->Text(), "2");
  TestInput::MouseRelease(up, mbLeft, 5, 3);
  EXPECT_EQ(Spin->Text(), "3");
  EXPECT_FALSE(timer->Enabled());
}

TEST_F(wwDBSpinEditTest, OnlySignsDigitsAndTheDecimalSeparatorMayBeTyped) {
  Spin->SetText("");
  const int beeps = BeepCount();
  // The "e", the comma and the "x" are refused with one beep each. What remains is "-12.5".
  Type("-1e2,x.5");
  EXPECT_EQ(Spin->Text(), "-12.5");
  EXPECT_EQ(BeepCount(), beeps + 3);
}

TEST_F(wwDBSpinEditTest, WithoutEditorEnabledOnlyStepsChangeTheValue) {
  Spin->EditorEnabled = false;
  Spin->SetText("12");
  Spin->SetSelStart(2);
  const int beeps = BeepCount();
  Type("3");
  Key(VK_BACK);
  Key(VK_DELETE);
  Clipboard()->SetAsText("99");
  Spin->PasteFromClipboard();
  // Typing, Backspace, Delete and pasting all leave "12" alone, yet the four attempts give only
  // three beeps.
  EXPECT_EQ(Spin->Text(), "12");
  EXPECT_EQ(BeepCount(), beeps + 3);
  Key(VK_UP);
  EXPECT_EQ(Spin->Text(), "13");
}

TEST_F(wwDBSpinEditTest, TheButtonPairSitsInsideTheRightEdgeAndIsAtLeast15Wide) {
  Spin->SetBorderStyle(bsNone);
  Spin->SetAutoSize(false);
  Spin->SetBounds(10, 10, 120, 20);
  TwwSpinButton* pair = Spin->Button();
  // The pair is 15 wide and ends one pixel inside the edit's right edge, so it runs from 104 to
  // 119. Its 18 pixels of height are split at 9, with the lower button starting one row earlier,
  // at 8.
  EXPECT_EQ(pair->BoundsRect(), Rect(120 - 15 - 1, 1, 119, 19));
  EXPECT_EQ(pair->UpButton()->BoundsRect(), Rect(0, 0, 15, 9));
  EXPECT_EQ(pair->DownButton()->BoundsRect(), Rect(0, 8, 15, 18));
  pair->SetBounds(0, 0, 5, 30);
  EXPECT_EQ(pair->Width(), 15);
}

TEST_F(wwDBSpinEditTest, MovingTheMouseOntoTheButtonsDoesNotLeaveTheEdit) {
  int left = 0;
  // The button pair is a window of its own inside the edit, so the mouse does leave the edit's
  // window here. That must not be reported.
  Spin->OnMouseLeave = [&](TObject*) { ++left; };
  TestInput::MouseMove(Spin, 10, 5);
  TestInput::MouseMove(Spin->Button(), 5, 5);
  EXPECT_EQ(left, 0);
  TestInput::MouseMove(Other, 10, 5);
  EXPECT_EQ(left, 1);
}

TEST_F(wwDBSpinEditTest, TransparentButtonEffectsMakeTheButtonsFlat) {
  Spin->ButtonEffects()->SetTransparent(true);
  EXPECT_TRUE(Spin->Button()->Flat());
  EXPECT_TRUE(Spin->Button()->UpButton()->Flat());
  Spin->ButtonEffects()->SetTransparent(false);
  EXPECT_FALSE(Spin->Button()->Flat());
  Spin->ButtonEffects()->SetFlat(true);
  EXPECT_TRUE(Spin->Button()->DownButton()->Flat());
  // Without this style the edit also paints the area beneath its child windows, which see-through
  // buttons depend on.
  EXPECT_FALSE(Spin->WindowStyle() & WS_CLIPCHILDREN);
}

TEST_F(wwDBSpinEditTest, ADateSpinEditStepsThePartUnderTheCaret) {
  // The format settings are global. They are put back at the end so that later tests see the old
  // ones.
  const TFormatSettings saved = FormatSettings;
  FormatSettings.ShortDateFormat = "m/d/yyyy";
  FormatSettings.DateSeparator = '/';
  Spin->UnboundDataType = wwEdtDate;
  Spin->SetValue(EncodeDate(2003, 1, 31));
  EXPECT_EQ(Spin->Text(), "1/31/2003");
  Spin->SetSelStart(0);  // the month: February has no 31st, so the day falls back to the 28th
  Spin->UpClick(nullptr);
  EXPECT_EQ(Spin->Text(), "2/28/2003");
  EXPECT_EQ(Spin->SelText(), "2");
  // Position 2 lies just behind "2/", at the start of the day, so the step changes 28 to 27 and
  // selects the new day.
  Spin->SetSelStart(2);
  Spin->DownClick(nullptr);
  EXPECT_EQ(Spin->Text(), "2/27/2003");
  EXPECT_EQ(Spin->SelText(), "27");
  FormatSettings = saved;
}

}  // namespace
