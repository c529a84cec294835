// The month and year menus of a month calendar's titles.

#include <algorithm>
#include <array>
#include <tuple>

#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/FontEngine.h"
#include "framework/Form.h"
#include "framework/MonthCal.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwIntl.h"
#include "inspector/wwMonthCalendar.h"

namespace {

using TTriple = std::tuple<int, int, int>;  // year, month, day: compared year first

// Drops the time of day, so two results compare by calendar date alone.
TTriple TripleOf(TDateTime Value) {
  int year = 0, month = 0, day = 0;
  DecodeDate(Value, year, month, day);
  return {year, month, day};
}

// Compares the whole caption exactly and counts from 1: the third name gives 3, an unknown caption
// 0.
int MonthOfCaption(const std::string& Caption) {
  const auto& names = FormatSettings.LongMonthNames;
  auto it = std::find(names.begin(), names.end(), Caption);
  return it == names.end() ? 0 : static_cast<int>(it - names.begin()) + 1;
}

const TwwMonthCalendarIntl& Texts() { return *GlobalIntl()->MonthCalendar(); }

}  // namespace

// PoppedUp is true while the base call runs. The exception path clears it too, otherwise
// IsTitleMenuShowing would go on reporting an open menu.
void TCalendarPopupMenu::Popup(int X, int Y) {
  PoppedUp = true;
  try {
    TPopupMenu::Popup(X, Y);
  } catch (...) {
    PoppedUp = false;
    throw;
  }
  PoppedUp = false;
}

// YearMenu is null until a year is first pressed, hence its test. MonthMenu is used untested, so
// MakeMonthMenu must have run before this is called.
bool TwwMonthCalendar::IsTitleMenuShowing() const {
  return (YearMenu && YearMenu->PoppedUp) || MonthMenu->PoppedUp;
}

// Items are added in month order because TitleMonthPressed finds month m at index m - 1. Hotkeys
// stay manual so that the captions remain plain month names, which MonthMenuClick looks up.
void TwwMonthCalendar::MakeMonthMenu() {
  MonthMenu = new TCalendarPopupMenu(this);
  MonthMenu->SetAutoHotkeys(maManual);
  MonthMenu->SetAlignment(paRight);
  for (const std::string& name : FormatSettings.LongMonthNames) {
    auto* item = new TMenuItem(MonthMenu);
    item->SetCaption(name);
    item->OnClick = [this](TObject* Sender) { MonthMenuClick(Sender); };
    MonthMenu->Items()->Add(item);
  }
}

// A month or year entry would leave the limits: its date is the value's day in that month,
// cut to the month's length.
bool TwwMonthCalendar::CandidateOutside(int Year, int Month) const {
  int valueYear = 0, valueMonth = 0, valueDay = 0;
  DecodeDate(FDateTime, valueYear, valueMonth, valueDay);
  // With a value on the 31st, April is tested as April 30. A result of 0 means there is no such
  // date, which counts as outside.
  const TDateTime candidate = ClampedDate(Year, Month, valueDay);
  if (candidate == 0) return true;
  // A maximum of 0 sets no upper limit. The limits are cut to whole days, so a minimum at 10:00
  // still admits its own day.
  return (FMaxDate != 0 && candidate > DayPart(FMaxDate)) || candidate < DayPart(FMinDate);
}

// The corner of a title's month or year text below which its menu opens: the text's last
// row is found by stepping down from the press, then its leftmost (or rightmost) column.
TPoint TwwMonthCalendar::TitleMenuPoint(TPoint Pt, unsigned Hit, bool Rightmost) {
  // Asks the calendar control itself which part lies at a client point, so the walk follows the
  // text as it is really laid out.
  auto hitAt = [this](int X, int Y) {
    MCHITTESTINFO info;
    info.pt = {X, Y};
    return static_cast<unsigned>(SendCalendar(MCM_HITTEST, 0, PointerParam(&info)));
  };
  TPoint p = Pt;
  while (hitAt(p.X, p.Y + 1) == Hit) ++p.Y;
  // If the text's last row is 14, p.Y stops at 14, below is 15 and the menu opens at 16. The
  // sideways walk needs p.Y left on row 14, still inside the text.
  const int below = p.Y + 1;
  const int dx = Rightmost ? 1 : -1;
  while (hitAt(p.X + dx, p.Y) == Hit) p.X += dx;
  return {p.X, below + 1};
}

