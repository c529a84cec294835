// What the lookup combo shows while it is not typed in (grey when disabled, highlighted as a
// focused list, right-aligned, on the frame's unfocused colour, a long text whole), and how
// the mouse moves over it and drags from its button into the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dataaccess/wwDBLookupCombo.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "framework/db/MemoryDataSet.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDBCustomEdit.h"

namespace {

// The pixels of Rect in Shot that have Color.
int CountColor(TBitmap* Shot, const TRect& Rect, TColor Color) {
  const TColor rgb = ColorToRGB(Color);
  int count = 0;
  for (int y = Rect.Top; y < Rect.Bottom; ++y)
    for (int x = Rect.Left; x < Rect.Right; ++x)
      if (Shot->Canvas()->Pixels(x, y) == rgb) ++count;
  return count;
}

// The leftmost column of Rect in Shot with a pixel other than Background; -1 for none.
int LeftmostInk(TBitmap* Shot, const TRect& Rect, TColor Background) {
  const TColor rgb = ColorToRGB(Background);
  for (int x = Rect.Left; x < Rect.Right; ++x)
    for (int y = Rect.Top; y < Rect.Bottom; ++y)
      if (Shot->Canvas()->Pixels(x, y) != rgb) return x;
  return -1;
}

// Lookup combos on one shown form, each over a table of fruit whose names it shows, bound
// to an order of the first fruit; an edit takes the focus away.
class wwDBLookupComboPaintTest : public testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    FOldAnswerer = SetDialogAnswerer([](const TDialogRequest&) { return IDOK; });
    Form->SetBounds(60, 40, 480, 270);
    Orders->Store().AddFieldDef("FruitID", ftInteger);
    Orders->Store().AppendRow({1});
    Orders->Open();
    OrderSource->SetDataSet(Orders);
    Other->SetParent(Form);
    Other->SetBounds(10, 226, 100, 24);
  }
  void TearDown() override {
    delete Form;
    SetDialogAnswerer(FOldAnswerer);
  }

  // A combo at row Index of the form over a fruit table whose first name is FirstName and
  // whose names align as Alignment.
  TwwDBLookupCombo* AddCombo(int Index, const std::string& FirstName,
                             TAlignment Alignment = taLeftJustify) {
    auto* table = new TMemoryDataSet(Form);
    table->Store().AddFieldDef("ID", ftInteger);
    table->Store().AddFieldDef("Name", ftString, 400);
    table->Store().AppendRow({1, FirstName});
    table->Store().AppendRow({2, "Banana"});
    auto* id = new TIntegerField(table);
    id->SetFieldName("ID");
    id->SetDataSet(table);
    auto* name = new TStringField(table);
    name->SetFieldName("Name");
    name->SetSize(400);
    name->SetAlignment(Alignment);
    name->SetDataSet(table);
    table->Open();
    auto* combo = new TwwDBLookupCombo(Form);
    combo->SetParent(Form);
    combo->SetBounds(10, 10 + Index * 36, 200, combo->Height());
    combo->Selected()->Add("Name\t12\tName");
    combo->SetLookupTable(table);
    combo->SetLookupField("ID");
    combo->SetDataSource(OrderSource);
    combo->SetDataField("FruitID");
    return combo;
  }
  // The text area of a combo: its client area left of the button.
  static TRect TextArea(TwwDBLookupCombo* Combo) {
    const int border = (Combo->Width() - Combo->ClientWidth()) / 2;
    return Rect(border + 1, border + 1, border + Combo->ButtonHost()->Left() - 1,
                border + Combo->ClientHeight() - 1);
  }
  void Focus(TWinControl* Control) {
    Control->SetFocus();
    TestInput::WaitUntil([Control] { return Control->Focused(); });
  }
  // Appends the form's picture, with a caption by each combo row, to the sheet saved with
  // VADOZE_SHOTS.
  void AddToSheet(const std::vector<std::string>& Captions) {
    auto shot = TestInput::Grab(Form);
    const int top = Sheet.Height();
    TBitmap previous;
    previous.Assign(&Sheet);
    Sheet.SetSize(std::max(Sheet.Width(), shot->Width()), top + shot->Height());
    Sheet.Canvas()->Draw(0, 0, &previous);
    Sheet.Canvas()->Draw(0, top, shot.get());
    Sheet.Canvas()->Brush()->SetStyle(bsClear);
    for (size_t i = 0; i < Captions.size(); ++i)
      Sheet.Canvas()->TextOut(220, top + 14 + static_cast<int>(i) * 36, Captions[i]);
  }

  TForm* Form = new TForm(nullptr);
  TMemoryDataSet* Orders = new TMemoryDataSet(Form);
  TDataSource* OrderSource = new TDataSource(Form);
  TwwDBEdit* Other = new TwwDBEdit(Form);
  TBitmap Sheet;

 private:
  TDialogAnswerer FOldAnswerer;
};

