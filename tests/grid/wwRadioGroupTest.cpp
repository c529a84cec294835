/*
 * Drives a data-bound radio group through simulated mouse and keyboard input, first alone on a
 * form and then as the cell control of a data grid, and checks selection, field values, layout and
 * painted pixels. The fixture gives each test a fresh form, dataset, group, edit and grid. A test
 * calls Bind() when it needs the field linked and Show() before it moves the focus, clicks or
 * grabs the screen. Painted results are read back in two ways: TestInput::Grab takes what a shown
 * window displays, while PaintTo draws into a bitmap. Geometry is asked of the buttons themselves
 * and compared with those pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwButtonMirroring.h"
#include "grid/wwDBGrid.h"
#include "grid/wwRadioGroup.h"

namespace {

// Clearing first lets a test call this on the lists SetUp has already filled, without the old
// lines staying in front.
void SetLines(TStrings* List, const std::vector<std::string>& Lines) {
  List->Clear();
  for (const std::string& line : Lines) List->Add(line);
}

// 13 by 13 pictures, each filled with one of Colors.
std::unique_ptr<TImageList> SolidPictures(std::initializer_list<TColor> Colors) {
  // The list has no owner component, so the returned unique_ptr is what frees it. A test that
  // hands the raw pointer to the group must detach it before that happens.
  auto images = std::make_unique<TImageList>(nullptr);
  images->SetWidth(13);
  images->SetHeight(13);
  for (TColor color : Colors) {
    TBitmap picture;
    picture.SetSize(13, 13);
    picture.Canvas()->Brush()->SetColor(color);
    picture.Canvas()->FillRect(Rect(0, 0, 13, 13));
    images->Add(&picture, nullptr);
  }
  return images;
}

// A radio group of three colours on a form beside an edit, over a table of ID and Color
// (a text field holding "R", "B", "X" and null); a data grid on the same form can take the
// group as its cell control.
class wwRadioGroupTest : public ::testing::Test {
 protected:
  // Item i and value i belong together: "Green" at index 1 stores "G". The rows cover two values
  // that have an item, one that has none ("X") and a null, and their IDs equal their record
  // numbers 1 to 4. The dataset stays closed here, so tests that need no data run unbound.
  void SetUp() override {
    TMemoryCursor& store = Data->Store();
    store.AddFieldDef("ID", ftInteger);
    store.AddFieldDef("Color", ftString, 10);
    store.AppendRow({1, "R"});
    store.AppendRow({2, "B"});
    store.AppendRow({3, "X"});
    store.AppendRow({4, Variant()});
    Source->SetDataSet(Data);
    Form->SetBounds(40, 30, 520, 320);
    Group->SetParent(Form);
    // The layout tests compute with this size. The odd width of 203 leaves a pixel over when two
    // columns share it, which shows where the remainder goes.
    Group->SetBounds(10, 200, 203, 100);
    Group->SetCaption("Colour");
    SetLines(Group->Items(), {"Red", "Green", "Blue"});
    SetLines(Group->Values(), {"R", "G", "B"});
    Other->SetParent(Form);
    Other->SetBounds(400, 220, 100, 24);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 400, 190);
  }
  void TearDown() override { delete Form; }

  // Kept out of SetUp so that a test can bind another field instead, or none. Once this has run,
  // moving the dataset to another record changes the group's selection.
  void Bind() {
    Data->Open();
    Group->SetDataSource(Source);
    Group->SetDataField("Color");
  }
  // A failing ASSERT_TRUE leaves this helper but not the test that called it, so the test's later
  // checks still run and may fail as a consequence. The same holds for Focus.
  void Show() {
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  }
  // Waits until the control itself reports the focus, so that the key presses which follow go to a
  // button that really has it.
  void Focus(TWinControl* Control) {
    Control->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([Control] { return Control->Focused(); }));
  }
  // Reads the state of the buttons rather than ItemIndex, so a test can notice when the two
  // disagree or when two buttons are checked at once.
  std::vector<bool> CheckedButtons() const {
    std::vector<bool> checked;
    for (int i = 0; i < Group->ButtonCount(); ++i) checked.push_back(Group->Buttons(i)->Checked());
    return checked;
  }

  // Must stay the first of these members: they are initialized in the order of declaration, and
  // the others take the form as their owner. For the same reason deleting the form in TearDown
  // frees them too.
  TForm* Form = new TForm(nullptr);
  TMemoryDataSet* Data = new TMemoryDataSet(Form);
  TDataSource* Source = new TDataSource(Form);
  TwwDBGrid* Grid = new TwwDBGrid(Form);
  TwwRadioGroup* Group = new TwwRadioGroup(Form);
  TCustomEdit* Other = new TCustomEdit(Form);
};

// --- Items, values and selection ---------------------------------------------------------------

TEST_F(wwRadioGroupTest, ItemValuesFallBackToTheItemTextAndTheFirstOfEqualValuesWins) {
  // Expected may be longer than Items; the additional entry asks for an index past the last item,
  // which has to give an empty string. With items Red, Green and values "R", "" the answers for 0,
  // 1 and 2 are "R", then "Green" from the item's text, then "".
  struct Case {
    std::vector<std::string> Items, Values;
    std::vector<std::string> Expected;
    const char* Why;
  } cases[] = {
      {{"Red", "Green"}, {"R", ""}, {"R", "Green", ""}, "an empty line stores the item's text"},
      {{"Red", "Green", "Blue"}, {"R"}, {"R", "Green", "Blue"}, "items beyond the values"},
      {{"Red", "Green"}, {}, {"Red", "Green", ""}, "no values at all"},
  };
  for (const Case& c : cases) {
    SetLines(Group->Items(), c.Items);
    SetLines(Group->Values(), c.Values);
    for (size_t i = 0; i < c.Expected.size(); ++i)
      EXPECT_EQ(Group->GetItemValue(static_cast<int>(i)), c.Expected[i]) << c.Why << ", item " << i;
  }
  SetLines(Group->Items(), {"Red", "Scarlet", "Blue"});
  SetLines(Group->Values(), {"R", "R", "B"});
  Group->SetValue("R");
  EXPECT_EQ(Group->ItemIndex(), 0) << "two items store R: the first is selected";
  EXPECT_EQ(Group->GetDisplayText("R"), "Red");
  EXPECT_EQ(Group->GetDisplayText("B"), "Blue");
  // "b" equals none of the stored values, and a value without an item has no display text, so the
  // result is empty instead of the value itself.
  EXPECT_EQ(Group->GetDisplayText("b"), "") << "values compare with their case";
}

TEST_F(wwRadioGroupTest, ColumnsAreClampedAndFewerItemsPullTheSelectionToTheLast) {
  // The accepted range is 1 to 16: 0 and -2 rise to 1, 40 falls to 16, and 3 passes unchanged.
  for (auto [written, kept] : {std::pair{0, 1}, {40, 16}, {3, 3}, {-2, 1}}) {
    Group->SetColumns(written);
    EXPECT_EQ(Group->Columns(), kept) << "Columns " << written;
  }
  SetLines(Group->Items(), {"A", "B", "C", "D", "E"});
  // Selects "E", the last of five. Deleting index 3 twice removes D and then E, so three buttons
  // remain and index 4 no longer exists; the selection has to end on index 2 with its button
  // checked.
  Group->SetItemIndex(4);
  Group->Items()->Delete(3);
  Group->Items()->Delete(3);
  EXPECT_EQ(Group->ItemIndex(), 2);
  EXPECT_EQ(Group->ButtonCount(), 3);
  EXPECT_EQ(CheckedButtons(), (std::vector<bool>{false, false, true}));
  Group->SetItemIndex(9);
  EXPECT_EQ(Group->ItemIndex(), 2) << "an index past the buttons is clamped";
}

TEST_F(wwRadioGroupTest, OneButtonIsCheckedAtATimeAndNoneIsATabStop) {
  Show();
  // The order ends at index 0, which is why the value after the loop is "R". The click at x = 8
  // falls inside the 13-pixel circle at the button's left edge.
  for (int index : {1, 2, 0}) {
    TestInput::MouseClick(Group->Buttons(index), 8, Group->Buttons(index)->Height() / 2);
    EXPECT_EQ(Group->ItemIndex(), index);
    std::vector<bool> expected(3, false);
    expected[index] = true;
    EXPECT_EQ(CheckedButtons(), expected);
    // Looked at again after each click, because checking a radio button is the moment at which its
    // tab stop could be switched on.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Group->Buttons(i)->TabStop()) << "button " << i;
  }
  EXPECT_EQ(Group->Value(), "R") << "an unbound group keeps the value too";
}

TEST_F(wwRadioGroupTest, TheFieldSelectsItsItemAndAValueMatchingNoneIsKept) {
  Bind();
  std::vector<std::string> changes;
  // Attached after Bind(), so the selection made by linking the field is not recorded and the list
  // holds just the four moves below.
  Group->OnChange = [&](TObject*) { changes.push_back(Group->Value()); };
  // Neighbouring steps differ in value, so each move has to report one change. "X" and null both
  // leave ItemIndex at -1, and Value tells them apart: it keeps "X" for record 3 and is empty for
  // the null in record 4.
  struct Case {
    int RecNo;
    int ItemIndex;
    const char* Value;
  } cases[] = {{2, 2, "B"}, {3, -1, "X"}, {4, -1, ""}, {1, 0, "R"}};
  for (const Case& c : cases) {
    Data->SetRecNo(c.RecNo);
    EXPECT_EQ(Group->ItemIndex(), c.ItemIndex) << "record " << c.RecNo;
    EXPECT_EQ(Group->Value(), c.Value) << "record " << c.RecNo;
  }
  EXPECT_EQ(changes, (std::vector<std::string>{"B", "X", "", "R"}));
  // Returns to the record whose value has no item. If showing -1 counted as a choice by the user,
  // the dataset would enter edit state here and "X" could be lost.
  Data->SetRecNo(3);
  EXPECT_EQ(Data->State(), dsBrowse) << "an unknown value is not written back";
  EXPECT_EQ(Data->FieldByName("Color")->Text(), "X");
}

TEST_F(wwRadioGroupTest, AClickWritesTheItemsValueUnlessTheGroupCannotModify) {
  Bind();
  Show();
  Data->SetRecNo(1);
  TGroupButton* green = Group->Buttons(1);
  // The same click is made twice, first blocked and then allowed, so the only difference between
  // the two results is the ReadOnly setting.
  Group->SetReadOnly(true);
  EXPECT_FALSE(Group->CanModify());
  TestInput::MouseClick(green, 8, green->Height() / 2);
  EXPECT_EQ(Group->ItemIndex(), 0) << "a read-only group keeps its selection";
  EXPECT_EQ(Data->State(), dsBrowse);
  Group->SetReadOnly(false);
  TestInput::MouseClick(green, 8, green->Height() / 2);
  EXPECT_EQ(Group->ItemIndex(), 1);
  EXPECT_EQ(Data->State(), dsEdit);
  // Leaving the group is the point at which its value goes to the field; a failure there is what
  // keeps the focus in the test of the failing update. Post then stores the edited record.
  Focus(Other);
  Data->Post();
  EXPECT_EQ(Data->FieldByName("Color")->Text(), "G");
}

// The arrows choose, as in a desktop's radio group: the button they move to is checked and
// the record takes its value, Up and Down as Left and Right.
TEST_F(wwRadioGroupTest, ArrowKeysCheckTheButtonTheyMoveToAndEditTheRecord) {
  Bind();
  Show();
  Data->SetRecNo(1);
  Focus(Group->Buttons(0));
  // The keys walk from button 0 through 1, 2, 1, 0 to 1. Both directions are used with both key
  // pairs, no step runs past an end, and the last one leaves "G" to be posted.
  struct Case {
    uint16_t Key;
    int Index;
    const char* Value;
  } cases[] = {
      {VK_RIGHT, 1, "G"}, {VK_DOWN, 2, "B"}, {VK_UP, 1, "G"}, {VK_LEFT, 0, "R"}, {VK_DOWN, 1, "G"}};
  int at = 0;
  for (const Case& c : cases) {
    // The key goes to the button that holds the focus, so "at" has to follow each move before the
    // next pass.
    TestInput::KeyPress(Group->Buttons(at), c.Key);
    at = c.Index;
    SCOPED_TRACE(c.Value);
    EXPECT_TRUE(Group->Buttons(at)->Focused());
    EXPECT_EQ(Group->ItemIndex(), at);
    std::vector<bool> expected(3, false);
    expected[at] = true;
    EXPECT_EQ(CheckedButtons(), expected);
    EXPECT_EQ(Group->Value(), c.Value);
    // The first arrow starts the edit, and the later ones must keep the record in that state until
    // Post.
    EXPECT_EQ(Data->State(), dsEdit);
  }
  Focus(Other);
  Data->Post();
  EXPECT_EQ(Data->FieldByName("Color")->Text(), "G");
}

// A group that may not change its record only moves the focus.
TEST_F(wwRadioGroupTest, ArrowKeysOnlyMoveTheFocusWhenTheGroupCannotModify) {
  Bind();
  Show();
  // Exactly one thing forbids the change in each pass: first the group is read-only over writable
  // data, then the data is read-only under a writable group.
  for (bool readOnlyData : {false, true}) {
    SCOPED_TRACE(readOnlyData ? "read-only dataset" : "read-only group");
    Group->SetReadOnly(!readOnlyData);
    Data->Store().SetReadOnly(readOnlyData);
    Data->SetRecNo(1);
    // The previous pass left the focus on button 1, so it has to go back to button 0 before the
    // key is sent.
    Focus(Group->Buttons(0));
    TestInput::KeyPress(Group->Buttons(0), VK_RIGHT);
    EXPECT_TRUE(Group->Buttons(1)->Focused());
    EXPECT_EQ(Group->ItemIndex(), 0);
    // Focus and check mark part here: button 1 has the focus while button 0 stays checked, so the
    // group still shows what the record holds.
    EXPECT_EQ(CheckedButtons(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Data->State(), dsBrowse);
  }
}

TEST_F(wwRadioGroupTest, AnUpdateThatFailsOnExitKeepsTheFocusOnTheSelectedButton) {
  // The second item stores text that the integer field ID cannot take. Record 1 has ID 1, so the
  // group starts on "One".
  SetLines(Group->Items(), {"One", "Many"});
  SetLines(Group->Values(), {"1", "lots"});
  Data->Open();
  Group->SetDataSource(Source);
  Group->SetDataField("ID");
  Show();
  Data->SetRecNo(1);
  TGroupButton* many = Group->Buttons(1);
  TestInput::MouseClick(many, 8, many->Height() / 2);
  // The group accepts the choice at once; the conversion to an integer is tried later, when the
  // focus leaves. Without this check the throw below might have another cause.
  ASSERT_EQ(Group->Value(), "lots");
  // Calls SetFocus directly, since the exception has to come out of the move itself and the focus
  // is not expected to arrive at the edit.
  EXPECT_ANY_THROW(Other->SetFocus()) << "\"lots\" is no integer";
  EXPECT_TRUE(many->Focused());
  // Escape drops the pending "lots" and reads the field again, so the user has a way out of a
  // value that cannot be stored.
  TestInput::KeyPress(many, VK_ESCAPE);
  EXPECT_EQ(Group->Value(), "1") << "Escape shows the field again";
  EXPECT_EQ(Group->ItemIndex(), 0);
}

TEST_F(wwRadioGroupTest, TabLeavesTheGroupFromAnyButtonAndEnteringItFocusesTheSelectedButton) {
  Show();
  Group->SetItemIndex(2);
  // Starts on a button that is not the selected one. If the other buttons were tab stops, Tab
  // would stop at button 1 instead of reaching the edit.
  Focus(Group->Buttons(0));
  TestInput::KeyPress(Group->Buttons(0), VK_TAB);
  EXPECT_TRUE(TestInput::WaitUntil([this] { return Other->Focused(); }))
      << "the other buttons are no tab stops";
  // The focus is given to the group itself, which passes it on to button 2, the selected one.
  // HasFocusWithin must then be true although the focus is on a child.
  Group->SetFocus();
  EXPECT_TRUE(TestInput::WaitUntil([this] { return Group->Buttons(2)->Focused(); }));
  EXPECT_TRUE(Group->HasFocusWithin);
}

// --- Layout ------------------------------------------------------------------------------------

TEST_F(wwRadioGroupTest, FiveItemsInTwoColumnsTakeThreeRowsAndNoSpacingGivesTheRestToTheLast) {
  // Items run down a column before the next one starts: five items in two columns need three rows,
  // so A, B, C stand in the first column and D, E in the second.
  SetLines(Group->Items(), {"A", "B", "C", "D", "E"});
  Group->SetColumns(2);
  Group->SetShowGroupCaption(false);
  // The group is 203 x 100. Without a border the cells start at (5, 2); with one at (9, 3).
  struct Case {
    // With NoSpacing the expected cells share 199 by 100 pixels. 199 / 2 gives 99 and a rest of 1,
    // so the columns are 99 and 100 wide; 100 / 3 gives 33 and a rest of 1, so the rows are 33, 33
    // and 34 high. Without it the cells are equal and the rest stays unused.
    bool ShowBorder, NoSpacing;
    TRect Expected[5];
  } cases[] = {
      {false,
       false,
       {Bounds(5, 2, 98, 32), Bounds(5, 34, 98, 32), Bounds(5, 66, 98, 32), Bounds(103, 2, 98, 32),
        Bounds(103, 34, 98, 32)}},
      {false,
       true,
       {Bounds(5, 2, 99, 33), Bounds(5, 35, 99, 33), Bounds(5, 68, 99, 34), Bounds(104, 2, 100, 33),
        Bounds(104, 35, 100, 33)}},
      {true,
       false,
       {Bounds(9, 3, 94, 31), Bounds(9, 34, 94, 31), Bounds(9, 65, 94, 31), Bounds(103, 3, 94, 31),
        Bounds(103, 34, 94, 31)}},
  };
  for (const Case& c : cases) {
    Group->SetShowBorder(c.ShowBorder);
    Group->SetNoSpacing(c.NoSpacing);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Group->Buttons(i)->BoundsRect(), c.Expected[i])
          << "button " << i << (c.ShowBorder ? ", border" : "")
          << (c.NoSpacing ? ", no spacing" : "");
  }
}

TEST_F(wwRadioGroupTest, ARightToLeftGroupRunsItsColumnsFromTheRightWithItsCaptionThere) {
  SetLines(Group->Items(), {"A", "B", "C", "D", "E"});
  Group->SetColumns(2);
  Group->SetShowBorder(false);
  Group->SetBiDiMode(bdRightToLeft);
  // Left to right the cells are Bounds(5, 2, 98, 32) and Bounds(103, 2, 98, 32).
  EXPECT_EQ(Group->Buttons(0)->BoundsRect(), Bounds(203 - 5 - 98, 2, 98, 32));
  // D heads the second column. Mirroring a cell of width 98 at x = 103 in a group 203 wide gives
  // 203 - 103 - 98 = 2, so this column moves to the left edge, while A goes to x = 100.
  EXPECT_EQ(Group->Buttons(3)->BoundsRect(), Bounds(203 - 103 - 98, 2, 98, 32));
  EXPECT_EQ(Group->Buttons(3)->BiDiMode(), bdRightToLeft);
  Group->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(Group->Buttons(0)->BoundsRect(), Bounds(5, 2, 98, 32)) << "and back";
  // With a border the caption breaks the top line at the right.
  Group->SetShowBorder(true);
  Group->SetBiDiMode(bdRightToLeft);
  // Gives form and group a colour unlike that of the border, so that a pixel in the shadow colour
  // can be taken for the line.
  Form->SetColor(clAqua);
  Group->SetColor(clAqua);
  Show();
  Group->Invalidate();
  Application->ProcessMessages();
  auto shot = TestInput::Grab(Group);
  // The canvas measures with whatever font is selected in it. It must be the group's own, or the
  // computed line height and caption width would not fit what was painted.
  Group->Canvas()->SetFont(Group->Font());
  // The top line runs through the middle of the caption's height: a text 13 pixels high puts it at
  // 13 / 2 - 1 = 5.
  const int lineY = Group->Canvas()->TextHeight("0") / 2 - 1;
  const int captionWidth = Group->Canvas()->TextWidth("Colour");
  // The gap begins 10 pixels plus the caption's width from the right edge, and half the caption's
  // width leads to its middle.
  const int gapMiddle = Group->Width() - captionWidth - 10 + captionWidth / 2;
  EXPECT_NE(shot->Canvas()->Pixels(gapMiddle, lineY), ColorToRGB(clBtnShadow));
  EXPECT_EQ(shot->Canvas()->Pixels(4, lineY), ColorToRGB(clBtnShadow)) << "the line runs on left";
  // This is where the middle of the gap lies when the caption stands at the left; an unbroken line
  // here shows that the gap has moved and was not merely added.
  EXPECT_EQ(shot->Canvas()->Pixels(8 + captionWidth / 2, lineY), ColorToRGB(clBtnShadow));
}

// Read right to left, the caption "abc 123 !" shows the same red ink as "! abc 123" read
// left to right, as a group box's caption does.
TEST_F(wwRadioGroupTest, TheCaptionReadsRightToLeft) {
  // Without items there are no button captions in the same font, so all the red ink found comes
  // from the group's caption.
  Group->Items()->Clear();
  Group->Font()->SetColor(clRed);
  Show();
  auto ink = [this](const std::string& Caption, TBiDiMode Mode) {
    Group->SetCaption(Caption);
    Group->SetBiDiMode(Mode);
    // The paint has to be requested and its message handled before the grab, or the picture could
    // still show the previous caption.
    Group->Invalidate();
    Application->ProcessMessages();
    auto shot = TestInput::Grab(Group);
    std::vector<TPoint> points;
    // Points are gathered row by row from the top left, so two equal lists mean the same pixels at
    // the same places, not just the same amount of ink.
    for (int y = 0; y < shot->Height(); ++y)
      for (int x = 0; x < shot->Width(); ++x)
        if (shot->Canvas()->Pixels(x, y) == clRed) points.push_back({x, y});
    return points;
  };
  // This mode changes the reading order but leaves the alignment alone, so the caption stays at
  // the left and can be compared point by point.
  const std::vector<TPoint> read = ink("abc 123 !", bdRightToLeftReadingOnly);
  // Two empty lists would be equal as well, so the comparison proves something only if ink was
  // found.
  EXPECT_FALSE(read.empty());
  EXPECT_EQ(read, ink("! abc 123", bdLeftToRight));
  // Shows that the mode matters: the same text without right-to-left reading has to look
  // different.
  EXPECT_NE(read, ink("abc 123 !", bdLeftToRight));
}

TEST_F(wwRadioGroupTest, FlippingTheFormMovesTheGroupButNotItsButtons) {
  SetLines(Group->Items(), {"A", "B", "C", "D", "E"});
  Group->SetColumns(2);
  Group->SetBiDiMode(bdRightToLeft);
  // Taken before the flip and relative to the group. The group mirrors its own columns already; if
  // FlipChildren reached the buttons too, they would be mirrored twice and A would return to the
  // left.
  const TRect first = Group->Buttons(0)->BoundsRect(), fourth = Group->Buttons(3)->BoundsRect();
  const int left = Group->Left();
  Form->FlipChildren(true);
  EXPECT_EQ(Group->Left(), Form->ClientWidth() - left - Group->Width());
  EXPECT_EQ(Group->Buttons(0)->BoundsRect(), first) << "A stays in the right column";
  EXPECT_EQ(Group->Buttons(3)->BoundsRect(), fourth);
}

TEST_F(wwRadioGroupTest, ARightToLeftButtonDrawsItsGlyphAtTheRight) {
  auto* button = new TwwRadioButton(Form);
  button->SetParent(Form);
  button->SetBounds(250, 200, 100, 21);
  button->SetCaption("Red");
  // GetGlyphRect gives the place as it is left to right. For a button 100 wide a circle at 0 to 13
  // is therefore expected at 87 to 100 once mirrored.
  const TRect glyph = button->GetGlyphRect();
  button->SetBiDiMode(bdRightToLeft);
  TBitmap target;
  target.SetSize(100, 21);
  button->PaintTo(target.Canvas(), 0, 0);
  const TColor back = ColorToRGB(button->Color());
  // Counts the pixels in the glyph's rows that differ from the button's background; the comparison
  // adds 1 or 0.
  auto inkIn = [&](int Left, int Right) {
    int count = 0;
    for (int y = glyph.Top; y < glyph.Bottom; ++y)
      for (int x = Left; x < Right; ++x) count += target.Canvas()->Pixels(x, y) != back;
    return count;
  };
  EXPECT_GT(inkIn(100 - glyph.Right, 100 - glyph.Left), 20) << "the circle at the right";
  // The caption is short enough to leave the left end blank, so any ink here would be a circle
  // that was not moved.
  EXPECT_EQ(inkIn(glyph.Left, glyph.Right), 0) << "none where it stood";
}

TEST_F(wwRadioGroupTest, TheBorderLineBreaksForTheCaptionAndAGroupWithoutCaptionDrawsNone) {
  Form->SetColor(clAqua);
  Group->SetColor(clAqua);
  Show();
  auto shot = [this] {
    Group->Invalidate();
    Application->ProcessMessages();
    return TestInput::Grab(Group);
  };
  std::unique_ptr<TBitmap> captioned = shot();
  TCanvas* c = captioned->Canvas();
  Group->Canvas()->SetFont(Group->Font());
  // Measured while the group still has a caption, and used again for the plain picture to look at
  // the very place where the line had been.
  const int lineY = Group->Canvas()->TextHeight("0") / 2 - 1;
  const int gapMiddle = 8 + Group->Canvas()->TextWidth("Colour") / 2;
  EXPECT_EQ(c->Pixels(4, lineY), ColorToRGB(clBtnShadow)) << "the top line left of the caption";
  // The border is two lines, a dark one and a light one a pixel below it, which together look
  // engraved.
  EXPECT_EQ(c->Pixels(4, lineY + 1), ColorToRGB(clBtnHighlight)) << "its etched light line";
  EXPECT_EQ(c->Pixels(0, Group->Height() / 2), ColorToRGB(clBtnShadow)) << "the left line";
  EXPECT_NE(c->Pixels(gapMiddle, lineY), ColorToRGB(clBtnShadow)) << "the gap for the caption";
  // ShowBorder is left as it was; the empty caption alone has to remove the border, at the left
  // side as well as at the top.
  Group->SetCaption("");
  std::unique_ptr<TBitmap> plain = shot();
  EXPECT_EQ(plain->Canvas()->Pixels(0, Group->Height() / 2), clAqua);
  EXPECT_EQ(plain->Canvas()->Pixels(4, lineY), clAqua);
}

// --- The buttons' glyph --------------------------------------------------------------------------

TEST_F(wwRadioGroupTest, TheGlyphStandsAtButtonXWithoutTheCheckBoxsIndents) {
  TwwRadioButton* button = new TwwRadioButton(Form);
  button->SetParent(Form);
  button->SetBounds(250, 200, 100, 21);
  // The frame moves the glyph in by 1 pixel and ButtonX by its own value, while a grid as parent
  // adds nothing. With taLeftJustify the text goes left and the glyph right: 100 - 2 - 6 - 2 - 6 =
  // 84, so it covers 84 to 97. The top is 21 / 2 - 6 = 4 in every case.
  struct Case {
    bool InGrid, FrameLeft;
    int ButtonX;
    TLeftRight Alignment;
    int Left;
  } cases[] = {
      {false, false, 0, taRightJustify, 0},
      {false, false, 3, taRightJustify, 3},
      {false, true, 0, taRightJustify, 1},
      {true, false, 0, taRightJustify, 0},
      {false, false, 2, taLeftJustify, 100 - 2 - 6 - 2 - 6},
  };
  for (const Case& c : cases) {
    // The cast gives both branches one type. The same button is moved between form and grid, so
    // each case has to set all four properties anew.
    button->SetParent(c.InGrid ? static_cast<TWinControl*>(Grid) : Form);
    button->Frame()->SetEnabled(c.FrameLeft);
    button->Indents()->SetButtonX(c.ButtonX);
    button->SetAlignment(c.Alignment);
    const TRect glyph = button->GetGlyphRect();
    EXPECT_EQ(glyph.Left, c.Left) << "ButtonX " << c.ButtonX << (c.InGrid ? " in a grid" : "");
    EXPECT_EQ(glyph.Width(), 13);
    EXPECT_EQ(glyph.Top, 21 / 2 - 6);
  }
}

TEST_F(wwRadioGroupTest,
       OnePictureServesOnlyTheUncheckedGlyphAndGroupPicturesStandBeforeTheCaption) {
  std::unique_ptr<TImageList> glyphs = SolidPictures({clRed});
  std::unique_ptr<TImageList> pictures = SolidPictures({clLime, clBlue, clFuchsia});
  // Two separate lists: Images replaces the circle, while GlyphImages puts one picture per button
  // between circle and caption.
  Group->SetImages(glyphs.get());
  Group->SetGlyphImages(pictures.get());
  Group->SetItemIndex(1);
  const TColor expected[] = {clLime, clBlue, clFuchsia};
  for (int i = 0; i < 3; ++i) {
    TGroupButton* button = Group->Buttons(i);
    TBitmap target;
    target.SetSize(button->Width(), button->Height());
    button->PaintTo(target.Canvas(), 0, 0);
    const TRect glyph = button->GetGlyphRect();
    // The middle of the 13-pixel glyph. For an unchecked button it lies in the red picture; for
    // the checked one it lies in the dot of the system circle, because the list has no second
    // picture.
    const TColor centre = target.Canvas()->Pixels(glyph.Left + 6, glyph.Top + 6);
    EXPECT_EQ(centre, i == 1 ? ColorToRGB(clWindowText) : clRed)
        << "button " << i << ": the checked look falls back to the system circle";
    const TRect picture = button->GetGlyphImageRect();
    const TRect text = button->CalcTextRect();
    EXPECT_EQ(picture.Right, text.Left);
    // The rectangle is 15 wide: 13 for the picture and 2 as the gap before the caption. The
    // picture starts at its left, so its middle is again at 6.
    EXPECT_EQ(picture.Left, text.Left - 15);
    EXPECT_GE(picture.Left, glyph.Right + 2) << "the caption moved right to make room";
    EXPECT_EQ(target.Canvas()->Pixels(picture.Left + 6, picture.Top + 6), expected[i])
        << "each button shows the picture of its position";
  }
  // The two lists die at the end of this test body, but the group lives until TearDown. Detaching
  // them first keeps it from holding pointers to freed lists.
  Group->SetImages(nullptr);
  Group->SetGlyphImages(nullptr);
}

// Right to left the caption picture stands mirrored with glyph and caption: between the circle
// at the right and the caption left of it, its 2-pixel gap on the caption's side; without
// text the focus mark frames it there.
TEST_F(wwRadioGroupTest, RightToLeftTheCaptionPictureAndItsFocusMarkStandBetweenGlyphAndCaption) {
  std::unique_ptr<TImageList> pictures = SolidPictures({clLime, clBlue, clFuchsia});
  Group->SetGlyphImages(pictures.get());
  Group->SetBiDiMode(bdRightToLeft);
  Show();
  TGroupButton* button = Group->Buttons(0);
  ASSERT_TRUE(button->UseRightToLeftAlignment());
  // The rectangles below are given as if left to right. A span from L to R appears on screen at w
  // - R to w - L, so the glyph's right edge becomes its left edge on screen and the caption's left
  // edge its right one.
  const int w = button->ClientWidth(), middle = button->ClientHeight() / 2;
  const TRect picture = button->GetGlyphImageRect(), text = button->CalcTextRect();
  const int glyphLeft = w - button->GetGlyphRect().Right, captionRight = w - text.Left;
  auto paint = [button] {
    auto target = std::make_unique<TBitmap>();
    target->SetSize(button->Width(), button->Height());
    button->PaintTo(target->Canvas(), 0, 0);
    return target;
  };
  std::unique_ptr<TBitmap> shown = paint();
  std::vector<int> lime, ink;
  for (int x = 0; x < w; ++x) {
    const TColor c = shown->Canvas()->Pixels(x, middle);
    if (c == clLime) lime.push_back(x);
    // Dark means that red, green and blue are all below 0x60, so softened edges of the text count
    // too. Lime has a full green channel and stays out.
    const bool dark = (c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60;
    // Stops at the circle, whose own dark pixels would otherwise be taken for caption text.
    if (x < glyphLeft && dark) ink.push_back(x);
  }
  // Has to hold before front() and back() are used, which need a non-empty list.
  ASSERT_EQ(lime.size(), 13u) << "the whole picture on the middle line";
  // On screen the 15-pixel rectangle starts at the caption's right edge. Its first 2 pixels are
  // the gap, so lime runs from captionRight + 2 to captionRight + 14, which makes 13.
  EXPECT_EQ(lime.front(), captionRight + 2) << "2 pixels right of the caption";
  EXPECT_LT(lime.back(), glyphLeft) << "left of the circle";
  ASSERT_FALSE(ink.empty());
  EXPECT_LT(ink.back(), captionRight) << "the caption's text left of the picture";
  EXPECT_NE(shown->Canvas()->Pixels(picture.Left + 6, middle), clLime) << "not where it stood";

  Group->SetShowText(false);
  // The group repaints its own face on the change, not its buttons' windows.
  button->Invalidate();
  Focus(button);
  // Lets the repaint caused by Invalidate and the focus change finish before the window is
  // grabbed.
  TestInput::WaitUntilIdle();
  std::unique_ptr<TBitmap> focused = TestInput::Grab(button);
  const TColor back = ColorToRGB(button->Color());
  // Counts what differs from the background in one pixel column along the height of the picture,
  // which reveals an upright side of the focus mark.
  auto marked = [&](int X) {
    int count = 0;
    for (int y = picture.Top; y < picture.Bottom; ++y)
      count += focused->Canvas()->Pixels(X, y) != back;
    return count;
  };
  // The first column of the mirrored rectangle lies in the blank gap beside the picture, so the
  // mark is the one thing that can leave ink there.
  EXPECT_GT(marked(w - picture.Right), 0) << "the mark's side in the gap before the caption";
  EXPECT_EQ(marked(picture.Left), 0) << "none where it stood";
  Group->SetGlyphImages(nullptr);
}

// --- In a data grid ------------------------------------------------------------------------------

TEST_F(wwRadioGroupTest, RightOnTheLastButtonHandsTheFocusAndTheKeyToTheGrid) {
  Bind();
  Grid->SetDataSource(Source);
  Group->SetParent(Grid);
  Group->SetBounds(40, 40, 240, 22);
  // Three columns put the three buttons into a single row, so that Right leads from one to the
  // next and the last button is also the right end of the cell control.
  Group->SetColumns(3);
  std::vector<uint16_t> gridKeys;
  Grid->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) { gridKeys.push_back(Key); };
  Show();
  Focus(Group->Buttons(1));
  TestInput::KeyPress(Group->Buttons(1), VK_RIGHT);
  EXPECT_FALSE(Grid->Focused()) << "a button in the middle keeps the arrow";
  Focus(Group->Buttons(2));
  TestInput::KeyPress(Group->Buttons(2), VK_RIGHT);
  EXPECT_TRUE(TestInput::WaitUntil([&] { return !gridKeys.empty(); }));
  EXPECT_TRUE(Grid->Focused());
  // Exactly one key: the arrow pressed on the middle button did not reach the grid, and the one
  // from the last button arrived once.
  EXPECT_EQ(gridKeys, (std::vector<uint16_t>{VK_RIGHT}));
}

TEST_F(wwRadioGroupTest, ACopyInTheGridShowsEachRecordsItemInTheGridsTextColour) {
  Bind();
  Grid->SetDataSource(Source);
  Group->SetParent(Grid);
  Group->SetBounds(40, 40, 240, 22);
  Group->SetColumns(3);
  Show();
  // Stands in for the grid drawing a cell: the canvas comes with a yellow ground and a red font,
  // and the copy has to take up that text colour instead of the group's own.
  auto paintCopy = [this](TBitmap& Target) {
    Target.SetSize(240, 22);
    Target.Canvas()->Brush()->SetColor(clYellow);
    Target.Canvas()->FillRect(Rect(0, 0, 240, 22));
    Target.Canvas()->Font()->SetColor(clRed);
    Group->PaintTo(Target.Canvas(), 0, 0);
  };
  auto dotAt = [this](TBitmap& Target, int Index) {
    TGroupButton* button = Group->Buttons(Index);
    const TRect glyph = button->GetGlyphRect();
    // The glyph is relative to its button and the bitmap to the group, so the button's position is
    // added. The middle pixel has the text colour only when the dot is drawn.
    return Target.Canvas()->Pixels(button->Left() + glyph.Left + 6,
                                   button->Top() + glyph.Top + 6) == ColorToRGB(clWindowText);
  };
  // Record 2 holds "B" and needs the dot on the third button, record 3 holds "X" and needs none,
  // and record 1 holds "R" and needs it on the first.
  for (int recNo : {2, 3, 1}) {
    Data->SetRecNo(recNo);
    // The live group shows something else: the copy shows the record.
    Group->SetItemIndex(1);
    TBitmap copy;
    paintCopy(copy);
    // The expectation comes from the field, not from the group, whose live selection was set to
    // something else on purpose.
    const std::string value = Data->FieldByName("Color")->Text();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(dotAt(copy, i), Group->GetItemValue(i) == value) << "record " << recNo << ", " << i;
    int red = 0;
    const TRect text = Group->Buttons(0)->CalcTextRect();
    for (int y = text.Top; y < text.Bottom; ++y)
      for (int x = text.Left; x < text.Right; ++x) red += copy.Canvas()->Pixels(x, y) == clRed;
    EXPECT_GT(red, 5) << "the caption in the grid's text colour";
  }
  // The paint-copy state may last only as long as PaintTo; if it stayed set, later drawing of the
  // live group would be treated as a copy as well.
  EXPECT_FALSE(Group->ControlState.Contains(csPaintCopy));
}

TEST_F(wwRadioGroupTest, OverAFocusedGridTheButtonsTakeTheHighlightUntilTheFocusEntersTheGroup) {
  Bind();
  Grid->SetDataSource(Source);
  Group->SetParent(Grid);
  Group->SetBounds(40, 40, 240, 22);
  Group->SetColumns(3);
  Show();
  // The background right of the caption, and how many caption pixels are dark.
  auto look = [this] {
    Application->ProcessMessages();
    std::unique_ptr<TBitmap> shot = TestInput::Grab(Group->Buttons(1));
    const TRect text = Group->Buttons(1)->CalcTextRect();
    int dark = 0;
    for (int y = text.Top; y < text.Bottom; ++y)
      for (int x = text.Left; x < text.Right; ++x)
        dark += shot->Canvas()->Pixels(x, y) == ColorToRGB(clWindowText);
    // Two pixels in from the right and from the top, clear of the glyph and the caption, so this
    // is plain background.
    return std::pair{shot->Canvas()->Pixels(Group->Buttons(1)->Width() - 2, 2), dark};
  };
  Focus(Grid);
  // As the grid does when it places its cell control over the current cell.
  Group->Invalidate();
  auto [back, dark] = look();
  EXPECT_EQ(back, ColorToRGB(clHighlight));
  EXPECT_EQ(dark, 0) << "the caption in the highlight's text colour";
  // No Invalidate follows here or after the later return to the grid: the change of focus has to
  // repaint the buttons by itself.
  Focus(Group->Buttons(0));
  std::tie(back, dark) = look();
  EXPECT_EQ(back, ColorToRGB(Group->Color())) << "the focus left the grid for the group";
  EXPECT_GT(dark, 5);
  Focus(Grid);
  EXPECT_EQ(look().first, ColorToRGB(clHighlight)) << "the focus came back to the grid";
}

TEST_F(wwRadioGroupTest, InAGridAPressBesideTheGlyphOnlyFocusesTheButton) {
  Grid->SetDataSource(Source);
  Group->SetParent(Grid);
  Group->SetBounds(40, 40, 240, 22);
  Group->SetColumns(3);
  Show();
  TGroupButton* blue = Group->Buttons(2);
  // Ten pixels from the right end is outside the glyph. In a grid such a press moves the focus and
  // leaves the group without a selection, at -1.
  TestInput::MouseClick(blue, blue->Width() - 10, blue->Height() / 2);
  EXPECT_TRUE(TestInput::WaitUntil([blue] { return blue->Focused(); }));
  EXPECT_EQ(Group->ItemIndex(), -1);
  const TRect glyph = blue->GetGlyphRect();
  // Right is one past the glyph's last pixel, so Right + 2 is the third pixel beside it and the
  // last that still counts as a hit.
  TestInput::MouseClick(blue, glyph.Right + 2, glyph.Top);
  EXPECT_EQ(Group->ItemIndex(), 2) << "within three pixels of the glyph the press checks";
}

// Right to left in a right-to-left grid a press on the glyph where it is drawn checks the
// button; one where the glyph stands left to right only focuses it.
TEST_F(wwRadioGroupTest, InARightToLeftGridAPressOnTheDrawnGlyphChecksTheButton) {
  Grid->SetDataSource(Source);
  Grid->SetBiDiMode(bdRightToLeft);
  Group->SetParent(Grid);
  Group->SetBounds(40, 40, 240, 22);
  Group->SetColumns(3);
  Group->SetBiDiMode(bdRightToLeft);
  Show();
  TGroupButton* blue = Group->Buttons(2);
  const TRect glyph = blue->GetGlyphRect();
  // Mirrors the glyph within the button by hand, giving the place where the user sees it. Top and
  // bottom stay the same.
  const TRect drawn =
      Rect(blue->Width() - glyph.Right, glyph.Top, blue->Width() - glyph.Left, glyph.Bottom);
  // If the two places overlapped, one press could hit both and the clicks below would prove
  // nothing.
  ASSERT_LT(glyph.Right, drawn.Left) << "the button is wide enough for both places";
  std::unique_ptr<TBitmap> shot = TestInput::Grab(blue);
  int ink = 0;
  for (int y = drawn.Top; y < drawn.Bottom; ++y)
    for (int x = drawn.Left; x < drawn.Right; ++x)
      ink += shot->Canvas()->Pixels(x, y) == ColorToRGB(clBtnShadow);
  EXPECT_GT(ink, 5) << "the circle is drawn at the right";
  // The place where the glyph would be left to right. A hit test that forgot to mirror would check
  // the button here.
  TestInput::MouseClick(blue, glyph.Left + 3, glyph.Top + 3);
  EXPECT_TRUE(TestInput::WaitUntil([blue] { return blue->Focused(); }));
  EXPECT_EQ(Group->ItemIndex(), -1);
  TestInput::MouseClick(blue, drawn.Left + 3, drawn.Top + 3);
  EXPECT_EQ(Group->ItemIndex(), 2);
}

// A radio button in a grid takes a press beside its glyph only as a move of the focus, also
// when the press is the second of a double click (as a second synthetic click at one place
// is): standing on the grid itself or in a radio group there, left to right at the blank right
// end and right to left at the blank left end.
TEST_F(wwRadioGroupTest, InAGridPressesBesideTheGlyphNeverCheck) {
  Grid->SetDataSource(Source);
  auto* alone = new TwwRadioButton(Form);
  alone->SetParent(Grid);
  alone->SetBounds(40, 20, 200, 22);
  alone->SetCaption("Med");
  Group->SetParent(Grid);
  Group->SetBounds(40, 60, 300, 22);
  Group->SetColumns(3);
  Show();
  // The modes share the same controls, so grid, single button and group are all switched together
  // before the presses.
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    Grid->SetBiDiMode(mode);
    alone->SetBiDiMode(mode);
    Group->SetBiDiMode(mode);
    for (TwwRadioButton* button : {alone, static_cast<TwwRadioButton*>(Group->Buttons(1))}) {
      SCOPED_TRACE(std::string(mode == bdRightToLeft ? "right to left, " : "left to right, ") +
                   (button == alone ? "on the grid" : "in a group"));
      // The pass for the first mode ends with this button checked; without the reset the checks
      // for the second mode would fail at once.
      button->SetChecked(false);
      // Takes the focus away from the button, so that the wait below proves the press brought it
      // there.
      Focus(Grid);
      // Gives the glyph where it is drawn in the present mode, so the same press coordinates work
      // in both directions.
      const TRect glyph = MirroredGlyphRect(button);
      const int blank = mode == bdRightToLeft ? 4 : button->Width() - 4;
      ASSERT_FALSE(PtInRect(glyph, {blank, glyph.Top}));
      // Lets the double-click time run out, or this press would join the last one of the previous
      // pass.
      TestInput::AdvanceTime(1000);
      TestInput::MouseClick(button, blank, button->Height() / 2);
      EXPECT_TRUE(TestInput::WaitUntil([button] { return button->Focused(); }));
      EXPECT_FALSE(button->Checked()) << "a press beside the glyph only focuses";
      // No time passes before this press, so it makes a double click with the one above, which
      // takes another path than a single press and must not check either.
      TestInput::MouseClick(button, blank, button->Height() / 2);
      EXPECT_FALSE(button->Checked()) << "so does the second press of a double click";
      // Separates the press on the glyph from the two before it, so that it counts as a single
      // one.
      TestInput::AdvanceTime(1000);
      TestInput::MouseClick(button, glyph.Left + 6, glyph.Top + 6);
      EXPECT_TRUE(button->Checked()) << "a press on the glyph checks";
    }
  }
}

TEST_F(wwRadioGroupTest, ATransparentGroupShowsItsParentBehindItAndItsButtons) {
  Form->SetColor(clAqua);
  // White is unlike the form's aqua, so a group that still filled its own background would be
  // found out.
  Group->SetColor(clWhite);
  Group->SetTransparent(true);
  Show();
  // Keeps the focus, and with it any focus mark, away from the buttons that are looked at.
  Focus(Other);
  std::unique_ptr<TBitmap> group = TestInput::Grab(Group);
  // At x = 4 the point lies left of the cells, so it shows the group's own face and not that of a
  // button.
  EXPECT_EQ(group->Canvas()->Pixels(4, Group->Height() / 2), clAqua);
  TGroupButton* button = Group->Buttons(0);
  EXPECT_TRUE(button->IsTransparentActive()) << "the group hands its transparency on";
  std::unique_ptr<TBitmap> shot = TestInput::Grab(button);
  // Near the right end, past the short caption. The form has to show through two layers here, the
  // button and the group beneath it.
  EXPECT_EQ(shot->Canvas()->Pixels(button->Width() - 3, button->Height() / 2), clAqua);
}

}  // namespace
