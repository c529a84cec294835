#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/DropDown.h"
#include "framework/Edit.h"
#include "framework/Exceptions.h"
#include "framework/Menus.h"
#include "framework/MonthCal.h"
#include "framework/ScopeExit.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"
#include "inspector/wwCommon.h"
#include "wwDateTimePickerFixture.h"

namespace {

TDateTime Today() { return std::trunc(Now()); }

class DropDownTest : public DateTimePickerTest {
 protected:
  void SetUp() override {
    DateTimePickerTest::SetUp();
    Other = new TCustomEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 200, 100, 24);
    Picker->SetUnboundDataType(wwDTEdtDate);
    Picker->SetDisplayFormat("mm/dd/yyyy");
  }
  void TearDown() override {
    SetDialogAnswerer(Previous);
    DateTimePickerTest::TearDown();
  }
  void Settle() { TestInput::WaitUntilIdle(); }
  // Where the shown calendar has a day, or the first point of a kind of place.
  TPoint CalendarPoint(unsigned Hit, TDateTime Day = 0) {
    TwwPopupCalendar* calendar = Picker->Calendar();
    for (int y = 0; y < calendar->ClientHeight(); y += 2)
      for (int x = 0; x < calendar->ClientWidth(); x += 2) {
        MCHITTESTINFO info;
        info.pt = {x + 1, y + 1};
        calendar->Perform(MCM_HITTEST, 0, reinterpret_cast<intptr_t>(&info));
        TDateTime day = 0;
        TryEncodeDate(info.st.wYear, info.st.wMonth, info.st.wDay, day);
        if (info.uHit == Hit && day == Day) return info.pt;
      }
    ADD_FAILURE() << "not shown";
    return {};
  }

  TCustomEdit* Other = nullptr;
  TDialogAnswerer Previous;
};

TEST_F(DropDownTest, ATimePickerHasNoButtonAndNoCalendar) {
  MakeTimePicker(At(9, 0, 0));
  ShowAndFocus();
  EXPECT_TRUE(Picker->ShowButton());
  EXPECT_FALSE(Picker->Button()->Parent()->Visible());
  Key(VK_F4);
  Key(VK_DOWN, {ssAlt});
  EXPECT_FALSE(Picker->IsDroppedDown());
  EXPECT_EQ(Picker->Calendar(), nullptr);
}

TEST_F(DropDownTest, AnEmptyPickerDropsDownOnTodayAndEscapeEmptiesItAgain) {
  ShowAndFocus();
  ASSERT_EQ(Picker->Text(), "");
  Key(VK_F4);
  ASSERT_TRUE(Picker->IsDroppedDown());
  EXPECT_EQ(Picker->CurrentValue, Today());
  EXPECT_EQ(std::trunc(Picker->Calendar()->Date()), Today());
  Key(VK_ESCAPE);
  EXPECT_FALSE(Picker->IsDroppedDown());
  EXPECT_EQ(Picker->Text(), "");
  EXPECT_EQ(Picker->CurrentValue, 0);
  Key(VK_DOWN, {ssAlt});
  Key(VK_RETURN);
  EXPECT_FALSE(Picker->IsDroppedDown());
  EXPECT_EQ(Picker->Date(), Today());
}

TEST_F(DropDownTest, TheDefaultDayLiesWithinTheLimits) {
  Picker->SetMinDate(Today() + 40);
  ShowAndFocus();
  Key(VK_F4);
  EXPECT_EQ(Picker->Date(), Today() + 40);
}

TEST_F(DropDownTest, ArrowsMoveTheCalendarAndThePickerFollows) {
  Picker->SetDate(EncodeDate(2024, 5, 10));
  ShowAndFocus();
  Key(VK_F4);
  Key(VK_RIGHT);
  EXPECT_EQ(Picker->Calendar()->Date(), EncodeDate(2024, 5, 11));
  EXPECT_EQ(Picker->Text(), "05/11/2024");
  EXPECT_TRUE(Picker->IsDroppedDown());
}