void TwwMonthCalendar::TitleYearPressed(int Year, int Month, TPoint Pt) {
  AfterMonthMenu = false;
  // AfterYearMenu stays set once a popup has returned, so the next press on the same title month
  // only clears it, and the press after that opens the menu again. This lets a press on the title
  // close its own menu.
  if ((YearMenuShowing || AfterYearMenu) && Month == PrevMenuMonth) {
    AfterYearMenu = false;
    return;
  }
  PrevMenuMonth = Month;
  TPoint point = TitleMenuPoint(Pt, MCHT_TITLEYEAR, false);
  // The menu object is made once and kept, while its entries are rebuilt on each press to follow
  // the current options, limits and value.
  if (!YearMenu) {
    YearMenu = new TCalendarPopupMenu(this);
    YearMenu->SetAutoHotkeys(maManual);
    YearMenu->SetAlignment(paLeft);
  }
  YearMenu->Items()->Clear();
  const TwwPopupYearOptions& options = *PopupYearOptions();
  const bool editItem = options.ShowEditYear();
  auto addItem = [this](const std::string& Caption) {
    auto* item = new TMenuItem(YearMenu);
    item->SetCaption(Caption);
    YearMenu->Items()->Add(item);
    return item;
  };
  if (editItem) {
    // YearMenuClick recognises this entry by comparing its caption with the same text, so both
    // must use PopupYearLabel.
    addItem(Texts().PopupYearLabel)->OnClick = [this](TObject* Sender) { YearMenuClick(Sender); };
    addItem("-");
  }
  int valueYear = 0, valueMonth = 0, valueDay = 0;
  // Only the value's month is needed: choosing a year keeps that month, so each year is tested
  // with it and not with the month of the pressed title.
  DecodeDate(FDateTime, valueYear, valueMonth, valueDay);
  const int start = options.StartYear(), perColumn = options.YearsPerColumn();
  for (int year = start; year < start + perColumn * options.NumberColumns(); ++year) {
    TMenuItem* item = addItem(std::to_string(year));
    item->OnClick = [this](TObject* Sender) { YearMenuClick(Sender); };
    item->SetChecked(year == Year);
    item->SetEnabled(!CandidateOutside(year, valueMonth));
    // With start 2000, 10 years per column and 3 columns, 2010 and 2020 begin new columns. An edit
    // entry gets a column of its own, so 2000 then breaks as well, unless columns hold a single
    // year.
    const bool newColumn = ((year - start) % perColumn == 0 && year != start) ||
                           (year == start && editItem && perColumn != 1);
    if (newColumn) item->SetBreak(mbBarBreak);
  }
  if (editItem && perColumn != 1) {
    const TCustomForm* form = GetParentForm(this);
    const TFont& font = form ? *form->Font() : *Font();
    // Moves the menu left by about the width of the edit entry's column, so that the years open
    // under the title. The margin scales with the screen: 45 pixels at 96 per inch, 67 at 144.
    // Multiplying before dividing keeps the integer result from collapsing.
    point.X -= TextAdvance(font, Texts().PopupYearLabel) + Screen->PixelsPerInch() * 45 / 96;
  }
  point = ClientToScreen(point);
  // Stored before the menu opens because YearMenuClick and AskForYear measure the choice against
  // the title's year.
  TitleYear = static_cast<uint16_t>(Year);
  TitleMonth = static_cast<uint16_t>(Month);
  AfterYearMenu = false;
  YearMenu->Popup(point.X, point.Y);
  AfterYearMenu = true;
}

void TwwMonthCalendar::TitleMonthPressed(int Year, int Month, TPoint Pt) {
  AfterYearMenu = false;
  // The same toggle as in TitleYearPressed. PrevMenuMonth is shared by both menus, but each press
  // clears the other menu's After flag first, so one menu's closing does not swallow a press meant
  // for the other.
  if ((MonthMenuShowing || AfterMonthMenu) && Month == PrevMenuMonth) {
    AfterMonthMenu = AfterYearMenu = false;
    return;
  }
  PrevMenuMonth = Month;
  TPoint point = TitleMenuPoint(Pt, MCHT_TITLEMONTH, true);
  for (int month = 1; month <= 12; ++month) {
    TMenuItem* item = MonthMenu->Items()->Items(month - 1);
    item->SetChecked(month == Month);
    // Each month is tested in the pressed title's year, which may differ from the value's year.
    item->SetEnabled(!CandidateOutside(Year, month));
  }
  point = ClientToScreen(point);
  TitleYear = static_cast<uint16_t>(Year);
  TitleMonth = static_cast<uint16_t>(Month);
  AfterMonthMenu = false;
  MonthMenu->Popup(point.X, point.Y);
  AfterMonthMenu = true;
}

// The chosen month first scrolls into the place of the title it was chosen from; the value
// keeps its time of day on the way, as every date change does.
void TwwMonthCalendar::MonthMenuClick(TObject* Sender) {
  AfterMonthMenu = AfterYearMenu = false;
  int valueYear = 0, valueMonth = 0, valueDay = 0;
  DecodeDate(FDateTime, valueYear, valueMonth, valueDay);
  std::array<SYSTEMTIME, 2> visible{};
  SendCalendar(MCM_GETMONTHRANGE, GMR_VISIBLE, PointerParam(visible.data()));
  const int chosen = MonthOfCaption(static_cast<TMenuItem*>(Sender)->Caption());
  // A caption that names no month (the locale changed meanwhile) chooses nothing.
  if (chosen == 0 || chosen == TitleMonth) return;
  int month = 0, year = 0;
  if (chosen > TitleMonth) {
    // Selecting a month past the last visible one scrolls by the distance wanted. With March and
    // April showing, choosing May on March's title selects 4 + 2 = June, so the view becomes May
    // and June and May stands where March was.
    month = visible[1].wMonth + (chosen - TitleMonth);
    year = visible[1].wYear;
    if (month > 12) {
      month -= 12;
      ++year;
    }
  } else {
    month = visible[0].wMonth - (TitleMonth - chosen);
    year = TitleYear;
    if (month < 1) {
      month += 12;
      --year;
    }
  }
  if (TDateTime first = ClampedDate(year, month, 1); first != 0)
    SetCurrentSelection(first + TimePart(FDateTime));
  // The real target is set after the scrolling selection, when its month is already in view.
  SetDate(ClampedDate(TitleYear, chosen, valueDay));
  Change();
}