TEST_F(wwDBLookupComboPaintTest, TheUnfocusedAndListStylesPaintTheirStates) {
  TwwDBLookupCombo* disabled = AddCombo(0, "Apple");
  disabled->SetStyle(csDropDownList);
  disabled->SetEnabled(false);
  TwwDBLookupCombo* greyDisabled = AddCombo(1, "Apple");
  greyDisabled->SetStyle(csDropDownList);
  greyDisabled->SetColor(clGrayText);
  greyDisabled->SetEnabled(false);
  TwwDBLookupCombo* list = AddCombo(2, "Apple");
  list->SetStyle(csDropDownList);
  TwwDBLookupCombo* right = AddCombo(3, "Apple", taRightJustify);
  TwwDBLookupCombo* framed = AddCombo(4, "Apple");
  framed->Frame()->SetEnabled(true);
  framed->Frame()->NonFocusColor = clYellow;
  // Past the 255th character only the right-aligned end of this text shows.
  TwwDBLookupCombo* longText =
      AddCombo(5, std::string(255, ' ') + std::string(45, 'W'), taRightJustify);
  longText->SetWidth(120);
  Form->Show();
  Focus(list);
  AddToSheet({"disabled: clGrayText text", "disabled, Color clGrayText: font colour",
              "focused list style: highlight, focus rect", "right-aligned display field",
              "frame with NonFocusColor clYellow", "300 characters (255 spaces, 45 W)"});

  struct TCase {
    const char* What;
    TwwDBLookupCombo* Combo;
    TColor Color;
    bool Present;
  };
  const TCase cases[] = {
      {"disabled text is grey", disabled, clGrayText, true},
      {"on a grey colour the text keeps its own", greyDisabled, clWindowText, true},
      {"the focused list is highlighted", list, clHighlight, true},
      {"with highlighted text", list, clHighlightText, true},
      {"the unfocused frame's colour fills the client area", framed, clYellow, true},
      {"an unfocused combo is not highlighted", right, clHighlight, false},
  };
  for (const TCase& c : cases) {
    auto shot = TestInput::Grab(c.Combo);
    EXPECT_EQ(CountColor(shot.get(), TextArea(c.Combo), c.Color) > 0, c.Present) << c.What;
  }
  auto framedShot = TestInput::Grab(framed);
  EXPECT_EQ(framedShot->Canvas()->Pixels(framed->ClientWidth() / 2, 0), ColorToRGB(clYellow))
      << "up to the client area's edge";

  // The focus rectangle breaks the highlight's frame line.
  auto listShot = TestInput::Grab(list);
  const TRect area = TextArea(list);
  const TRect topLine = Rect(area.Left, area.Top, area.Right, area.Top + 1);
  EXPECT_LT(CountColor(listShot.get(), topLine, clHighlight), area.Width());
  EXPECT_GT(CountColor(listShot.get(), topLine, clHighlight), 0);

  auto longShot = TestInput::Grab(longText);
  EXPECT_GT(CountColor(longShot.get(), TextArea(longText), clWindowText), 0)
      << "the W's after the 255th character are drawn";

  // Right-aligned while unfocused, an edit's left-aligned text while typed in.
  auto rightShot = TestInput::Grab(right);
  const TRect rightArea = TextArea(right);
  const int unfocusedLeft = LeftmostInk(rightShot.get(), rightArea, clWindow);
  EXPECT_GT(unfocusedLeft, rightArea.Left + rightArea.Width() / 2);
  Focus(right);
  AddToSheet(
      {"", "", "csDropDownList after focus left it", "focused: typed in as an edit", "", ""});
  rightShot = TestInput::Grab(right);
  const int focusedLeft = LeftmostInk(rightShot.get(), rightArea, clWindow);
  EXPECT_GE(focusedLeft, 0);
  EXPECT_LT(focusedLeft, rightArea.Left + rightArea.Width() / 4);

  if (const char* folder = std::getenv("VADOZE_SHOTS"))
    Sheet.SaveToFile(std::string(folder) + "/lookup-combo-paint-states.bmp");
}

// The dark pixels of Combo's client area outside its button, counted from the corner of
// their bounding box: the text the user can read.
std::vector<TPoint> TextInkBesideTheButton(TwwDBLookupCombo* Combo) {
  auto shot = TestInput::Grab(Combo);
  const int border = (Combo->Width() - Combo->ClientWidth()) / 2;
  const TRect button = Combo->ButtonHost()->BoundsRect();
  std::vector<TPoint> ink;
  for (int y = 1; y < Combo->ClientHeight() - 1; ++y)
    for (int x = 1; x < Combo->ClientWidth() - 1; ++x)
      if (!PtInRect(button, {x, y}) &&
          ColorToRGB(shot->Canvas()->Pixels(x + border, y + border)) == ColorToRGB(clWindowText))
        ink.push_back({x, y});
  int left = Combo->ClientWidth(), top = Combo->ClientHeight();
  for (const TPoint& p : ink) {
    left = std::min(left, p.X);
    top = std::min(top, p.Y);
  }
  for (TPoint& p : ink) p = {p.X - left, p.Y - top};
  return ink;
}