TEST_F(DropDownTest, AClickOnADayClosesWithItAndTheDayNamesDoNot) {
  Picker->SetDate(EncodeDate(2024, 5, 10));
  ShowAndFocus();
  Key(VK_F4);
  const TPoint header = CalendarPoint(MCHT_CALENDARDAY);
  TestInput::MouseClick(Picker->Calendar(), header.X, header.Y);
  EXPECT_TRUE(Picker->IsDroppedDown());
  const TPoint day = CalendarPoint(MCHT_CALENDARDATE, EncodeDate(2024, 5, 22));
  TestInput::MouseClick(Picker->Calendar(), day.X, day.Y);
  EXPECT_FALSE(Picker->IsDroppedDown());
  EXPECT_EQ(Picker->Date(), EncodeDate(2024, 5, 22));
  EXPECT_TRUE(Picker->Focused());
}

// Presses on another window reach the picker only through its mouse hook.
TEST_F(DropDownTest, APressElsewhereClosesKeepingTheDateButNotWhileATitleMenuIsUp) {
  TForm elsewhere(nullptr);
  elsewhere.SetBounds(420, 40, 100, 80);
  elsewhere.Show();
  // A window manager activates each window it puts up, and the picker loses its focus (and
  // closes its calendar) when its form does: the other window is up before the picker's form
  // is shown, and the picker's form is the active one before the calendar drops down.
  ASSERT_TRUE(TestInput::WaitUntilShown(&elsewhere));
  Picker->SetDate(EncodeDate(2024, 5, 10));
  ShowAndFocus();
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Form->Active(); }));
  Key(VK_F4);
  bool downDuringMenu = false;
  Previous = SetDialogAnswerer([&](const TDialogRequest&) {
    TestInput::MouseClick(&elsewhere, 20, 20);
    Settle();
    downDuringMenu = Picker->IsDroppedDown();
    return 0;
  });
  const TPoint year = CalendarPoint(MCHT_TITLEYEAR);
  TestInput::MouseClick(Picker->Calendar(), year.X, year.Y);
  EXPECT_TRUE(downDuringMenu);
  Key(VK_RIGHT);
  TestInput::MouseClick(&elsewhere, 20, 20);
  Settle();
  EXPECT_FALSE(Picker->IsDroppedDown());
  EXPECT_EQ(Picker->Date(), EncodeDate(2024, 5, 11));
}

TEST_F(DropDownTest, ACalendarWithoutRoomBelowOpensAbove) {
  TRect work;
  GetWorkArea(work);
  Form->SetBounds(60, work.Bottom - 120, 320, 100);
  Picker->SetDate(EncodeDate(2024, 5, 10));
  ShowAndFocus();
  Key(VK_F4);
  const int pickerTop = Picker->ClientOrigin().Y;
  EXPECT_LT(Picker->Calendar()->Top() + Picker->Calendar()->Height(), pickerTop + 1);
}

// A calendar dropped as the form is shown, before a window manager has placed the form, and a
// calendar left open while the form moves, stay at the picker's bottom-left.
TEST_F(DropDownTest, TheCalendarFollowsThePickerWhenItsFormIsPlacedOrMoved) {
  Picker->SetDate(EncodeDate(2024, 5, 10));
  const auto underPicker = [this] {
    const TRect picker = ScreenBounds(Picker);
    return Picker->Calendar()->BoundsRect().TopLeft() == TPoint{picker.Left + 1, picker.Bottom - 1};
  };
  Form->Show();
  Picker->SetFocus();
  Picker->DropDown();
  ASSERT_TRUE(Picker->IsDroppedDown());
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  EXPECT_TRUE(TestInput::WaitUntil(underPicker)) << "placed by the window manager";
  Form->SetBounds(Form->Left() + 70, Form->Top() + 50, Form->Width(), Form->Height());
  EXPECT_TRUE(TestInput::WaitUntil(underPicker)) << "moved";
  EXPECT_TRUE(Picker->IsDroppedDown());
}

