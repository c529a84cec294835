// Column objects, control types, check-box values, cell controls found by name and the column
// information cache of the data grid.

#include "framework/Frame.h"
#include "framework/Panel.h"
#include "inspector/wwDBDateTimePicker.h"
#include "tests/grid/wwDBGridFixture.h"

namespace {

// The fixture's fields appear as columns 1 ID, 2 Name, 3 Price and 4 Born, after the indicator in
// column 0; the column numbers below rely on this order.
class wwCustomDBGridColumnsTest : public wwDBGridFixture {
 protected:
  // A windowed control called Name, owned by Owner.
  static TPanel* Control(TComponent* Owner, const std::string& Name) {
    auto* panel = new TPanel(Owner);
    panel->SetName(Name);
    return panel;
  }
};

TEST_F(wwCustomDBGridColumnsTest, TheLastControlTypeEntryOfAFieldWinsAndTheDataSetsListFirst) {
  SetLines(Grid->ControlType(),
           {"Name;Combo;Edit1", "Price;CheckBox;1;0", "Name;CustomEdit;Edit2;T"});
  Open();
  std::string type;
  std::string parameters;
  // The dataset publishes a list of its own, empty so far: it is the one searched.
  Grid->GetControlType("Name", type, parameters);
  EXPECT_EQ(type, "");
  SetLines(&Data->ControlType, {"Name;RichEdit;Rich1"});
  Grid->GetControlType("Name", type, parameters);
  EXPECT_EQ(type, "RichEdit");

  // Switches the search to the grid's own list. Of its two Name entries the later one applies, and
  // all that follows the type is returned undivided as parameters.
  Grid->ControlInfoInDataset = false;
  Grid->GetControlType("Name", type, parameters);
  EXPECT_EQ(type, "CustomEdit");
  EXPECT_EQ(parameters, "Edit2;T");
  Grid->GetControlType("name", type, parameters);  // field names match by case
  // The type still held "CustomEdit" from the call before, so a miss has to clear it rather than
  // leave it alone.
  EXPECT_EQ(type, "");
}

// Binding drops the dataset's entries for fields it no longer has; lookup entries go with
// their links.
TEST_F(wwCustomDBGridColumnsTest, BindingPrunesTheDataSetsListsOfMissingFields) {
  for (bool inDataSet : {false, true}) {
    SetLines(&Data->ControlType, {"Gone;CheckBox;T;F", "Name;URL-Link"});
    // The lower-case price entry is kept in both runs, so a difference in letter case does not
    // count as a missing field.
    SetLines(&Data->LookupFields, {"Gone;db;t;f", "price;db;t;f"});
    SetLines(&Data->LookupLinks, {"Gone;Key", "Price;Key"});
    Grid->ControlInfoInDataset = inDataSet;
    // Detaching the grid and closing the dataset makes Open bind afresh, which is when the pruning
    // happens.
    Grid->SetDataSource(nullptr);
    Data->Close();
    Open();
    // Entries are removed only when the grid takes its control information from the dataset. The
    // valid entry was second, so its index is 1 when both stay and 0 after the removal; kept - 1
    // covers both.
    const int kept = inDataSet ? 1 : 2;
    EXPECT_EQ(Data->ControlType.Count(), kept) << inDataSet;
    EXPECT_EQ(Data->ControlType.Strings(kept - 1), "Name;URL-Link");
    EXPECT_EQ(Data->LookupFields.Count(), kept);
    EXPECT_EQ(Data->LookupLinks.Count(), kept);
    EXPECT_EQ(Data->LookupLinks.Strings(kept - 1), "Price;Key");
  }
}

TEST_F(wwCustomDBGridColumnsTest, PictureMasksComeFromTheDataSetUnlessTheGridKeepsItsOwn) {
  EXPECT_EQ(Grid->GetPictureMaskComponent(), Grid);  // no dataset yet
  Open();
  EXPECT_EQ(Grid->GetPictureMaskComponent(), Data);
  Grid->PictureMaskFromDataSet = false;
  EXPECT_EQ(Grid->GetPictureMaskComponent(), Grid);
}

TEST_F(wwCustomDBGridColumnsTest, CheckBoxValuesNeedFourTokens) {
  // The failing entries each break one condition: too few tokens, another control type, a field
  // name in the wrong case. The output strings must then stay empty.
  struct TCase {
    std::string Entry;
    bool Found;
    std::string Checked;
    std::string Unchecked;
  } cases[] = {
      {"Name;CheckBox;Y;N", true, "Y", "N"},
      {"Name;CheckBox;Y", false, "", ""},
      {"Name;Combo;Y;N", false, "", ""},
      {"name;CheckBox;Y;N", false, "", ""},
  };
  Open();
  for (const TCase& c : cases) {
    SetLines(&Data->ControlType, {c.Entry});
    std::string checked;
    std::string unchecked;
    EXPECT_EQ(Grid->GetCheckBoxValues(2, 1, checked, unchecked), c.Found) << c.Entry;
    EXPECT_EQ(checked, c.Checked) << c.Entry;
    EXPECT_EQ(unchecked, c.Unchecked) << c.Entry;
  }
  std::string checked;
  std::string unchecked;
  SetLines(&Data->ControlType, {"Name;CheckBox;Y;N"});
  EXPECT_FALSE(Grid->GetCheckBoxValues(2, 0, checked, unchecked));  // the title row
  EXPECT_FALSE(Grid->IsSelectedCheckColumn(2));
}

TEST_F(wwCustomDBGridColumnsTest, ControlsAreFoundByNameOnTheFormInFramesAndOnTheDataSetsOwner) {
  TPanel* onForm = Control(Form, "Edit1");
  auto* frame = new TFrame(Form);
  frame->SetName("Frame1");
  TPanel* inFrame = Control(frame, "Edit1");
  // Owns the dataset as a data module would. Its controls are reachable only through the grid's
  // data source, as they are not on the form.
  auto* module = new TComponent(Form);
  auto* moduleData = new TMemoryDataSet(module);
  TPanel* onModule = Control(module, "Edit9");
  auto* plain = new TComponent(Form);
  plain->SetName("Plain");
  Source->SetDataSet(moduleData);
  // A bare name finds the form's Edit1, not the one in the frame. When the part before the dot
  // leads to no match on the form, the part after it is still looked up on the dataset's owner.
  // Plain exists but is no windowed control, so it does not count.
  struct TCase {
    const char* Name;
    TWinControl* Expected;
  } cases[] = {
      {"Edit1", onForm},         {"Frame1.Edit1", inFrame},
      {"Frame1.", nullptr},      {"Nope.Edit9", onModule},
      {"Edit1.Edit9", onModule}, {"Plain", nullptr},
      {"Missing", nullptr},      {"", nullptr},
  };
  Grid->SetDataSource(Source);
  for (const TCase& c : cases) EXPECT_EQ(Grid->FindControlByName(c.Name), c.Expected) << c.Name;
}

TEST_F(wwCustomDBGridColumnsTest, WithoutOwnerFormSearchTheParentFormIsSearched) {
  // The grid is owned by one form and parented on another, each with an Edit1, so the pointer
  // returned tells which form was searched.
  auto* other = new TForm(Form);
  TPanel* onOther = Control(other, "Edit1");
  auto* grid = new TwwDBGrid(other);
  grid->SetParent(Form);
  TPanel* onForm = Control(Form, "Edit1");
  EXPECT_EQ(grid->FindControlByName("Edit1"), onOther);
  // The empty set removes ecoSearchOwnerForm.
  grid->EditControlOptions = {};
  EXPECT_EQ(grid->FindControlByName("Edit1"), onForm);
}

TEST_F(wwCustomDBGridColumnsTest, CellControlsComeFromEditEntriesOrTheDateTimePicker) {
  TPanel* edit = Control(Form, "Edit1");
  auto* picker = new TwwDBDateTimePicker(Form);
  Grid->FDateTimePickerCtl = picker;
  SetLines(&Data->ControlType, {"Name;CustomEdit;Edit1;T", "Price;CheckBox;1;0"});
  Open();
  // Name gets the control its entry names, and Born the picker because of its field type.
  // Disabling custom controls turns off both, whereas disabling the picker affects Born alone. A
  // check-box entry supplies no control.
  struct TCase {
    int Col;
    TwwEditControlOptions Options;
    TWinControl* Expected;
  } cases[] = {
      {2, {ecoSearchOwnerForm}, edit},
      {4, {ecoSearchOwnerForm}, picker},  // Born, a date/time field
      {4, {ecoSearchOwnerForm, ecoDisableDateTimePicker}, nullptr},
      {3, {ecoSearchOwnerForm}, nullptr},
      {2, {ecoSearchOwnerForm, ecoDisableCustomControls}, nullptr},
      {4, {ecoSearchOwnerForm, ecoDisableCustomControls}, nullptr},
  };
  for (const TCase& c : cases) {
    Grid->EditControlOptions = c.Options;
    TWinControl* control = nullptr;
    EXPECT_EQ(Grid->GetCellControl(c.Col, 1, control), c.Expected != nullptr) << c.Col;
    // When no control is found only the return value is checked; nothing is assumed about the
    // output argument.
    if (c.Expected) {
      EXPECT_EQ(control, c.Expected) << c.Col;
    }
  }
}

TEST_F(wwCustomDBGridColumnsTest, TheColumnCacheHoldsOneItemPerColumnWithItsControl) {
  TPanel* edit = Control(Form, "Edit1");
  Grid->FDateTimePickerCtl = new TwwDBDateTimePicker(Form);
  // The last two entries cannot be resolved: one names a control that does not exist and the other
  // names none. Their cached type therefore has to be empty, as if there were no entry.
  SetLines(&Data->ControlType,
           {"Name;CustomEdit;Edit1;T", "Price;CheckBox;1;0", "ID;Combo;Missing", "Born;RichEdit"});
  Open();
  ASSERT_EQ(Grid->ColInfoCount(), Grid->ColCount());
  struct TCase {
    int Col;
    const char* Type;
    TWinControl* Control;
    bool AlwaysPaint;
  } cases[] = {
      {0, "", nullptr, false},         {1, "", nullptr, false}, {2, "CustomEdit", edit, true},
      {3, "CheckBox", nullptr, false}, {4, "", nullptr, false},  // the picker is no column control
                                                                 // of its own
  };
  for (const TCase& c : cases) {
    TwwCacheColInfoItem* item = Grid->ColInfo(c.Col);
    EXPECT_EQ(item->ControlType, c.Type) << c.Col;
    EXPECT_EQ(item->Control, c.Control) << c.Col;
    EXPECT_EQ(item->AlwaysPaint, c.AlwaysPaint) << c.Col;
    EXPECT_TRUE(item->WhiteBackground);
  }
  EXPECT_EQ(Grid->ColInfo(3)->Parameters, "1;0");

  // Without cell controls the edit types go; the others stay.
  Grid->EditControlOptions = {ecoSearchOwnerForm, ecoDisableCustomControls};
  // Changing the grid's options has the column information built again, this time under the new
  // EditControlOptions.
  Grid->SetOptions(Grid->Options() - TwwDBGridOptions{dgTitles});
  EXPECT_EQ(Grid->ColInfo(2)->ControlType, "");
  EXPECT_EQ(Grid->ColInfo(2)->Control, nullptr);
  EXPECT_EQ(Grid->ColInfo(3)->ControlType, "CheckBox");
}

TEST_F(wwCustomDBGridColumnsTest, ColumnsReadTheirEntriesAndTheDefaultColumnAnswersNothing) {
  Grid->SetUseTFields(false);
  // The tokens are field name, width, label, read-only flag and group header. Price leaves out the
  // last two, and the width of Name is deliberately not a number.
  SetLines(Grid->Selected(), {"ID\t4\tNo.\tT\tKeys", "Name\tabc\tWho\tF\tKeys", "Price\t8\tCost"});
  Open();
  TwwColumn* id = Grid->ColumnByIndex(0);
  EXPECT_EQ(id->FieldName(), "ID");
  EXPECT_TRUE(id->ReadOnly());
  EXPECT_EQ(id->GroupHeaderName(), "Keys");
  EXPECT_EQ(id->DisplayLabel(), "No.");
  EXPECT_EQ(id->DisplayWidth(), 4);
  EXPECT_EQ(Grid->ColumnByName("name")->DisplayWidth(), 20);  // no number: the field's
  EXPECT_EQ(Grid->ColumnByIndex(2)->GroupHeaderName(), "");

  // An index outside the list or an unknown name yields a usable column object instead of null, so
  // callers need no check. Text set on it must not be kept.
  for (TwwColumn* none :
       {Grid->ColumnByIndex(3), Grid->ColumnByIndex(-1), Grid->ColumnByName("x")}) {
    EXPECT_EQ(none->FieldName(), "");
    EXPECT_FALSE(none->ReadOnly());
    EXPECT_EQ(none->GroupHeaderName(), "");
    EXPECT_EQ(none->DisplayWidth(), 0);
    none->SetFooterText("kept nowhere");
    EXPECT_EQ(none->FooterText(), "");
  }
}

TEST_F(wwCustomDBGridColumnsTest, FooterTextsSurviveANewLayout) {
  Open();
  Grid->ColumnByName("Price")->SetFooterText("7.5");
  // Hiding ID moves Price from index 2 to 1. The footer text has to follow the field and not the
  // position.
  Data->FieldByName("ID")->SetVisible(false);
  EXPECT_EQ(Grid->ColumnByIndex(1)->FieldName(), "Price");
  EXPECT_EQ(Grid->ColumnByIndex(1)->FooterText(), "7.5");
}

TEST_F(wwCustomDBGridColumnsTest, SelectedTokensAreRewrittenOneAtATime) {
  TStringList list;
  SetLines(&list, {"ID\t4\tNo.", "Name\t20\tWho\tT\tGroup"});
  // Tokens count from 0 at the field name, so 1 is the width and 3 the read-only flag. The entry
  // can be chosen by name in either case or by index, and an unknown name changes nothing.
  SetSelectedEntryToken(&list, "id", "6", 1);
  SetSelectedEntryToken(&list, 1, "", 3);
  SetSelectedEntryToken(&list, "Gone", "1", 1);
  // The missing read-only flag is filled in as F when the entry is rewritten, although only the
  // width was set.
  EXPECT_EQ(list.Strings(0), "ID\t6\tNo.\tF");
  EXPECT_EQ(list.Strings(1), "Name\t20\tWho\tF\tGroup");
  EXPECT_EQ(GetSelectedEntryToken(&list, "NAME", 4), "Group");
  EXPECT_EQ(GetSelectedEntryToken(&list, "Gone", 1), "");
}

TEST_F(wwCustomDBGridColumnsTest, AGroupHeaderSpansItsAdjacentColumns) {
  Grid->SetUseTFields(false);
  SetLines(Grid->Selected(), {"ID\t4\tNo.\tF\tKeys", "Name\t10\tWho\tF\tKeys", "Price\t8\tCost"});
  Open();
  int first = 0;
  int last = 0;
  TRect band;
  // Asked about column 2, the method has to extend to the left as well, because column 1 carries
  // the same header.
  Grid->GetGroupHeaderRect(2, 0, first, last, false, band);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  EXPECT_EQ(band.Left, Grid->GetCellRect(1, 0).Left);
  EXPECT_EQ(band.Right, Grid->GetCellRect(2, 0).Right);
  // The band takes the upper half of the title row.
  EXPECT_EQ(band.Bottom - band.Top, Grid->RowHeights(0) / 2);
  // A column without a group header forms a span of its own, with first and last both 3.
  Grid->GetGroupHeaderRect(3, 0, first, last, false, band);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 3);
}

TEST_F(wwCustomDBGridColumnsTest, TheCellControlIsPlacedOverTheCurrentCell) {
  TPanel* edit = Control(Form, "Edit1");
  // With the grid as parent, the control's bounds are in the same coordinates as GetCellRect.
  edit->SetParent(Grid);
  SetLines(&Data->ControlType, {"Name;CustomEdit;Edit1"});
  Open();
  Grid->SetCol(2);
  // Moves to the second record, which is grid row 2 because the titles take row 0.
  Data->Next();
  Grid->PlaceCellControl();
  EXPECT_EQ(Grid->ActiveCellControl(), edit);
  EXPECT_EQ(edit->BoundsRect(), Grid->GetCellRect(2, 2));

  // The grid must forget a control that is destroyed while active, or it would keep a dangling
  // pointer.
  delete edit;
  EXPECT_EQ(Grid->ActiveCellControl(), nullptr);
}

}  // namespace