void TwwMonthCalendar::YearMenuClick(TObject* Sender) {
  AfterMonthMenu = AfterYearMenu = false;
  std::array<SYSTEMTIME, 2> visible{};
  SendCalendar(MCM_GETMONTHRANGE, GMR_VISIBLE, PointerParam(visible.data()));
  int valueYear = 0, month = 0, day = 0;
  DecodeDate(FDateTime, valueYear, month, day);
  const TTriple maxTriple = TripleOf(FMaxDate), minTriple = TripleOf(FMinDate);
  // Zero stands for no limit on that side. With a minimum of 2010-06-15 and a value on March 3,
  // March 3 of 2010 is too early, so the comparison adds 1 and the first allowed year is 2011. The
  // maximum is lowered by 1 in the same way.
  int firstAllowed = 0, lastAllowed = 0;
  if (DayPart(FMinDate) != 0)
    firstAllowed =
        std::get<0>(minTriple) + (TTriple{std::get<0>(minTriple), month, day} < minTriple);
  if (DayPart(FMaxDate) != 0)
    lastAllowed =
        std::get<0>(maxTriple) - (maxTriple < TTriple{std::get<0>(maxTriple), month, day});
  const std::string& caption = static_cast<TMenuItem*>(Sender)->Caption();
  const int year = caption == Texts().PopupYearLabel
                       ? AskForYear(firstAllowed, lastAllowed, month, day)
                       : StrToIntDef(caption, TitleYear);
  // A caption that is not a number falls back to TitleYear and so ends here.
  if (year == TitleYear || year < 1 || year > 9999) return;
  // Going later, the last visible month is selected in the new year, going earlier the first, so
  // that the titles keep their places. With March and April 2024 showing, 2026 selects April 2026
  // and 2020 selects March 2020.
  const int scrollMonth = year > TitleYear ? visible[1].wMonth : visible[0].wMonth;
  SetCurrentSelection(EncodeDate(year, scrollMonth, 1) + TimePart(FDateTime));
  // February 29 becomes February 28 in a year without a leap day.
  SetDate(ClampedDate(year, month, day));
  Change();
}

// Asks for a year until one is allowed. A box left with a refused default (cancelled when
// no year is allowed) gives up: the title's year is answered and nothing moves.
int TwwMonthCalendar::AskForYear(int First, int Last, int Month, int Day) {
  const TTriple maxTriple = TripleOf(FMaxDate), minTriple = TripleOf(FMinDate);
  auto tooLate = [&](int Year) { return FMaxDate != 0 && maxTriple < TTriple{Year, Month, Day}; };
  auto tooEarly = [&](int Year) { return TTriple{Year, Month, Day} < minTriple; };
  // The box proposes the title's year, or the nearest allowed year if a limit rules that out: with
  // title 2025 and Last 2020 it proposes 2020.
  int fallback = TitleYear;
  if (tooLate(TitleYear))
    fallback = Last;
  else if (tooEarly(TitleYear))
    fallback = First;
  const std::string& prompt = Texts().EnterYearPrompt;
  for (bool firstShowing = true;; firstShowing = false) {
    std::string caption = prompt, question = "Enter New Year:";
    if (First != 0 && Last != 0) {
      caption += " (" + std::to_string(First) + "-" + std::to_string(Last) + ")";
      if (firstShowing) question.clear();
    } else if (First != 0) {
      caption += " (>=" + std::to_string(First) + ")";
    } else if (Last != 0) {
      caption += " (<=" + std::to_string(Last) + ")";
    } else {
      question = " ";
    }
    const std::string shown = std::to_string(fallback);
    const std::string answer = InputBox(caption, question, shown);
    int year = 0;
    const bool number = TryStrToInt(answer, year) && year != -1 && year >= 1 && year <= 9999;
    if (number && !tooLate(year) && !tooEarly(year)) return year;
    // InputBox returns its default when cancelled. Without this exit, a refused default would
    // bring the box back on every cancel.
    if (answer == shown) return TitleYear;
    // After a refused year the next box proposes the limit that was crossed; an answer that is no
    // usable number leaves the proposal as it was.
    if (number && tooLate(year))
      fallback = Last;
    else if (number && tooEarly(year))
      fallback = First;
  }
}
