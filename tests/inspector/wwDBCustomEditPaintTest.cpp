/*
 * Paints edits into bitmaps and judges the result by where certain colours appear. Controls on the
 * form are grabbed as they look on screen, while the inspector's row editor is painted through
 * RowCopy into a prepared cell. SetUp leaves the focus on Edit, so the other controls start out
 * unfocused, and tests move the focus when they need the other look.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Bitmap.h"
#include "inspector/wwDBCustomEdit.h"
#include "wwEditFixtures.h"

namespace {

// A list-style edit, as the combo box is in its list styles.
class TListStyleEdit : public TwwDBEdit {
 public:
  using TwwDBEdit::TwwDBEdit;
  bool IsEditStyle() const override { return false; }
  bool IsListStyle() const override { return true; }
};

// The columns of a picture holding a pixel of the colour.
std::vector<int> ColumnsWith(TBitmap* Pixels, TColor Color) {
  // Columns are added from left to right and at most once each, so front() is the leftmost ink and
  // back() the rightmost.
  std::vector<int> columns;
  // System colours such as clHighlight are not pixel values, so they are resolved before
  // comparing.
  const TColor rgb = ColorToRGB(Color);
  for (int x = 0; x < Pixels->Width(); ++x)
    for (int y = 0; y < Pixels->Height(); ++y)
      if (Pixels->Canvas()->Pixels(x, y) == rgb) {
        columns.push_back(x);
        break;
      }
  return columns;
}

// The loop runs over the size of A, so B must be at least as large. Two copies of the same
// unresized editor meet this.
bool SamePixels(TBitmap* A, TBitmap* B) {
  for (int y = 0; y < A->Height(); ++y)
    for (int x = 0; x < A->Width(); ++x)
      if (A->Canvas()->Pixels(x, y) != B->Canvas()->Pixels(x, y)) return false;
  return true;
}

class wwDBCustomEditPaintTest : public wwEditFormTest {
 protected:
  void SetUp() override {
    wwEditFormTest::SetUp();
    Edit = Place(new TwwDBEdit(Form), 10);
    Other = Place(new TwwDBEdit(Form), 50);
    Inspector = Place(new TInspectorStandIn(Form), 90);
    Inspector->SetBounds(10, 90, 200, 60);
    Row = new TwwDBEdit(Form);
    // The row editor's parent is the inspector rather than the form, and this is what makes it a
    // row editor.
    Row->SetParent(Inspector);
    Row->SetBorderStyle(bsNone);
    Row->SetBounds(0, 0, 120, 18);
    ShowAndFocus(Edit);
  }

  // The row editor painted as a copy into a white cell whose context draws text in red.
  std::unique_ptr<TBitmap> RowCopy(TwwDBEdit* Editor) {
    auto cell = std::make_unique<TBitmap>();
    cell->SetSize(Editor->Width(), Editor->Height());
    cell->Canvas()->Brush()->SetColor(clWhite);
    cell->Canvas()->FillRect(Rect(0, 0, cell->Width(), cell->Height()));
    // Red differs from the editor's own font colour, so red ink shows that the text colour came
    // from the cell. It must be set before PaintTo.
    cell->Canvas()->SetTextColor(clRed);
    Editor->PaintTo(cell->Canvas(), 0, 0);
    return cell;
  }

  TwwDBEdit* Edit = nullptr;
  TwwDBEdit* Other = nullptr;
  TInspectorStandIn* Inspector = nullptr;
  TwwDBEdit* Row = nullptr;
};

TEST_F(wwDBCustomEditPaintTest, ARightAlignedEditShowsItsTextAtTheRightOnlyWhileUnfocused) {
  Other->SetText("abc");
  Other->SetUnboundAlignment(taRightJustify);
  std::vector<int> ink = ColumnsWith(TestInput::Grab(Other).get(), Other->Font()->Color());
  ASSERT_FALSE(ink.empty());
  EXPECT_GT(ink.front(), Other->Width() / 2);
  // The text must end within eight pixels of the client width, which leaves room for margins.
  EXPECT_GE(ink.back(), Other->ClientWidth() - 8);
  Other->SetFocus();
  Other->SetSelStart(3);  // the framework edit shows the focused text, left-aligned
  ink = ColumnsWith(TestInput::Grab(Other).get(), Other->Font()->Color());
  ASSERT_FALSE(ink.empty());
  EXPECT_LT(ink.front(), 10);
  // Moving the focus away must bring the right-aligned painting back.
  Edit->SetFocus();
  ink = ColumnsWith(TestInput::Grab(Other).get(), Other->Font()->Color());
  EXPECT_GT(ink.front(), Other->Width() / 2);
}

TEST_F(wwDBCustomEditPaintTest, ARowEditorCopyIsLeftAlignedInTheCellsTextColourWithoutFill) {
  Row->SetText("128");
  Row->SetUnboundAlignment(taRightJustify);
  Row->SetColor(clYellow);
  std::unique_ptr<TBitmap> cell = RowCopy(Row);
  std::vector<int> red = ColumnsWith(cell.get(), clRed);
  ASSERT_FALSE(red.empty());
  EXPECT_LE(red.front(), 3);
  // Yellow is the editor's own background, so finding none shows that the copy left the cell's
  // white in place.
  EXPECT_TRUE(ColumnsWith(cell.get(), clYellow).empty());
  EXPECT_TRUE(ColumnsWith(cell.get(), Row->Font()->Color()).empty());
}

TEST_F(wwDBCustomEditPaintTest, ADisabledEditPaintsGrayTextUnlessItsColourIsGrayText) {
  Row->SetText("128");
  Row->SetEnabled(false);
  EXPECT_FALSE(ColumnsWith(RowCopy(Row).get(), clGrayText).empty());
  // When the editor's colour is itself clGrayText, the disabled text falls back to the cell's red.
  Row->SetColor(clGrayText);
  EXPECT_FALSE(ColumnsWith(RowCopy(Row).get(), clRed).empty());
}

TEST_F(wwDBCustomEditPaintTest, APasswordEditPaintsOnePasswordCharacterPerCharacter) {
  Row->SetText("a\xC3\xA9z");  // three characters, four bytes
  Row->SetPasswordChar('*');
  std::unique_ptr<TBitmap> hidden = RowCopy(Row);
  // A password character of 0 turns hiding off, so the three stars are painted as plain text.
  // Counting bytes instead of characters would have given four stars in the first picture.
  Row->SetPasswordChar(0);
  Row->SetText("***");
  EXPECT_TRUE(SamePixels(hidden.get(), RowCopy(Row).get()));
}

TEST_F(wwDBCustomEditPaintTest, AListStyleEditIsHighlightedWhileFocused) {
  auto* list = Place(new TListStyleEdit(Form), 150);
  list->SetText("entry");
  // The focus is still on Edit, so this first picture shows the unfocused look.
  EXPECT_TRUE(ColumnsWith(TestInput::Grab(list).get(), clHighlight).empty());
  list->SetFocus();
  std::unique_ptr<TBitmap> focused = TestInput::Grab(list);
  EXPECT_FALSE(ColumnsWith(focused.get(), clHighlight).empty());
  EXPECT_FALSE(ColumnsWith(focused.get(), clHighlightText).empty());
}

}  // namespace