TEST_F(DropDownTest, LeavingThePickerFreesItsCalendar) {
  Picker->SetDate(EncodeDate(2024, 5, 10));
  ShowAndFocus();
  Key(VK_F4);
  ASSERT_NE(Picker->Calendar(), nullptr);
  Other->SetFocus();
  Settle();
  EXPECT_EQ(Picker->Calendar(), nullptr);
  Picker->SetFocus();
  Key(VK_F4);
  EXPECT_TRUE(Picker->IsDroppedDown());
}

TEST_F(DropDownTest, TheButtonDropsDownAndClosesTheCalendar) {
  Picker->SetDate(EncodeDate(2024, 5, 10));
  Form->Show();
  TestInput::WaitUntilShown(Form);
  TControl* button = Picker->Button();
  TestInput::MouseClick(button, button->Width() / 2, button->Height() / 2);
  EXPECT_TRUE(Picker->Focused());
  EXPECT_TRUE(Picker->IsDroppedDown());
  TestInput::MouseClick(button, button->Width() / 2, button->Height() / 2);
  EXPECT_FALSE(Picker->IsDroppedDown());
}

// --- Painting ------------------------------------------------------------------------------

int InkIn(TBitmap* Pixels, const TRect& R, TColor Ink) {
  int count = 0;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      if (Pixels->Canvas()->Pixels(x, y) == ColorToRGB(Ink)) ++count;
  return count;
}

TEST_F(DropDownTest, AnUnfocusedPickerAndItsCopyShowTheValue) {
  Picker->Font()->SetColor(clRed);
  Picker->SetDate(EncodeDate(2024, 5, 10));
  Form->Show();
  Other->SetFocus();
  TestInput::WaitUntilShown(Form);
  const TRect text = Rect(0, 0, Picker->Width() / 2, Picker->Height());
  EXPECT_GT(InkIn(TestInput::Grab(Picker).get(), text, clRed), 20);
  TBitmap copy;
  copy.SetSize(Picker->Width(), Picker->Height());
  Picker->PaintTo(copy.Canvas(), 0, 0);
  EXPECT_GT(InkIn(&copy, text, clRed), 20);
  Picker->SetDate(0);
  EXPECT_EQ(InkIn(TestInput::Grab(Picker).get(), text, clRed), 0);
}

// The columns of Picker's client area holding red ink outside its button, as (first, last)
// in the client area's coordinates read from the left, or mirrored (read from the right);
// (-1, -1) for none.
std::pair<int, int> RedSpan(TwwDBDateTimePicker* Picker, bool Mirrored) {
  auto shot = TestInput::Grab(Picker);
  const int border = (Picker->Width() - Picker->ClientWidth()) / 2;
  const TRect button = Picker->Button()->Parent()->BoundsRect();
  const int width = Picker->ClientWidth();
  int first = -1, last = -1;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < Picker->ClientHeight(); ++y)
      if (!PtInRect(button, {x, y}) &&
          shot->Canvas()->Pixels(x + border, y + border) == ColorToRGB(clRed)) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  if (first < 0 || !Mirrored) return {first, last};
  return {width - 1 - last, width - 1 - first};
}

