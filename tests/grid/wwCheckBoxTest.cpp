/*
 * Checks a data-aware check box: how field values become states and go back into the record, where
 * glyph and caption are painted, how the box looks as a copy in grid and inspector cells, and how
 * it answers mouse, keys and focus. The fixture builds a form, an in-memory table and the
 * controls, but leaves the table closed and the box unbound. Bind opens the table, so it comes
 * before a test picks a record, and Show comes before Focus. Painting is judged by pixels, read
 * from a bitmap the box painted into, from the grid's surface or from a grab of a shown control.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Edit.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwCheckBox.h"
#include "grid/wwDBGrid.h"
#include "grid/wwWinButtonIndents.h"
#include "inspector/wwEditFrame.h"
#include "inspector/wwGridPaintOptions.h"

// Both functions pass the inspector as a plain TWinControl, so the tests need no declaration of
// its class.
TWinControl* MakeOneRowInspector(TWinControl* Parent);
void SetFirstRowControl(TWinControl* Inspector, TWinControl* Control);

namespace {

// A check box on a form beside an edit, over a table of ID, Flag (text), Done (Boolean) and
// Num (integer); a data grid on the same form can take the box as its cell control.
class wwCheckBoxTest : public ::testing::Test {
 protected:
  // The rows and lists are uneven on purpose of the mapping test: " yes ; On" has blanks inside
  // the list, row 4 has a blank inside the field, row 3 is null and "maybe" is in neither list.
  // The box lies below the grid and left of the edit, so the three do not overlap until a test
  // moves the box into the grid.
  void SetUp() override {
    TMemoryCursor& store = Data->Store();
    store.AddFieldDef("ID", ftInteger);
    store.AddFieldDef("Flag", ftString, 10);
    store.AddFieldDef("Done", ftBoolean);
    store.AddFieldDef("Num", ftInteger);
    store.AppendRow({1, "Yes", true, 1});
    store.AppendRow({2, "off", false, 2});
    store.AppendRow({3, Variant(), Variant(), 3});
    store.AppendRow({4, " yes", true, 4});
    store.AppendRow({5, "maybe", true, 5});
    Source->SetDataSet(Data);
    Form->SetBounds(40, 30, 520, 300);
    Box->SetParent(Form);
    Box->SetBounds(10, 220, 120, 21);
    Box->SetCaption("Flag");
    Box->SetValueChecked(" yes ; On");
    Box->SetValueUnchecked("No;Off");
    Box->SetNullAndBlankState(cbGrayed);
    Other->SetParent(Form);
    Other->SetBounds(410, 220, 100, 24);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 400, 200);
  }
  // The form owns the table, the data source and the controls, so deleting it frees them too.
  void TearDown() override { delete Form; }

  // The table is opened by the first call; later calls in the same test just switch the field and
  // keep the current record. Field may name a column that does not exist, which leaves the box
  // bound without a field.
  void Bind(const std::string& Field) {
    if (!Data->Active()) Data->Open();
    Box->SetDataSource(Source);
    Box->SetDataField(Field);
  }
  // The box becomes the grid's cell control (its parent is the grid).
  void PutInGrid() {
    Grid->SetDataSource(Source);
    Box->SetParent(Grid);
    Box->SetBounds(20, 40, 120, 21);
  }
  // ASSERT_TRUE returns from the function it stands in and so needs one that returns void, as this
  // helper and Focus do.
  void Show() {
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  }
  void Focus(TWinControl* Control) {
    Control->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([Control] { return Control->Focused(); }));
  }

  // Members are initialised in the order they are declared. Form has to stay first, because the
  // others take it as their owner.
  TForm* Form = new TForm(nullptr);
  TMemoryDataSet* Data = new TMemoryDataSet(Form);
  TDataSource* Source = new TDataSource(Form);
  TwwDBGrid* Grid = new TwwDBGrid(Form);
  TwwCheckBox* Box = new TwwCheckBox(Form);
  TCustomEdit* Other = new TCustomEdit(Form);
};

// --- Field mapping -----------------------------------------------------------------------------

TEST_F(wwCheckBoxTest, GetDisplayStateMapsTheFieldThroughTrimmedListsIgnoringCase) {
  struct Case {
    const char* Field;
    int RecNo;
    TCheckBoxState Expected;
    const char* Why;
  } cases[] = {
      {"Flag", 1, cbChecked, "\"Yes\" matches the item \" yes \" trimmed, in any case"},
      {"Flag", 2, cbUnchecked, "\"off\" matches \"Off\""},
      {"Flag", 3, cbGrayed, "a null field shows NullAndBlankState"},
      {"Flag", 4, cbGrayed, "the field's text \" yes\" is not trimmed and matches nothing"},
      {"Flag", 5, cbGrayed, "a text in neither list"},
      {"Done", 1, cbChecked, "a Boolean field's true"},
      {"Done", 2, cbUnchecked, "a Boolean field's false"},
      {"Done", 3, cbGrayed, "a null Boolean field"},
      {"Missing", 1, cbGrayed, "a bound box without a field"},
  };
  // Binding comes before SetRecNo, since the first Bind opens the table. GetDisplayState works the
  // state out from the field, while State is what the box has loaded, so the two checks also show
  // that moving to another record reloads the box.
  for (const Case& c : cases) {
    Bind(c.Field);
    Data->SetRecNo(c.RecNo);
    EXPECT_EQ(Box->GetDisplayState(), c.Expected) << c.Why;
    EXPECT_EQ(Box->State(), c.Expected) << "the box loads the shown state: " << c.Why;
  }
}

TEST_F(wwCheckBoxTest, AnUnboundBoxShowsItsOwnState) {
  Box->SetState(cbChecked);
  EXPECT_EQ(Box->GetDisplayState(), cbChecked);
  EXPECT_FALSE(Box->IsDataBound());
}

TEST_F(wwCheckBoxTest, CheckingWritesTheFirstItemAndGrayedClearsTheField) {
  // With AllowGrayed the cycle is checked, unchecked, grayed and checked again. Record 1 holds
  // "Yes", the second item, and the three toggles write "N", nothing and "Y": reading accepts each
  // item of a list, but writing uses the first, so "Yes" does not come back.
  Box->SetValueChecked("Y;Yes");
  Box->SetValueUnchecked("N;No");
  Box->SetAllowGrayed(true);
  Bind("Flag");
  TField* flag = Data->FieldByName("Flag");
  EXPECT_EQ(Box->State(), cbChecked) << "the field holds the second item of ValueChecked";
  for (const char* expected : {"N", "", "Y"}) {
    Box->Toggle();
    EXPECT_TRUE(Box->Modified);
    // Post hands the box's state to the field. The checks on the field must come after it.
    Data->Post();
    EXPECT_EQ(flag->IsNull(), std::string(expected).empty()) << "after writing " << expected;
    EXPECT_EQ(flag->Text(), expected);
  }
  EXPECT_FALSE(Box->Modified) << "the post reloaded the field";
}

TEST_F(wwCheckBoxTest, ABoundToggleWaitsForTheLinkToEdit) {
  struct Case {
    bool Bound, AutoEdit, LinkReadOnly, FieldReadOnly, Toggles;
    const char* Why;
  } cases[] = {
      {true, true, false, false, true, "the record goes into edit"},
      {true, false, false, false, false, "the data source does not edit by itself"},
      {true, true, true, false, false, "a read-only link"},
      {true, true, false, true, false, "a read-only field"},
      {false, true, false, false, true, "an unbound box toggles"},
      {false, true, true, false, false, "unless it is read-only"},
  };
  Bind("Done");
  // The cases share one record, so each starts by cancelling the edit the last one may have begun.
  // The data source is set before the state, because binding can load the field's value over it.
  // Modified is cleared last so that the check below sees this toggle alone.
  for (const Case& c : cases) {
    Data->Cancel();
    Box->SetDataSource(c.Bound ? Source : nullptr);
    Box->SetState(cbChecked);
    Box->Modified = false;
    Source->AutoEdit = c.AutoEdit;
    Box->SetReadOnly(c.LinkReadOnly);
    Data->FieldByName("Done")->SetReadOnly(c.FieldReadOnly);
    Box->Toggle();
    EXPECT_EQ(Box->State(), c.Toggles ? cbUnchecked : cbChecked) << c.Why;
    // The modify flag stands for a change still to be written to a field. An unbound box therefore
    // toggles and yet answers 0, and the data set stays in browse.
    EXPECT_EQ(Box->Perform(EM_GETMODIFY), c.Toggles && c.Bound ? 1 : 0) << c.Why;
    EXPECT_EQ(Data->State(), c.Toggles && c.Bound ? dsEdit : dsBrowse) << c.Why;
  }
  Data->FieldByName("Done")->SetReadOnly(false);
  Box->SetReadOnly(false);
  // The last case left the box unbound and read-only. Binding again loads the stored true, so this
  // toggle has to write false.
  Box->SetDataSource(Source);
  Box->Toggle();
  Data->Post();
  EXPECT_FALSE(Data->FieldByName("Done")->AsBoolean()) << "the toggle was written";
}

TEST_F(wwCheckBoxTest, DynamicCaptionShowsTheDisplayValueOfTheState) {
  Box->SetDynamicCaption(true);
  Box->SetDisplayValueChecked("On duty");
  Box->SetAllowGrayed(true);
  Box->SetState(cbChecked);
  EXPECT_EQ(Box->Caption(), "On duty");
  Box->SetState(cbUnchecked);
  // The unchecked list is the fixture's "No;Off"; an unset display value falls back to it uncut,
  // not to its first item.
  EXPECT_EQ(Box->Caption(), "No;Off") << "the whole list while no display value is set";
  Box->SetState(cbGrayed);
  EXPECT_EQ(Box->Caption(), "");
}

// --- Rectangles and pixels ---------------------------------------------------------------------

TEST_F(wwCheckBoxTest, TheGlyphStartsAtOneOrAtThreeBesideAFramedLeftBorder) {
  // ButtonX counts from 1: 2 gives 1 + 2 = 3, and 4 gives 1 + 4 = 5. The start of 3 beside a
  // framed left border holds for a ButtonX of 0; it is not a base that ButtonX is added to, or the
  // fourth case would give 7. The frame has to be enabled and include the left border for it to
  // count.
  struct Case {
    bool FrameEnabled;
    TwwEditFrameEnabledSet FocusBorders;
    int ButtonX;
    int Left;
  } cases[] = {
      {false, {efLeftBorder}, 0, 1},
      {true, {efLeftBorder, efBottomBorder}, 0, 3},
      {true, {efBottomBorder}, 0, 1},
      {true, {efLeftBorder}, 4, 5},
      {false, {}, 2, 3},
  };
  for (const Case& c : cases) {
    Box->Frame()->SetEnabled(c.FrameEnabled);
    Box->Frame()->SetFocusBorders(c.FocusBorders);
    Box->Indents()->SetButtonX(c.ButtonX);
    const TRect glyph = Box->GetGlyphRect();
    EXPECT_EQ(glyph.Left, c.Left) << "ButtonX " << c.ButtonX;
    EXPECT_EQ(glyph.Width(), 13);
    EXPECT_EQ(glyph.Height(), 13);
    // The box is 21 high, so the glyph's top is 10 - 6 = 4 and its 13 rows end before 17.
    EXPECT_EQ(glyph.Top, (21 / 2) - 6);
  }
}

TEST_F(wwCheckBoxTest, GlyphAndCaptionArePaintedInsideTheirRectangles) {
  Box->SetState(cbChecked);
  TBitmap target;
  target.SetSize(120, 21);
  Box->PaintTo(target.Canvas(), 0, 0);
  const TRect glyph = Box->GetGlyphRect();
  const TRect text = Box->CalcTextRect();
  TCanvas* c = target.Canvas();
  EXPECT_EQ(c->Pixels(glyph.Left, glyph.Top), ColorToRGB(clBtnShadow)) << "the sunken frame";
  // The pixels just left and right of the glyph must still be background. Right is exclusive, so
  // it is already the first pixel outside.
  EXPECT_EQ(c->Pixels(glyph.Left - 1, glyph.Top), ColorToRGB(Box->Color()));
  EXPECT_EQ(c->Pixels(glyph.Right, glyph.Top), ColorToRGB(Box->Color()));
  EXPECT_EQ(text.Left, glyph.Right + 4);
  int textPixels = 0;
  // The scan starts right of the glyph because the check mark has the caption's colour and would
  // be counted as text.
  for (int y = 0; y < 21; ++y)
    for (int x = glyph.Right; x < 120; ++x) {
      if (c->Pixels(x, y) != ColorToRGB(clWindowText)) continue;
      ++textPixels;
      EXPECT_TRUE(PtInRect(Rect(text.Left, text.Top, text.Right, text.Bottom + 2), {x, y}))
          << "caption pixel at " << x << "," << y;
    }
  // Without a minimum, a caption that was not painted at all would pass the loop above.
  EXPECT_GT(textPixels, 10);
}

TEST_F(wwCheckBoxTest, RightToLeftPutsTheGlyphAtTheRightAndTheCaptionBesideIt) {
  Box->SetState(cbChecked);
  // Both rectangles are taken before the direction changes and serve as the left-to-right
  // positions from which the mirrored ones are worked out.
  const TRect glyph = Box->GetGlyphRect(), text = Box->CalcTextRect();
  Box->SetBiDiMode(bdRightToLeft);
  TBitmap target;
  target.SetSize(120, 21);
  Box->PaintTo(target.Canvas(), 0, 0);
  TCanvas* c = target.Canvas();
  // The exclusive right edge of the mirrored glyph. With a Left of 1 it is 119, so the glyph
  // covers 106 to 118, and 105 and 119 must be background.
  const int right = 120 - glyph.Left;
  const TColor back = ColorToRGB(Box->Color());
  EXPECT_EQ(c->Pixels(right - 13, glyph.Top), ColorToRGB(clBtnShadow)) << "the sunken frame";
  EXPECT_EQ(c->Pixels(right - 14, glyph.Top), back);
  EXPECT_EQ(c->Pixels(right, glyph.Top), back);
  EXPECT_EQ(c->Pixels(glyph.Left, glyph.Top), back) << "nothing where it stood";
  // The caption's rectangle is mirrored: it ends four pixels before the glyph.
  const TRect mirrored = Rect(120 - text.Right, text.Top, 120 - text.Left, text.Bottom + 2);
  int textPixels = 0;
  // The scan stops where the mirrored glyph begins, again to keep the check mark out of the count.
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < right - 13; ++x) {
      if (c->Pixels(x, y) != ColorToRGB(clWindowText)) continue;
      ++textPixels;
      EXPECT_TRUE(PtInRect(mirrored, {x, y})) << "caption pixel at " << x << "," << y;
    }
  EXPECT_GT(textPixels, 10);
}

TEST_F(wwCheckBoxTest, ABoundBoxIsMirroredUnlessItsFieldWasAlignedOnPurpose) {
  Box->SetBiDiMode(bdRightToLeft);
  const int glyphLeft = Box->GetGlyphRect().Left, glyphTop = Box->GetGlyphRect().Top;
  struct TCase {
    const char* Field;
    std::optional<TAlignment> Chosen;
    bool Mirrored;
  };
  // Alignment counts as chosen when it differs from the one the field's type brings, not when it
  // was merely set. Num is right-aligned by type, so setting taRightJustify on it changes nothing
  // and the box is still mirrored, while the same value on the text field Flag stops the
  // mirroring.
  for (const TCase& c : {TCase{"Flag", std::nullopt, true}, TCase{"Num", std::nullopt, true},
                         TCase{"Flag", taRightJustify, false}, TCase{"Num", taLeftJustify, false},
                         TCase{"Num", taRightJustify, true}}) {
    Bind(c.Field);
    TField* field = Data->FieldByName(c.Field);
    const TAlignment typeAlignment = field->Alignment();
    if (c.Chosen) field->SetAlignment(*c.Chosen);
    EXPECT_EQ(Box->UseRightToLeftAlignment(), c.Mirrored) << c.Field;
    TBitmap target;
    target.SetSize(120, 21);
    Box->PaintTo(target.Canvas(), 0, 0);
    // The sunken frame's top-left shadow pixel of the glyph, at the right or where it was.
    const int x = c.Mirrored ? 120 - glyphLeft - 13 : glyphLeft;
    EXPECT_EQ(target.Canvas()->Pixels(x, glyphTop), ColorToRGB(clBtnShadow)) << c.Field;
    // Flag and Num each appear in several cases, so the alignment of the type is put back before
    // the next case reads it as its starting point.
    field->SetAlignment(typeAlignment);
  }
  Box->SetDataSource(nullptr);
  EXPECT_TRUE(Box->UseRightToLeftAlignment()) << "unbound: the plain rule";
  Box->SetBiDiMode(bdRightToLeftNoAlign);
  EXPECT_FALSE(Box->UseRightToLeftAlignment());
}

TEST_F(wwCheckBoxTest, ACopyInTheGridShowsEachRecordsValueWithoutFocusMarkOrBackground) {
  // The box has the focus while it paints its copies. A focus rectangle would therefore show up if
  // the copy took the live control's look.
  Bind("Flag");
  PutInGrid();
  Show();
  Focus(Box);
  const TRect glyph = Box->GetGlyphRect();
  const TRect text = Box->CalcTextRect();
  const TCheckBoxState shown[] = {cbChecked, cbUnchecked, cbGrayed};
  for (int recNo = 1; recNo <= 3; ++recNo) {
    const TCheckBoxState expected = shown[recNo - 1];
    Data->SetRecNo(recNo);
    // The box's own state differs from the record's: the copy shows the record.
    Box->SetState(expected == cbChecked ? cbUnchecked : cbChecked);
    TBitmap target;
    target.SetSize(200, 60);
    TCanvas* c = target.Canvas();
    // Yellow and red are colours the box does not use itself. What stays yellow was not painted
    // over, and red text proves that the copy used the canvas's font colour.
    c->Brush()->SetColor(clYellow);
    c->FillRect(Rect(0, 0, 200, 60));
    c->Font()->SetColor(clRed);
    Box->PaintTo(c, 30, 20);
    // The flag that marks a painted copy must be gone after the call, or the box would go on
    // painting itself as one.
    EXPECT_FALSE(Box->ControlState.Contains(csPaintCopy));
    int marks = 0, hatch = 0;
    // Starting two pixels inside the glyph leaves out its sunken frame, which is drawn in one of
    // the colours counted as a mark.
    for (int y = glyph.Top + 2; y < glyph.Bottom - 2; ++y)
      for (int x = glyph.Left + 2; x < glyph.Right - 2; ++x) {
        const TColor p = c->Pixels(30 + x, 20 + y);
        marks += p == ColorToRGB(clWindowText) || p == ColorToRGB(clBtnShadow);
        hatch += p == ColorToRGB(clBtnFace);
      }
    // A grayed box shows a mark as well as the hatch, so the unchecked record is the one without a
    // mark.
    EXPECT_EQ(marks > 0, expected != cbUnchecked) << "record " << Data->RecNo();
    EXPECT_EQ(hatch > 0, expected == cbGrayed) << "record " << Data->RecNo();
    int red = 0, yellowFrame = 0;
    for (int x = text.Left - 2; x < text.Right + 2; ++x) {
      // This is the row just above the caption, two pixels wider than it at each end. All of its
      // text.Width() + 4 pixels must still be yellow, since either a focus rectangle or a filled
      // background would change some of them.
      yellowFrame += c->Pixels(30 + x, 20 + text.Top - 1) == clYellow;
      for (int y = text.Top; y < text.Bottom; ++y) red += c->Pixels(30 + x, 20 + y) == clRed;
    }
    EXPECT_GT(red, 10) << "the caption in the grid's text colour";
    EXPECT_EQ(yellowFrame, text.Width() + 4) << "no focus rectangle and no background";
  }
}

TEST_F(wwCheckBoxTest, ATransparentBoxShowsItsParentUnlessFocusedOrAlwaysTransparent) {
  Form->SetColor(clAqua);
  Box->SetColor(clWhite);
  Box->Frame()->SetEnabled(true);
  Box->Frame()->SetTransparent(true);
  Show();
  Focus(Other);
  // Pending messages are handled first so that a repaint caused by the focus or a property is done
  // before the grab.
  auto background = [this] {
    Application->ProcessMessages();
    return TestInput::Grab(Box)->Canvas()->Pixels(110, 6);
  };
  EXPECT_EQ(background(), clAqua) << "unfocused: the form shows through";
  Focus(Box);
  EXPECT_EQ(background(), clWhite) << "focused: the box paints opaque";
  Box->SetAlwaysTransparent(true);
  // The box still has the focus here, so aqua shows that AlwaysTransparent wins over the opaque
  // painting that focus brings.
  EXPECT_EQ(background(), clAqua);
}

TEST_F(wwCheckBoxTest, SpaceHeldDownOnTheFocusedBoxDrawsItPushed) {
  Show();
  Focus(Box);
  const TRect glyph = Box->GetGlyphRect();
  // The pixel lies inside the frame, where an unchecked box shows the window colour and a pushed
  // one the button face. It is the window colour again after the release, although the box is then
  // checked: the mark does not reach this corner.
  auto inside = [this, &glyph] {
    Application->ProcessMessages();
    return TestInput::Grab(Box)->Canvas()->Pixels(glyph.Left + 3, glyph.Top + 3);
  };
  EXPECT_EQ(inside(), ColorToRGB(clWindow));
  TestInput::KeyDown(Box, VK_SPACE);
  EXPECT_EQ(inside(), ColorToRGB(clBtnFace));
  TestInput::KeyUp(Box, VK_SPACE);
  EXPECT_EQ(inside(), ColorToRGB(clWindow));
  EXPECT_TRUE(Box->Checked());
}

TEST_F(wwCheckBoxTest, PicturesReplaceTheGlyphAndAMissingOneLeavesTheButtonFace) {
  TImageList images(nullptr);
  images.SetWidth(13);
  images.SetHeight(13);
  // The list gets two pictures, index 0 red for unchecked and index 1 blue for checked. The grayed
  // state finds no third one, and the button face fills its place.
  for (TColor color : {clRed, clBlue}) {
    TBitmap picture;
    picture.SetSize(13, 13);
    picture.Canvas()->Brush()->SetColor(color);
    picture.Canvas()->FillRect(Rect(0, 0, 13, 13));
    images.Add(&picture, nullptr);
  }
  Box->SetImages(&images);
  Box->SetAllowGrayed(true);
  const TRect glyph = Box->GetGlyphRect();
  const TCheckBoxState states[] = {cbUnchecked, cbChecked, cbGrayed};
  const TColor shown[] = {clRed, clBlue, ColorToRGB(clBtnFace)};
  for (int i = 0; i < 3; ++i) {
    Box->SetState(states[i]);
    TBitmap target;
    target.SetSize(120, 21);
    Box->PaintTo(target.Canvas(), 0, 0);
    EXPECT_EQ(target.Canvas()->Pixels(glyph.Left, glyph.Top), shown[i]) << "state " << i;
    EXPECT_EQ(target.Canvas()->Pixels(glyph.Left + 6, glyph.Top + 6), shown[i]) << "state " << i;
  }
  // The image list is a local that is destroyed before TearDown deletes the form, so the box has
  // to let go of it here.
  Box->SetImages(nullptr);
}

TEST_F(wwCheckBoxTest, TheGridPaintsACopyOfTheBoxInEachRowItIsNotShownIn) {
  // The grid finds the box by name through the entry "Flag;CustomEdit;Box1", so the name must be
  // set and match the last part.
  Box->SetName("Box1");
  Box->SetCaption("");
  Grid->ControlType()->Add("Flag;CustomEdit;Box1");
  Bind("Flag");
  PutInGrid();
  Show();
  Grid->Repaint();
  const TRect glyph = Box->GetGlyphRect();
  // Cell column 2 is Flag, and the row numbers match the record numbers. Counting on the grid's
  // own surface, and in rows other than the current one, measures the copies and not the live box.
  auto marks = [&](int ARow) {
    const TRect cell = Grid->CellRect(2, ARow);
    int count = 0;
    for (int y = glyph.Top + 2; y < glyph.Bottom - 2; ++y)
      for (int x = glyph.Left + 2; x < glyph.Right - 2; ++x) {
        const TColor p = Grid->Surface()->Canvas()->Pixels(cell.Left + x, cell.Top + y);
        count += p == ColorToRGB(clWindowText) || p == ColorToRGB(clBtnShadow);
      }
    return count;
  };
  EXPECT_EQ(marks(2), 0) << "\"off\"";
  EXPECT_GT(marks(4), 0) << "\" yes\"";
  EXPECT_GT(marks(5), 0) << "\"maybe\"";
  EXPECT_EQ(Data->RecNo(), 1) << "the current record is kept";
}

TEST_F(wwCheckBoxTest, InAFocusedDataGridTheBoxTakesTheHighlightAndTheGridsColours) {
  Bind("Flag");
  PutInGrid();
  Show();
  Focus(Grid);
  // The cases run from the weakest source of colour to the strongest: the system highlight, then
  // ActiveRecordColor over it, then a brush colour set by the event over both.
  struct Case {
    TColor ActiveRecordColor;
    TColor CellBrush;
    TColor Expected;
  } cases[] = {
      {clNone, clNone, ColorToRGB(clHighlight)},
      {clYellow, clNone, clYellow},
      {clYellow, clLime, clLime},
  };
  for (const Case& c : cases) {
    Grid->PaintOptions()->SetActiveRecordColor(c.ActiveRecordColor);
    // The grid asks for the colours of every cell it draws; the box for its own, highlighted.
    Grid->OnCalcCellColors = [&c](TObject*, TField* Field, TGridDrawState, bool Highlight, TFont*,
                                  TBrush* ABrush) {
      if (Field->FieldName() != "Flag" || !Highlight) return;
      if (c.CellBrush != clNone) ABrush->SetColor(c.CellBrush);
    };
    Box->Invalidate();
    Application->ProcessMessages();
    std::unique_ptr<TBitmap> shot = TestInput::Grab(Box);
    EXPECT_EQ(shot->Canvas()->Pixels(112, 4), c.Expected);
    // The XOR inverts each colour channel. The frame's dot lies on a line in the highlight colour,
    // so the expected value is the same in the three cases, whatever fills the cell.
    EXPECT_EQ(shot->Canvas()->Pixels(60, 0), ColorToRGB(clHighlight) ^ 0xFFFFFF)
        << "the grid's focus frame, a dotted rectangle over a highlight line";
  }
}

TEST_F(wwCheckBoxTest, AnInspectorRowShowsACopyOfTheBoxInItsValueCell) {
  TWinControl* inspector = MakeOneRowInspector(Form);
  inspector->SetBounds(150, 210, 150, 60);
  SetFirstRowControl(inspector, Box);
  // The caption would add pixels in the colour of the check mark, which is counted below.
  Box->SetCaption("");
  Show();
  Focus(Other);
  auto cellPixels = [inspector](TColor Color) {
    inspector->Invalidate();
    std::unique_ptr<TBitmap> shot = TestInput::Grab(inspector);
    int count = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 62; x < 148; ++x) count += shot->Canvas()->Pixels(x, y) == Color;
    return count;
  };
  EXPECT_GT(cellPixels(ColorToRGB(clBtnShadow)), 10) << "the glyph's frame";
  // The row may already hold pixels in the text colour, so the mark is measured as a gain over
  // this count.
  const int unchecked = cellPixels(ColorToRGB(clWindowText));
  Box->SetChecked(true);
  EXPECT_GT(cellPixels(ColorToRGB(clWindowText)), unchecked + 5) << "the check mark";
}

// --- Mouse and keys ----------------------------------------------------------------------------

TEST_F(wwCheckBoxTest, AReleaseOnTheCaptionTogglesOnAFormButNotInAGrid) {
  Show();
  TestInput::MouseClick(Box, 60, 10);
  EXPECT_TRUE(Box->Checked()) << "on a form the whole box takes the click";
  PutInGrid();
  Application->ProcessMessages();
  TestInput::MouseClick(Box, 60, 10);
  EXPECT_TRUE(Box->Checked()) << "in a grid the caption does not toggle";
  const TRect glyph = Box->GetGlyphRect();
  // Clicks in the grid have a small margin around the glyph: two pixels past its right edge still
  // toggles, while x = 60 is far outside.
  TestInput::MouseClick(Box, glyph.Right + 2, glyph.Top);
  EXPECT_FALSE(Box->Checked()) << "within three pixels of the glyph it does";
}

// Right to left in a right-to-left grid the glyph is drawn at the box's right end: a press
// there shows it pushed and the click toggles the box; the blank left end, where the glyph
// stands left to right, takes no click.
TEST_F(wwCheckBoxTest, InARightToLeftGridTheClickLandsOnTheDrawnGlyph) {
  Grid->SetBiDiMode(bdRightToLeft);
  Box->SetParent(Grid);
  Box->SetBounds(40, 60, 140, 20);
  Box->SetBiDiMode(bdRightToLeft);
  Show();
  // GetGlyphRect keeps giving the left-to-right place even when the box draws mirrored. The drawn
  // left edge is therefore the width less the right edge: 140 - 15 = 125.
  const TRect glyph = Box->GetGlyphRect();
  const int drawnLeft = 140 - glyph.Right, top = glyph.Top;
  ASSERT_EQ(drawnLeft, 125);
  auto pixel = [this](int X, int Y) {
    Application->ProcessMessages();
    return TestInput::Grab(Box)->Canvas()->Pixels(X, Y);
  };
  EXPECT_EQ(pixel(drawnLeft, top), ColorToRGB(clBtnShadow)) << "the sunken frame at the right";
  // x = 8 lies inside the rectangle GetGlyphRect gives, so a hit test that forgot to mirror would
  // toggle here.
  TestInput::MouseClick(Box, 8, top + 6);
  EXPECT_FALSE(Box->Checked()) << "the blank left end";
  // Press and release are sent apart so that the pushed look can be read between them.
  TestInput::MousePress(Box, mbLeft, drawnLeft + 6, top + 6);
  EXPECT_EQ(pixel(drawnLeft + 3, top + 3), ColorToRGB(clBtnFace)) << "pushed";
  TestInput::MouseRelease(Box, mbLeft, drawnLeft + 6, top + 6);
  EXPECT_TRUE(Box->Checked()) << "the drawn glyph";
  EXPECT_NE(pixel(drawnLeft + 3, top + 3), ColorToRGB(clBtnFace)) << "released";
}

TEST_F(wwCheckBoxTest, SpaceTogglesOnlyWhenReleasedWhereItWentDown) {
  Show();
  Focus(Box);
  TestInput::KeyPress(Box, VK_SPACE);
  EXPECT_TRUE(Box->Checked());
  TestInput::KeyDown(Box, VK_SPACE);
  EXPECT_TRUE(Box->SpaceDown);
  Focus(Other);
  // The release goes to the edit, so the box does not see the end of its press. The later release
  // on the box has no press of its own since the focus came back, and must not toggle.
  TestInput::KeyUp(Other, VK_SPACE);
  Focus(Box);
  TestInput::KeyUp(Box, VK_SPACE);
  EXPECT_TRUE(Box->Checked()) << "the focus left between press and release";
}

TEST_F(wwCheckBoxTest, EscapeGoesOnToTheGridOnlyWhileTheBoxIsUnchanged) {
  Bind("Flag");
  PutInGrid();
  Show();
  Focus(Box);
  // Record 1 holds "Yes", so Space takes the box from checked to unchecked and marks it modified.
  // The first Escape loads the field again and clears the flag; with nothing left to undo, the
  // second one moves the focus to the grid.
  TestInput::KeyPress(Box, VK_SPACE);
  EXPECT_TRUE(Box->Modified);
  EXPECT_EQ(Box->State(), cbUnchecked);
  TestInput::KeyPress(Box, VK_ESCAPE);
  EXPECT_TRUE(Box->Focused()) << "a changed box keeps Escape";
  EXPECT_FALSE(Box->Modified);
  EXPECT_EQ(Box->State(), cbChecked) << "Escape showed the field again";
  TestInput::KeyPress(Box, VK_ESCAPE);
  EXPECT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
}

TEST_F(wwCheckBoxTest, TheFrameTakesItsFocusLookWhileTheMouseIsOverUnlessTheEventFails) {
  Box->Frame()->SetEnabled(true);
  Box->Frame()->MouseEnterSameAsFocus = true;
  Show();
  Focus(Other);
  auto corner = [this] {
    Application->ProcessMessages();
    return TestInput::Grab(Box)->Canvas()->Pixels(0, 0);
  };
  const TColor unfocused = corner();
  // Both rounds raise the event once, but in the second the handler throws and the frame must keep
  // its unfocused look. The exception does not come back out of MouseMove, so the test goes on and
  // checks that leaving restores the corner.
  for (bool fails : {false, true}) {
    int entered = 0;
    Box->OnMouseEnter = [&](TObject*) {
      ++entered;
      if (fails) throw Exception("enter failed");
    };
    TestInput::MouseMove(Box, 60, 10);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(corner() != unfocused, !fails) << "the left and top sides of the focus look";
    TestInput::MouseMove(Other, 10, 10);
    EXPECT_EQ(corner(), unfocused);
  }
}

TEST_F(wwCheckBoxTest, AnUpdateThatFailsOnExitKeepsTheFocus) {
  Box->SetValueChecked("yes");
  Box->SetValueUnchecked("no");
  Bind("Num");
  Show();
  Focus(Box);
  // The field's 1 matches neither list, so the box starts in NullAndBlankState and Space makes it
  // checked. Leaving the box writes "yes" into the integer field, and the error comes out of
  // SetFocus before the focus has moved.
  TestInput::KeyPress(Box, VK_SPACE);
  ASSERT_EQ(Box->State(), cbChecked);
  EXPECT_ANY_THROW(Other->SetFocus()) << "\"yes\" is no integer";
  EXPECT_TRUE(Box->Focused());
}

// Another program stored "yes" in a Boolean column. Browsing onto it from the grid raises no
// error: the box shows NullAndBlankState, also as the grid's copy of it in that row. Asking the
// field for a Boolean is still refused.
TEST_F(wwCheckBoxTest, ABooleanTextNoBooleanReadsShowsAsNullWithoutAnError) {
  // The row goes straight into the store before Bind opens the table, so the text does not pass
  // through the Boolean field, and it becomes record 6.
  Data->Store().AppendRow({6, "x", "yes", 6});
  std::vector<std::string> errors;
  Application->OnException = [&](TObject*, Exception* E) { errors.push_back(E->Message); };
  // Declared after the error list and so destroyed before it: the handler, which refers to the
  // list, is removed while the list still exists.
  TScopeExit restore([] { Application->OnException = nullptr; });
  Box->SetName("Box1");
  Box->SetCaption("");
  Grid->ControlType()->Add("Done;CustomEdit;Box1");
  Bind("Done");
  PutInGrid();
  Show();
  Focus(Grid);
  TestInput::KeyPress(Grid, VK_END, {ssCtrl});
  // The wait also ends on the first error, so a failure is reported at once and not after the time
  // limit.
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Data->RecNo() == 6 || !errors.empty(); }, 10000));
  EXPECT_EQ(errors, std::vector<std::string>{});
  EXPECT_EQ(Box->State(), cbGrayed);
  // Back on record 1 the live box has left row 6, and that row is then painted as a copy.
  TestInput::KeyPress(Grid, VK_HOME, {ssCtrl});
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Data->RecNo() == 1 || !errors.empty(); }, 10000));
  Grid->Repaint();
  EXPECT_EQ(errors, std::vector<std::string>{});
  // A grey box is hatched in the button face colour.
  const TRect glyph = Box->GetGlyphRect();
  // Cell column 3 is Done. Rows 3 and 2, null and False, show what a hatched and a plain box give,
  // so the count for row 6 can be read against them.
  auto hatch = [&](int ARow) {
    const TRect cell = Grid->CellRect(3, ARow);
    int count = 0;
    for (int y = glyph.Top + 2; y < glyph.Bottom - 2; ++y)
      for (int x = glyph.Left + 2; x < glyph.Right - 2; ++x)
        count +=
            Grid->Surface()->Canvas()->Pixels(cell.Left + x, cell.Top + y) == ColorToRGB(clBtnFace);
    return count;
  };
  EXPECT_GT(hatch(3), 0) << "null";
  EXPECT_EQ(hatch(2), 0) << "False";
  EXPECT_GT(hatch(6), 0) << "\"yes\" paints as null does";
  Data->SetRecNo(6);
  EXPECT_THROW(Data->FieldByName("Done")->AsBoolean(), EConvertError);
}

}  // namespace
