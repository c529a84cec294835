// The data-aware label: it shows its field of the current record, a memo whole, its own
// caption without a field, the field's text in a copy painted for another record, and goes
// back to its own caption when the dataset or the data source goes away; the dataset actions
// handed to it work on its dataset.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/fcLabel.h"
#include "framework/Bitmap.h"
#include "framework/TestInput.h"
#include "framework/db/DataLink.h"
#include "tests/controls/fcBoundTableFixture.h"
#include "tests/db/DataSetActionsProbe.h"

namespace {

// Form, Table and Source come from the bound-table fixture. The label is made with Form as its
// owner, so the tests keep only a plain pointer to it.
class DBLabelTest : public testing::Test, protected BoundTableFixture {
 protected:
  void SetUp() override {
    Label = new TfcLabel(Form);
    Label->SetParent(Form);
    Label->SetBounds(10, 10, 120, 17);
    // Differs from every field value the tests expect, so reading it back proves that the label
    // fell back to its own text.
    Label->SetCaption("Own caption");
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }
  void Bind(const std::string& Field) {
    Label->SetDataSource(Source.get());
    Label->SetDataField(Field);
  }

  // The sizes are compared first, so the loop never reads a pixel outside the second bitmap.
  static bool SameImage(TBitmap* A, TBitmap* B) {
    if (A->Width() != B->Width() || A->Height() != B->Height()) return false;
    for (int y = 0; y < A->Height(); ++y)
      for (int x = 0; x < A->Width(); ++x)
        if (A->Canvas()->Pixels(x, y) != B->Canvas()->Pixels(x, y)) return false;
    return true;
  }

