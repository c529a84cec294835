// The tree combo and the colour combo bound to a field: each shows the field of the current
// record, is edited by keys or the mouse, and writes its value back when the focus leaves it;
// a read-only field or a dataset that refuses to edit keeps the value, and the combo shows it
// again; a combo whose dataset or data source goes away shows its unbound state.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/fcColorCombo.h"
#include "controls/fcTreeCombo.h"
#include "framework/Bitmap.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "tests/controls/fcBoundTableFixture.h"

namespace {

// The fixture supplies the form, a second control to take the focus, a table and its data source.
// The tests start on a record whose Name is Red and whose Colour is clRed, and Errors collects the
// messages of edits that were refused.
class BoundComboTest : public testing::Test, protected BoundTableFixture {
 protected:
  void SetUp() override {
    Form->Show();
    // The pointer finds the pop-up's button only where the screen shows it.
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  }

  TfcTreeCombo* MakeTreeCombo() {
    // The form is the owner and frees the combo, so no test deletes it.
    auto* combo = new TfcTreeCombo(Form);
    combo->SetParent(Form);
    combo->SetBounds(10, 10, 150, 21);
    combo->SetStyle(csDropDownList);
    // The order matters to the tests: one step down from Red is Yellow.
    for (const char* text : {"Red", "Yellow", "Green", "Blue"})
      combo->Items()->AddChild(nullptr, text);
    return combo;
  }
  TfcColorCombo* MakeColorCombo() {
    auto* combo = new TfcColorCombo(Form);
    combo->SetParent(Form);
    combo->SetBorderStyle(bsNone);
    combo->SetBounds(10, 40, 150, 19);
    return combo;
  }
  // Focuses the combo, runs the edit, and leaves the combo, which writes its value.
  void EditAndLeave(TfcCustomCombo* Combo, const std::function<void()>& Edit) {
    Combo->SetFocus();
    Settle();
    Edit();
    // Moving the focus away is what makes the combo write. It fills the field but does not post
    // the record, so the tests call Post themselves.
    Other->SetFocus();
    Settle();
  }
  void ClickNode(TfcTreeCombo* Combo, const std::string& Text) {
    ClickButtonOf(Combo);
    // An ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(Combo->IsDroppedDown());
    TfcTreeNode* node = Combo->TreeView()->FindNodeByText(Combo->Items(), Text, false);
    ASSERT_NE(node, nullptr);
    // The node has a place on screen only while the list is open, so the rectangle is asked for
    // after the drop-down.
    const TRect r = node->DisplayRect(true);
    TestInput::MouseMove(Combo->TreeView(), r.Left + 3, r.Top + 2);
    TestInput::MouseClick(Combo->TreeView(), r.Left + 3, (r.Top + r.Bottom) / 2);
    Settle();
  }
};

// ----- The tree combo -----

TEST_F(BoundComboTest, TheTreeComboShowsEditsAndPostsItsField) {
  TfcTreeCombo* combo = MakeTreeCombo();
  // Lets the Delete key empty the combo, which the third case needs.
  combo->SetAllowClearKey(true);
  combo->SetDataSource(Source.get());
  combo->SetDataField("Name");
  struct Case {
    const char* Stored;
    std::function<void()> Edit;
    const char* Posted;
  };
  // Each case stores a value, edits it in its own way and names the text to be posted: Down goes
  // from Red to Yellow, a click picks Blue, and Delete leaves an empty string.
  const std::vector<Case> cases = {
      {"Red", [&] { Key(VK_DOWN); }, "Yellow"},
      {"Yellow", [&] { ClickNode(combo, "Blue"); }, "Blue"},
      {"Green", [&] { Key(VK_DELETE); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    Store("Name", c.Stored);
    EXPECT_EQ(combo->Text(), c.Stored);
    EditAndLeave(combo, c.Edit);
    // The edit must have put the table in edit state. Without this check a combo that wrote
    // nothing would be noticed only at the post.
    ASSERT_EQ(Table->State(), dsEdit);
    Table->Post();
    EXPECT_EQ(FieldOf("Name")->AsString(), c.Posted);
    EXPECT_EQ(combo->Text(), c.Posted);
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(BoundComboTest, TheTreeComboKeepsAReadOnlyFieldAsItIs) {
  TfcTreeCombo* combo = MakeTreeCombo();
  combo->SetDataSource(Source.get());
  combo->SetDataField("Name");
  FieldOf("Name")->SetReadOnly(true);
  // Tries the keyboard and the mouse in turn. Neither may change the text or take the table out of
  // browse state.
  EditAndLeave(combo, [&] {
    Key(VK_DOWN);
    ClickNode(combo, "Green");
  });
  EXPECT_EQ(combo->Text(), "Red");
  EXPECT_EQ(Table->State(), dsBrowse);
  EXPECT_EQ(FieldOf("Name")->AsString(), "Red");
}

TEST_F(BoundComboTest, ADataSetThatRefusesToEditKeepsTheTreeCombosText) {
  TfcTreeCombo* combo = MakeTreeCombo();
  combo->SetDataSource(Source.get());
  combo->SetDataField("Name");
  // The error raised before the edit begins stops the table from entering edit state, as a locked
  // record would.
  Table->BeforeEdit = [](TDataSet*) { DatabaseError("Record locked by another user"); };
  EditAndLeave(combo, [&] {
    ClickNode(combo, "Green");
    EXPECT_FALSE(combo->IsDroppedDown());
    // Checked while the combo still has the focus: the refused choice is undone at once, not only
    // on leaving.
    EXPECT_EQ(combo->Text(), "Red");
    Key(VK_DOWN);
    EXPECT_EQ(combo->Text(), "Red");
  });
  // One message for the click and one for the Down key. Leaving the combo adds no third, as there
  // is nothing to write.
  EXPECT_EQ(Errors, (std::vector<std::string>{"Record locked by another user",
                                              "Record locked by another user"}));
  EXPECT_EQ(Table->State(), dsBrowse);
  EXPECT_EQ(FieldOf("Name")->AsString(), "Red");
  // The selection in the tree has to go back too, or the next arrow key would start from Green.
  EXPECT_EQ(combo->TreeView()->Selected()->Text(), "Red");
}

TEST_F(BoundComboTest, ATreeComboWithADataSourceButNoFieldDoesNotOpen) {
  TfcTreeCombo* combo = MakeTreeCombo();
  combo->SetDataSource(Source.get());
  combo->SetFocus();
  ClickButtonOf(combo);
  EXPECT_FALSE(combo->IsDroppedDown());
  // A name that matches no field counts the same as no name. The list opens only once the name
  // belongs to a field of the table.
  combo->SetDataField("No such field");
  ClickButtonOf(combo);
  EXPECT_FALSE(combo->IsDroppedDown());
  combo->SetDataField("Name");
  ClickButtonOf(combo);
  EXPECT_TRUE(combo->IsDroppedDown());
}

// ----- The colour combo -----

TEST_F(BoundComboTest, TheColourComboShowsEditsAndPostsAnIntegerField) {
  TfcColorCombo* combo = MakeColorCombo();
  combo->SetDataSource(Source.get());
  combo->SetDataField("Colour");
  struct Case {
    Variant Stored;
    const char* Shown;
    TColor ShownColor;
    std::function<void()> Edit;
    Variant Posted;
  };
  // Down goes from Red to Lime, and a letter takes a colour whose name starts with it, as y does
  // Yellow. An empty field shows no text and NoColor. 0x123456 has red in its low byte, so 0x56,
  // 0x34 and 0x12 read as 86, 52 and 18. The last case opens the list with F4, moves up from White
  // to Aqua and takes it with Enter.
  const std::vector<Case> cases = {
      {clRed, "Red", clRed, [&] { Key(VK_DOWN); }, clLime},
      {clBlue, "Blue", clBlue, [&] { Type("y"); }, clYellow},
      {Variant(), "", NoColor, [&] { Type("m"); }, clMaroon},
      // A colour outside the list shows as RGB text.
      {0x123456, "RGB: 86, 52, 18", 0x123456, [&] { Type("b"); }, clBlack},
      {clWhite, "White", clWhite,
       [&] {
         Key(VK_F4);
         Key(VK_UP);
         Key(VK_RETURN);
       },
       clAqua},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Shown);
    Store("Colour", c.Stored);
    EXPECT_EQ(combo->Text(), c.Shown);
    EXPECT_EQ(combo->SelectedColor(), c.ShownColor);
    EditAndLeave(combo, c.Edit);
    Table->Post();
    // Compared as integers, because the field stores the colour's number and not its name.
    EXPECT_EQ(FieldOf("Colour")->Value().AsInteger(), c.Posted.AsInteger());
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(BoundComboTest, TheColourComboWritesAStringFieldAsTheColoursName) {
  // The same control on a text field: the stored name Red is read as clRed, and the step down to
  // Lime is written back as a name.
  TfcColorCombo* combo = MakeColorCombo();
  combo->SetDataSource(Source.get());
  combo->SetDataField("Name");
  EXPECT_EQ(combo->Text(), "Red");
  EXPECT_EQ(combo->SelectedColor(), clRed);
  EditAndLeave(combo, [&] { Key(VK_DOWN); });
  Table->Post();
  EXPECT_EQ(FieldOf("Name")->AsString(), "Lime");
}

// A grid painting its cell asks the combo for the record's colour, whatever is typed into it.
TEST_F(BoundComboTest, ACellPaintedByTheColourComboShowsTheFieldsColour) {
  // PaintForCell is made public here so that the test can call it the way a grid would.
  class TCellColorCombo : public TfcColorCombo {
   public:
    using TfcColorCombo::TfcColorCombo;
    using TfcCustomColorCombo::PaintForCell;
  };
  auto* combo = new TCellColorCombo(Form);
  combo->SetParent(Form);
  combo->SetBorderStyle(bsNone);
  combo->SetBounds(10, 40, 150, 19);
  combo->SetDataSource(Source.get());
  combo->SetDataField("Name");
  combo->SetFocus();
  Settle();
  Key(VK_DOWN);
  // The combo and the field now differ, Lime against Red, so the painted colour tells which of
  // them was used.
  ASSERT_EQ(combo->Text(), "Lime") << "chosen, not yet stored";
  TBitmap cell;
  cell.SetSize(150, 19);
  // The cell is first filled with the window colour, so red at the tested pixel can only come from
  // PaintForCell.
  cell.Canvas()->Brush()->SetColor(clWindow);
  cell.Canvas()->FillRect(Rect(0, 0, 150, 19));
  combo->PaintForCell(cell.Canvas(), Rect(0, 0, 150, 19), false);
  EXPECT_EQ(ColorToRGB(cell.Canvas()->Pixels(8, 8)), clRed);
  // Painting must not store the pending choice either.
  EXPECT_EQ(FieldOf("Name")->AsString(), "Red");
}

// The row that stands for "no colour" in a list without a None entry is named like white.
TEST_F(BoundComboTest, TheNoColourRowIsStoredAsNoColourNotAsWhite) {
  TfcColorCombo* combo = MakeColorCombo();
  // Set before the combo is bound, this shows how the no-colour row is named: with the same text
  // as pure white.
  combo->SetSelectedColor(clNone);
  ASSERT_EQ(combo->Text(), "RGB: 255, 255, 255");
  combo->SetDataSource(Source.get());
  combo->SetDataField("Colour");
  ASSERT_EQ(combo->Text(), "Red");
  EditAndLeave(combo, [&] {
    Key(VK_F4);
    // End goes to the last row, the one for no colour.
    Key(VK_END);
    Key(VK_RETURN);
    EXPECT_EQ(combo->Text(), "RGB: 255, 255, 255");
  });
  Table->Post();
  // The text alone cannot tell no colour from white, so a combo that stored by its text would
  // write 0xFFFFFF here.
  EXPECT_EQ(FieldOf("Colour")->AsInteger(), clNone);
}

TEST_F(BoundComboTest, TheColourComboKeepsAReadOnlyFieldAsItIs) {
  TfcColorCombo* combo = MakeColorCombo();
  combo->SetDataSource(Source.get());
  combo->SetDataField("Colour");
  FieldOf("Colour")->SetReadOnly(true);
  // Both a step with the arrow key and a typed letter are tried, and the field keeps clRed.
  EditAndLeave(combo, [&] {
    Key(VK_DOWN);
    Type("b");
  });
  EXPECT_EQ(combo->Text(), "Red");
  EXPECT_EQ(Table->State(), dsBrowse);
  EXPECT_EQ(FieldOf("Colour")->AsInteger(), clRed);
}

TEST_F(BoundComboTest, ADataSetThatRefusesToEditKeepsTheColourCombosColour) {
  TfcColorCombo* combo = MakeColorCombo();
  combo->SetDataSource(Source.get());
  combo->SetDataField("Colour");
  Table->BeforeEdit = [](TDataSet*) { DatabaseError("Record locked by another user"); };
  EditAndLeave(combo, [&] {
    Key(VK_F4);
    Key(VK_DOWN);
    Key(VK_RETURN);
  });
  // Both the step through the open list and the Enter that takes its row ask to edit.
  EXPECT_EQ(Errors, (std::vector<std::string>{"Record locked by another user",
                                              "Record locked by another user"}));
  // Text and colour are checked apart, as the combo has to take back both after a refusal.
  EXPECT_EQ(combo->Text(), "Red");
  EXPECT_EQ(combo->SelectedColor(), clRed);
  EXPECT_EQ(Table->State(), dsBrowse);
  EXPECT_EQ(FieldOf("Colour")->AsInteger(), clRed);
}

TEST_F(BoundComboTest, AColourComboWithADataSourceButNoFieldDoesNotDropDown) {
  TfcColorCombo* combo = MakeColorCombo();
  combo->SetDataSource(Source.get());
  combo->SetFocus();
  // F4 does nothing while the combo has a data source without a field, and opens the list as soon
  // as the field is named.
  Key(VK_F4);
  EXPECT_FALSE(combo->IsDroppedDown());
  combo->SetDataField("Colour");
  Key(VK_F4);
  EXPECT_TRUE(combo->IsDroppedDown());
}

// ----- Both -----

TEST_F(BoundComboTest, FreeingTheDataSetOrTheDataSourceLeavesTheCombosUnbound) {
  TfcTreeCombo* tree = MakeTreeCombo();
  TfcColorCombo* colour = MakeColorCombo();
  // Used twice, since both combos have to be bound again after the first half. Its checks prove
  // that they show the record before something is freed.
  const auto bind = [&] {
    tree->SetDataSource(Source.get());
    tree->SetDataField("Name");
    colour->SetDataSource(Source.get());
    colour->SetDataField("Colour");
    ASSERT_EQ(tree->Text(), "Red");
    ASSERT_EQ(colour->SelectedColor(), clRed);
  };
  bind();
  // Only the table goes, the data source stays. The combos must drop the record's values at once,
  // as they are checked before the form settles.
  Table.reset();
  EXPECT_EQ(tree->Text(), "");
  EXPECT_EQ(colour->Text(), "");
  EXPECT_EQ(colour->SelectedColor(), NoColor);
  Settle();

  // A new, filled table replaces the freed one, so the second half starts from the same record.
  Table = std::make_unique<TMemoryDataSet>(nullptr);
  FillTable();
  bind();
  // Now the data source itself is freed. The combos have to forget their pointer to it, or the
  // next access would reach a dead object.
  Source.reset();
  EXPECT_EQ(tree->DataSource(), nullptr);
  EXPECT_EQ(colour->DataSource(), nullptr);
  EXPECT_EQ(tree->Text(), "");
  EXPECT_EQ(colour->SelectedColor(), NoColor);
  // Unbound again, the combos are edited as before.
  EditAndLeave(colour, [&] { Type("b"); });
  // Typing b picks Black as in the bound case, but there is no field to write to, and leaving the
  // combo raises no error.
  EXPECT_EQ(colour->Text(), "Black");
  EXPECT_TRUE(Errors.empty());
}

}  // namespace