// Right to left the button stands at the left, as every combo of the library has it, and
// the text, at the right, reads whole beside it: unfocused and typed in alike.
TEST_F(wwDBLookupComboPaintTest, RightToLeftTheTextReadsWholeBesideTheButtonAtTheLeft) {
  TwwDBLookupCombo* plain = AddCombo(0, "Berlin");
  TwwDBLookupCombo* mirrored = AddCombo(1, "Berlin");
  mirrored->SetBiDiMode(bdRightToLeft);
  auto* combo = new TwwDBComboBox(Form);
  combo->SetParent(Form);
  combo->SetBounds(10, 82, 200, mirrored->Height());
  combo->SetBiDiMode(bdRightToLeft);
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  Focus(Other);
  EXPECT_EQ(mirrored->ButtonHost()->BoundsRect(), combo->ButtonHost()->BoundsRect());
  EXPECT_LT(mirrored->ButtonHost()->Left(), mirrored->ClientWidth() / 4);
  const std::vector<TPoint> whole = TextInkBesideTheButton(plain);
  ASSERT_FALSE(whole.empty());
  EXPECT_EQ(TextInkBesideTheButton(mirrored), whole) << "unfocused";
  // Typed in, with the caret at the end, the text still stands whole right of the button.
  Focus(mirrored);
  mirrored->SetSelStart(static_cast<int>(mirrored->Text().size()));
  const std::vector<TPoint> typed = TextInkBesideTheButton(mirrored);
  int wholeWidth = 0, typedWidth = 0;
  for (const TPoint& p : whole) wholeWidth = std::max(wholeWidth, p.X);
  for (const TPoint& p : typed) typedWidth = std::max(typedWidth, p.X);
  EXPECT_GE(typedWidth, wholeWidth) << "focused";
  // A press at the left end drops the list.
  TestInput::MouseClick(mirrored, 4, mirrored->ClientHeight() / 2);
  EXPECT_TRUE(mirrored->IsDroppedDown());
  TestInput::KeyPress(Form, VK_ESCAPE);
}

// A transparent frame makes the window again when the focus goes; an unbound combo keeps
// its value's text through that.
TEST_F(wwDBLookupComboPaintTest, AnUnboundTransparentComboKeepsItsTextWhenLeft) {
  TwwDBLookupCombo* combo = AddCombo(0, "Apple");
  combo->SetDataSource(nullptr);
  combo->Frame()->SetEnabled(true);
  combo->Frame()->SetTransparent(true);
  combo->SetLookupValue("2");
  Form->Show();
  Focus(combo);
  Focus(Other);
  EXPECT_EQ(combo->Text(), "Banana");
  EXPECT_EQ(combo->LookupValue(), "2");
  auto shot = TestInput::Grab(combo);
  EXPECT_GT(CountColor(shot.get(), TextArea(combo), clWindowText), 0) << "and shows it";
}

// Onto the button is still over the combo; off it the mouse leaves once.
TEST_F(wwDBLookupComboPaintTest, MovingOntoTheButtonDoesNotLeaveTheCombo) {
  TwwDBLookupCombo* combo = AddCombo(0, "Apple");
  std::vector<std::string> events;
  combo->OnMouseEnter = [&](TObject*) { events.push_back("enter"); };
  combo->OnMouseLeave = [&](TObject*) { events.push_back("leave"); };
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  TestInput::MouseMove(combo, 10, 8);
  TestInput::MouseMove(combo->Button(), 4, 4);  // delivered at once
  EXPECT_EQ(events, std::vector<std::string>{"enter"});
  TestInput::MouseMove(Form, 380, 250);
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave"}));
}

// A press on the button drops the list; dragged into it and released there, it picks the
// row under the pointer.
TEST_F(wwDBLookupComboPaintTest, ADragFromTheButtonIntoTheListPicksTheRowReleasedOn) {
  TwwDBLookupCombo* combo = AddCombo(0, "Apple");
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  TwwComboButton* button = combo->Button();
  TestInput::MousePress(button, mbLeft, 4, 4);
  ASSERT_TRUE(combo->IsDroppedDown());
  TwwPopupGrid* grid = combo->Grid();
  const int y = grid->DefaultRowHeight() + grid->DefaultRowHeight() / 2;
  TestInput::MouseMove(grid, 10, y, {ssLeft});
  TestInput::MouseRelease(grid, mbLeft, 10, y);
  TestInput::WaitUntil([combo] { return !combo->IsDroppedDown(); });
  EXPECT_FALSE(combo->IsDroppedDown());
  EXPECT_EQ(combo->Text(), "Banana");
  EXPECT_EQ(Orders->FieldByName("FruitID")->AsInteger(), 2);
}

}  // namespace
