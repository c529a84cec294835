// The library's edits laid out right to left: text aligned at the right, and the buttons of
// combos, spin edits and date pickers at the left, where a press reaches them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDBSpinEdit.h"
#include "wwEditFixtures.h"

namespace {

class wwEditRightToLeftTest : public wwEditFormTest {
 protected:
  template <class T>
  T* PlaceMirrored(T* Control, const std::string& Text) {
    Place(Control, 20);
    Control->SetColor(clWhite);
    Control->SetBiDiMode(bdRightToLeft);
    Control->SetText(Text);
    return Control;
  }
  void Show() {
    TestInput::AdvanceTime(5000);
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }
  // The red pixels of the control, moved so that the first column and row holding one are 0.
  static std::vector<TPoint> RedShape(TWinControl* Control) {
    auto grab = TestInput::Grab(Control);
    std::vector<TPoint> ink;
    for (int y = 0; y < grab->Height(); ++y)
      for (int x = 0; x < grab->Width(); ++x)
        if (grab->Canvas()->Pixels(x, y) == clRed) ink.push_back({x, y});
    int left = grab->Width(), top = grab->Height();
    for (const TPoint& p : ink) {
      left = std::min(left, p.X);
      top = std::min(top, p.Y);
    }
    for (TPoint& p : ink) p = {p.X - left, p.Y - top};
    return ink;
  }
  static bool Dark(TColor C) {
    const TColor rgb = ColorToRGB(C);
    return (rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF) < 200;
  }
  // Left and right end of the dark pixels across the middle rows of Control's client area,
  // from column From on, in client coordinates.
  static std::pair<int, int> InkSpan(TWinControl* Control, int From) {
    auto grab = TestInput::Grab(Control);
    const int border = (Control->Width() - Control->ClientWidth()) / 2;
    int first = -1, last = -1;
    for (int x = From; x < Control->ClientWidth(); ++x)
      for (int y = 4; y < Control->ClientHeight() - 4; ++y)
        if (Dark(grab->Canvas()->Pixels(x + border, y + border))) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
};

TEST_F(wwEditRightToLeftTest, ButtonsStandAtTheLeftTextAtTheRight) {
  struct Case {
    const char* Name;
    std::function<std::pair<TWinControl*, TControl*>()> Make;
  };
  const Case cases[] = {
      {"combo box",
       [this]() -> std::pair<TWinControl*, TControl*> {
         auto* c = PlaceMirrored(new TwwDBComboBox(Form), "12");
         return {c, c->ButtonHost()};
       }},
      {"combo with dialog",
       [this]() -> std::pair<TWinControl*, TControl*> {
         auto* c = PlaceMirrored(new TwwDBComboDlg(Form), "12");
         return {c, c->ButtonHost()};
       }},
      {"spin edit",
       [this]() -> std::pair<TWinControl*, TControl*> {
         auto* c = PlaceMirrored(new TwwDBSpinEdit(Form), "12");
         return {c, c->Button()};
       }},
      {"date picker",
       [this]() -> std::pair<TWinControl*, TControl*> {
         auto* c = PlaceMirrored(new TwwDBDateTimePicker(Form), "");
         return {c, c->Button()->Parent()};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The button (or the window holding it), placed in the control's client area.
    auto [control, button] = c.Make();
    Show();
    const int end = button->BoundsRect().Right;
    EXPECT_LE(end, control->ClientWidth() / 3);
    EXPECT_GT(end, 10);
    if (!control->Text().empty()) {
      const auto [left, right] = InkSpan(control, end + 1);
      EXPECT_GT(left, control->ClientWidth() / 2);
      EXPECT_GE(right, control->ClientWidth() - 8);
    }
    delete control;
  }
}

TEST_F(wwEditRightToLeftTest, APressAtTheLeftEdgeReachesTheButton) {
  auto* combo = PlaceMirrored(new TwwDBComboBox(Form), "");
  for (const char* entry : {"Red", "Green", "Blue"}) combo->Items()->Add(entry);
  Show();
  const int mid = combo->ClientHeight() / 2;
  TestInput::MouseClick(combo, combo->ClientWidth() - 10, mid);
  EXPECT_FALSE(combo->IsDroppedDown()) << "the text is at the right";
  TestInput::MouseClick(combo, 5, mid);
  EXPECT_TRUE(combo->IsDroppedDown());
  Key(VK_ESCAPE);
  delete combo;

  auto* spin = PlaceMirrored(new TwwDBSpinEdit(Form), "1");
  Show();
  TestInput::MouseClick(spin, 5, 3);
  EXPECT_EQ(spin->Value(), 2.0);
  delete spin;

  auto* picker = PlaceMirrored(new TwwDBDateTimePicker(Form), "");
  Show();
  TestInput::MouseClick(picker, 5, picker->ClientHeight() / 2);
  EXPECT_TRUE(picker->IsDroppedDown());
  Key(VK_ESCAPE);
}

TEST_F(wwEditRightToLeftTest, TypedTextStandsAtTheRightAndTheModeCanChangeBack) {
  auto* edit = PlaceMirrored(new TwwDBEdit(Form), "");
  ShowAndFocus(edit);
  Type("abc");
  auto [left, right] = InkSpan(edit, 0);
  EXPECT_GT(left, edit->ClientWidth() / 2);
  EXPECT_GE(right, edit->ClientWidth() - 8);
  edit->SetBiDiMode(bdLeftToRight);
  std::tie(left, right) = InkSpan(edit, 0);
  EXPECT_LT(left, 8);
  EXPECT_LT(right, edit->ClientWidth() / 2);
}

// Read right to left, an edit painting its own text shows "abc 123 !" with the "!" at the left:
// the first run of ink columns from the left is the narrow "!", where read left to right it is
// the last one. Through the list style's text and the framed edit's cell text alike.
TEST_F(wwEditRightToLeftTest, TextPaintedByTheEditReadsRightToLeft) {
  const std::function<TwwDBComboBox*()> makers[] = {
      [this] {
        auto* c = Place(new TwwDBComboBox(Form), 20);
        c->SetStyle(csDropDownList);
        return c;
      },
      [this] {
        auto* c = Place(new TwwDBComboBox(Form), 60);
        c->Frame()->SetEnabled(true);
        return c;
      },
  };
  Show();
  for (const auto& make : makers) {
    TwwDBComboBox* combo = make();
    combo->SetColor(clWhite);
    combo->Items()->Add("abc 123 !");
    combo->SetText("abc 123 !");
    for (TBiDiMode mode : {bdLeftToRight, bdRightToLeftReadingOnly}) {
      combo->SetBiDiMode(mode);
      auto grab = TestInput::Grab(combo);
      std::vector<int> runs;  // widths of the runs of columns holding ink, left to right
      bool inRun = false;
      // Inside the border and its frame, left of the button.
      const int border = (combo->Width() - combo->ClientWidth()) / 2;
      for (int x = border + 2; x < combo->ButtonHost()->Left(); ++x) {
        bool ink = false;
        for (int y = border + 2; y < combo->Height() - border - 2; ++y)
          ink |= Dark(grab->Canvas()->Pixels(x, y));
        if (ink && !inRun) runs.push_back(0);
        if (ink) ++runs.back();
        inRun = ink;
      }
      ASSERT_GE(runs.size(), 3u) << combo->Top();
      const bool readRightToLeft = mode == bdRightToLeftReadingOnly;
      EXPECT_EQ(runs.front() <= 2, readRightToLeft) << combo->Top() << " mode " << mode;
      EXPECT_EQ(runs.back() <= 2, !readRightToLeft) << combo->Top() << " mode " << mode;
    }
  }
}

// An unfocused right-aligned edit paints its text itself; in every right-to-left mode
// "Abc !" then reads right to left: the same red ink, wherever it stands, as "! Abc" read
// left to right.
TEST_F(wwEditRightToLeftTest, AnUnfocusedRightAlignedEditReadsRightToLeft) {
  auto* other = Place(new TwwDBEdit(Form), 60);
  auto* edit = Place(new TwwDBEdit(Form), 20);
  edit->SetUnboundAlignment(taRightJustify);
  edit->SetColor(clWhite);
  edit->Font()->SetColor(clRed);
  ShowAndFocus(other);
  auto inkShape = [edit](const std::string& Text, TBiDiMode Mode) {
    edit->SetBiDiMode(Mode);
    edit->SetText(Text);
    return RedShape(edit);
  };
  const std::vector<TPoint> reversed = inkShape("! Abc", bdLeftToRight);
  ASSERT_FALSE(reversed.empty());
  EXPECT_NE(inkShape("Abc !", bdLeftToRight), reversed);
  for (TBiDiMode mode : {bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly})
    EXPECT_EQ(inkShape("Abc !", mode), reversed) << "mode " << mode;
}

// Focused, the edit reads its text as it does unfocused: "Abc !" with the "!" at the left.
TEST_F(wwEditRightToLeftTest, AFocusedEditReadsRightToLeftAsTheUnfocusedOne) {
  auto* other = Place(new TwwDBEdit(Form), 60);
  auto* edit = PlaceMirrored(new TwwDBEdit(Form), "Abc !");
  edit->Font()->SetColor(clRed);
  ShowAndFocus(other);
  const std::vector<TPoint> unfocused = RedShape(edit);
  ASSERT_FALSE(unfocused.empty());
  edit->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([edit] { return edit->Focused(); }));
  edit->SetSelStart(0);
  HideCaret(edit);  // drawn in the text's colour
  EXPECT_EQ(RedShape(edit), unfocused);
}

}  // namespace