  TfcLabel* Label = nullptr;
};

TEST_F(DBLabelTest, ShowsItsFieldOfTheCurrentRecord) {
  struct Case {
    const char* Field;
    const char* First;
    const char* Second;
  };
  // The second record's memo is empty, and the label must then show an empty text, not fall back
  // to its own caption.
  const Case cases[] = {
      {"Name", "Red", "Blue"},
      {"Colour", "255", "16711680"},
      // A memo shows its whole text, not the "(MEMO)" of its display text.
      {"Notes", "First line\r\nSecond line", ""},
      {"Born", "2/3/2001", "12/31/1999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Field);
    // The previous case left the table on the second record; without going back, the next field
    // would be compared with the wrong row.
    Table->First();
    Bind(c.Field);
    EXPECT_EQ(Label->Caption(), c.First);
    Table->Next();
    EXPECT_EQ(Label->Caption(), c.Second);
  }
}

TEST_F(DBLabelTest, RightToLeftItIsMirroredUnlessItsFieldWasAlignedOnPurpose) {
  // With a fixed width of 200 the position of the text inside the box shows its alignment; a box
  // shrunk to the text would not.
  Label->SetAutoSize(false);
  Label->SetBounds(10, 10, 200, 17);
  Label->SetBiDiMode(bdRightToLeft);
  Bind("Name");
  // The leftmost dark pixel of the label's text on the screen.
  auto inkLeft = [&] {
    auto shot = TestInput::Grab(Form);
    // The ranges are the label's bounds, x from 10 to 209 and y from 10 to 26. Going column by
    // column makes the first dark pixel the leftmost one.
    for (int x = 10; x < 210; ++x)
      for (int y = 10; y < 27; ++y)
        if ((shot->Canvas()->Pixels(x, y) & 0xFFFFFF) < 0x404040) return x;
    return 210;
  };
  EXPECT_GT(inkLeft(), 150) << "a left-aligned text stands at the right";
  // The label is unbound while the alignment changes, so the binding below meets a field that is
  // already right-justified.
  Label->SetDataField("");
  Table->FieldByName("Name")->SetAlignment(taRightJustify);
  Bind("Name");
  EXPECT_FALSE(Label->UseRightToLeftAlignment());
  EXPECT_LT(inkLeft(), 20) << "the program aligned the field: the label stays left to right";
}

TEST_F(DBLabelTest, WithoutAFieldItShowsItsOwnCaption) {
  Label->SetDataSource(Source.get());
  EXPECT_EQ(Label->Caption(), "Own caption");
  // An unknown field name is not an error here; it counts as having no field.
  Label->SetDataField("No such field");
  EXPECT_EQ(Label->Caption(), "Own caption");
  Label->SetDataField("Name");
  EXPECT_EQ(Label->Caption(), "Red");
  Label->SetDataField("");
  EXPECT_EQ(Label->Caption(), "Own caption");
}

TEST_F(DBLabelTest, DesignedWithAnEmptyCaptionAndADataSourceItShowsItsName) {
  Label->SetName("LabelName");
  Label->SetCaption("");
  Label->SetDataSource(Source.get());
  // The pair stands for reading the label from a form. The name replaces the empty caption only
  // when loading ends in design mode, so the same pair runs once without it and once with it.
  Label->BeginLoading();
  Label->EndLoading();
  EXPECT_EQ(Label->Caption(), "");
  Form->SetDesigning(true);
  Label->BeginLoading();
  Label->EndLoading();
  EXPECT_EQ(Label->Caption(), "LabelName");
  Form->SetDesigning(false);
}

TEST_F(DBLabelTest, ACopyPaintedForAGridShowsTheFieldText) {
  Label->SetAutoSize(false);
  Label->SetBounds(10, 10, 120, 17);
  // An unbound label of the same size with the caption "Red" gives the image that the copy must
  // match pixel by pixel.
  auto* reference = new TfcLabel(Form);
  reference->SetParent(Form);
  reference->SetAutoSize(false);
  reference->SetBounds(10, 40, 120, 17);
  reference->SetCaption("Red");
  Bind("Name");
  // The program writes over the caption; the copy still shows the record.
  Label->SetCaption("Typed over");
  Settle();
  const std::unique_ptr<TBitmap> expected = TestInput::Grab(reference);
  // Shows that the typed caption really is on the screen, so the match below can only come from
  // the paint-copy state.
  EXPECT_FALSE(SameImage(TestInput::Grab(Label).get(), expected.get()));
  Label->ControlState.Include(csPaintCopy);
  Label->Invalidate();
  Settle();
  EXPECT_TRUE(SameImage(TestInput::Grab(Label).get(), expected.get()));
  Label->ControlState.Exclude(csPaintCopy);
}

TEST_F(DBLabelTest, AutoSizeCannotBeTurnedOnWhileTheDataSourceIsFixed) {
  Bind("Name");
  // Starts from off, because the step refused below is the change from off to on.
  Label->SetAutoSize(false);
  auto* link = reinterpret_cast<TFieldDataLink*>(Label->Perform(CM_GETDATALINK, 0, 0));
  ASSERT_EQ(link, Label->DataLink());
  link->SetDataSourceFixed(true);
  // Caught by hand because the message is checked as well as the type; the failure line covers the
  // case where nothing is thrown.
  try {
    Label->SetAutoSize(true);
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, "Operation not allowed in a DBCtrlGrid");
  }
  EXPECT_FALSE(Label->AutoSize());
  // Setting it to off must still pass without an error while the source is fixed.
  Label->SetAutoSize(false);
}

TEST_F(DBLabelTest, FreeingTheDataSetOrTheDataSourceLeavesTheOwnCaption) {
  Bind("Name");
  ASSERT_EQ(Label->Caption(), "Red");
  // Only the dataset goes first, with the data source still alive; further down the source goes
  // while the dataset lives.
  Table.reset();
  EXPECT_EQ(Label->Caption(), "Own caption");
  EXPECT_EQ(Label->Field(), nullptr);

  Table = std::make_unique<TMemoryDataSet>(nullptr);
  FillTable();
  Bind("Name");
  ASSERT_EQ(Label->Caption(), "Red");
  Source.reset();
  EXPECT_EQ(Label->DataSource(), nullptr);
  EXPECT_EQ(Label->Caption(), "Own caption");
  // Painting must work with no data source left to ask for a text.
  Label->Repaint();
}

class DBLabelActionsTest : public DBLabelTest, protected DataSetActionsProbe {};

TEST_F(DBLabelActionsTest, HandsDataSetActionsToItsLink) {
  Bind("Name");
  ExpectActionsFollow(Label, Table.get());
  // The actions moved the table to its second record, and the label followed.
  EXPECT_EQ(Label->Caption(), "Blue");
  Label->SetDataSource(nullptr);
  EXPECT_FALSE(Label->UpdateAction(Next)) << "no dataset to work on";
}

}  // namespace
