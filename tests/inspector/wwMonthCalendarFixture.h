#pragma once
// A month calendar shown on a form, with the places of its days and title parts found by
// its own hit test, and an answerer for the menus and boxes it asks with.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/MonthCal.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwMonthCalendar.h"

class MonthCalendarTest : public testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(40, 40, 320, 300);
    Calendar = new TwwMonthCalendar(Form);
    Calendar->SetParent(Form);
    Calendar->SetBounds(10, 10, 155, 10);
    Calendar->OnChange = [this](TObject*) { ++Changes; };
    Form->Show();
    TestInput::WaitUntilShown(Form);
    Calendar->SetTime(0);  // made with the current time; tests start at midnight
  }
  void TearDown() override {
    SetDialogAnswerer(PreviousAnswerer);
    delete Form;
  }

  // Answers the menus and boxes the calendar shows from now on.
  void Answer(std::function<int(const TDialogRequest&)> Answerer) {
    TDialogAnswerer previous = SetDialogAnswerer(std::move(Answerer));
    if (!AnswererSet) PreviousAnswerer = previous;
    AnswererSet = true;
  }

  // The day and the time of day of the value.
  void SetValue(TDateTime Value) {
    Calendar->SetDate(Value);
    Calendar->SetTime(Value);
  }

  MCHITTESTINFO HitAt(TPoint P) {
    MCHITTESTINFO info;
    info.pt = P;
    Calendar->Perform(MCM_HITTEST, 0, reinterpret_cast<intptr_t>(&info));
    return info;
  }

  // Scans the calendar as it shows now for the middle of each day and the first point of
  // each kind of place.
  void Scan() {
    Days.clear();
    Places.clear();
    std::map<double, std::pair<TPoint, TPoint>> extents;
    for (int y = 0; y < Calendar->ClientHeight(); y += 2)
      for (int x = 0; x < Calendar->ClientWidth(); x += 2) {
        MCHITTESTINFO info = HitAt({x, y});
        Places.emplace(info.uHit, TPoint{x, y});
        TDateTime day = 0;
        if ((info.uHit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE &&
            TryEncodeDate(info.st.wYear, info.st.wMonth, info.st.wDay, day)) {
          auto [it, added] = extents.emplace(day, std::pair{TPoint{x, y}, TPoint{x, y}});
          it->second.second = {x, y};
        }
      }
    for (auto& [day, extent] : extents)
      Days[day] = {(extent.first.X + extent.second.X) / 2, (extent.first.Y + extent.second.Y) / 2};
  }
  TPoint DayPoint(TDateTime Day) {
    Scan();
    EXPECT_TRUE(Days.count(Day)) << "day not shown: " << DateToStr(Day);
    return Days[Day];
  }
  TPoint PlacePoint(unsigned Hit) {
    Scan();
    EXPECT_TRUE(Places.count(Hit)) << "no place of kind " << std::hex << Hit;
    return Places[Hit];
  }
  void Click(TPoint P) {
    TestInput::MouseClick(Calendar, P.X, P.Y);
    TestInput::WaitUntilIdle();
  }
  void Key(uint16_t Key, TShiftState Shift = {}) {
    if (!Calendar->Focused()) Calendar->SetFocus();
    TestInput::KeyPress(Calendar, Key, Shift);
  }

  TForm* Form = nullptr;
  TwwMonthCalendar* Calendar = nullptr;
  int Changes = 0;
  std::map<double, TPoint> Days;
  std::map<unsigned, TPoint> Places;
  TDialogAnswerer PreviousAnswerer;
  bool AnswererSet = false;
};