// Right to left the button stands at the left and the unfocused picker's date at the right,
// whole: the same ink as left to right, where the date stands at the left.
TEST_F(DropDownTest, AnUnfocusedRightToLeftPickerShowsItsDateWholeBesideTheButton) {
  auto* mirrored = new TwwDBDateTimePicker(Form);
  mirrored->SetParent(Form);
  mirrored->SetBounds(10, 60, 150, Picker->Height());
  mirrored->SetBiDiMode(bdRightToLeft);
  for (TwwDBDateTimePicker* picker : {Picker, mirrored}) {
    picker->SetUnboundDataType(wwDTEdtDate);
    picker->SetDisplayFormat("m/d/yyyy");
    picker->SetDate(EncodeDate(2023, 3, 15));
    picker->Font()->SetColor(clRed);
  }
  Form->Show();
  Other->SetFocus();
  TestInput::WaitUntilShown(Form);
  ASSERT_EQ(mirrored->Text(), "3/15/2023");
  const auto [left, right] = RedSpan(Picker, false);
  const auto [mirroredLeft, mirroredRight] = RedSpan(mirrored, false);
  ASSERT_GE(left, 0);
  EXPECT_EQ(mirroredRight - mirroredLeft, right - left) << "whole";
  EXPECT_GT(mirroredLeft, mirrored->Button()->Parent()->BoundsRect().Right);
  EXPECT_GE(mirroredRight, mirrored->ClientWidth() - 5);
}

// A bound picker places its value as its field aligns: at the left, centred in the text area
// beside the button, or ending at the text area's right; right to left, the same read from
// the right.
TEST_F(DropDownTest, ABoundPickerPlacesItsValueAsItsFieldAligns) {
  auto* data = new TMemoryDataSet(Form);
  data->Store().AddFieldDef("Day", ftDate);
  data->Store().AppendRow({45000.0});  // 3/15/2023
  data->Open();
  auto* source = new TDataSource(Form);
  source->SetDataSet(data);
  Picker->SetDataSource(source);
  Picker->SetDataField("Day");
  Picker->SetDisplayFormat("m/d/yyyy");
  Picker->Font()->SetColor(clRed);
  Form->Show();
  Other->SetFocus();
  TestInput::WaitUntilShown(Form);
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    Picker->SetBiDiMode(mode);
    const bool mirrored = mode == bdRightToLeft;
    // The button's left edge, read from the right when mirrored.
    const TRect host = Picker->Button()->Parent()->BoundsRect();
    const int buttonStart = mirrored ? Picker->ClientWidth() - host.Right : host.Left;
    for (TAlignment alignment : {taLeftJustify, taCenter, taRightJustify}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " alignment " << alignment);
      data->FieldByName("Day")->SetAlignment(alignment);
      Picker->SetDataField("");  // bound anew, the picker takes the field's alignment
      Picker->SetDataField("Day");
      Application->ProcessMessages();
      const auto [left, right] = RedSpan(Picker, mirrored);
      ASSERT_GE(left, 0);
      ASSERT_LT(right, buttonStart);
      switch (alignment) {
        case taLeftJustify: EXPECT_LE(left, 4); break;
        case taCenter: EXPECT_NEAR((left + right) / 2, buttonStart / 2, 3); break;
        case taRightJustify: EXPECT_GE(right, buttonStart - 6); break;
      }
    }
  }
}

// A date field holding texts another program stored: a blank reads as null and one the field
// cannot read shows as it stands; the picker shows each with no error and the dated record
// between them as before.
TEST_F(DropDownTest, ABoundPickerShowsATextItsFieldCannotReadAsItStands) {
  auto* data = new TMemoryDataSet(Form);
  data->Store().AddFieldDef("Day", ftDate);
  data->Store().AppendRow({"n/a"});
  data->Store().AppendRow({45000.0});  // 3/15/2023
  data->Store().AppendRow({"2024-1-5"});
  data->Open();
  auto* source = new TDataSource(Form);
  source->SetDataSet(data);
  std::vector<std::string> errors;
  Application->OnException = [&](TObject*, Exception* E) { errors.push_back(E->Message); };
  TScopeExit restore([] { Application->OnException = nullptr; });
  Picker->SetDisplayFormat("m/d/yyyy");
  Picker->SetDataSource(source);
  Picker->SetDataField("Day");
  Form->Show();
  Other->SetFocus();
  TestInput::WaitUntilShown(Form);
  for (const char* shown : {"n/a", "3/15/2023", "2024-1-5"}) {
    SCOPED_TRACE(shown);
    Picker->Repaint();
    EXPECT_EQ(Picker->Text(), shown);
    data->Next();
  }
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
