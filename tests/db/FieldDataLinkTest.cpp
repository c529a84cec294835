/*
 * Checks how a link ties one field of a dataset to one control, showing the field as the dataset
 * moves and handing the control's text back when a post asks for it. The fixture plays the control
 * with two strings: Shown takes what OnDataChange delivers, and Typed is what OnUpdateData writes
 * to the field. Typed text reaches the field only in the order Edit, Modified, Post. The last test
 * listens to the data source itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Form.h"
#include "framework/db/Fields.h"
#include "tests/db/DataSetFixture.h"

namespace {

class FieldDataLinkTest : public ::testing::Test, public DataSetFixture {
 protected:
  // The handlers are in place before the source is connected, so that no notification is missed.
  // The dataset is still closed, so the field name is only matched with a field when a test opens
  // it.
  FieldDataLinkTest() {
    Link.SetFieldName("Name");
    Link.OnDataChange = [this](TObject*) { Shown = Link.Field() ? Link.Field()->Text() : ""; };
    Link.OnUpdateData = [this](TObject*) { Link.Field()->SetText(Typed); };
    Link.OnEditingChange = [this](TObject*) { ++EditingChanges; };
    Link.OnActiveChange = [this](TObject*) { ++ActiveChanges; };
    Link.SetDataSource(&Source);
  }
  // As a member of the derived class, Link is destroyed before the Source and Table of the base.
  TFieldDataLink Link;
  std::string Shown;
  std::string Typed;
  int EditingChanges = 0;
  int ActiveChanges = 0;
};

TEST_F(FieldDataLinkTest, ShowsItsFieldAsTheDataSetMoves) {
  EXPECT_EQ(Link.Field(), nullptr);
  Table.Open();
  EXPECT_EQ(ActiveChanges, 1);
  EXPECT_EQ(Link.Field(), Table.FieldByName("Name"));
  EXPECT_EQ(Shown, "Name 1");
  Table.Next();
  EXPECT_EQ(Shown, "Name 2");
  Table.Close();
  EXPECT_EQ(Link.Field(), nullptr);
  // One change is counted for the opening and one for the closing.
  EXPECT_EQ(ActiveChanges, 2);
}

TEST_F(FieldDataLinkTest, WritesThePendingEditOnlyWhenModified) {
  Table.Open();
  EXPECT_TRUE(Link.CanModify());
  // Set back to zero so that only the change caused by Edit is counted.
  EditingChanges = 0;
  EXPECT_TRUE(Link.Edit());
  EXPECT_EQ(EditingChanges, 1);
  Typed = "Typed";
  Table.Post();  // not marked modified: nothing written
  EXPECT_EQ(CurrentName(), "Name 1");

  Link.Edit();
  // Modified marks the control's text as pending, and only then does Post have OnUpdateData write
  // it. The mark is gone after the post.
  Link.Modified();
  Table.Post();
  EXPECT_EQ(CurrentName(), "Typed");
  EXPECT_FALSE(Link.IsModified());
}

TEST_F(FieldDataLinkTest, ResetDropsThePendingEdit) {
  Table.Open();
  Link.Edit();
  Link.Modified();
  Shown = "typing";
  // Reset clears the mark and has OnDataChange run again, which puts the field's text over what
  // was being typed.
  Link.Reset();
  EXPECT_FALSE(Link.IsModified());
  EXPECT_EQ(Shown, "Name 1");
}

TEST_F(FieldDataLinkTest, AutoEditOffKeepsTheDataSetBrowsing) {
  Source.AutoEdit = false;
  Table.Open();
  // With AutoEdit off, the link may not start an edit by itself: it answers false and raises
  // nothing.
  EXPECT_FALSE(Link.Edit());
  EXPECT_EQ(Table.State(), dsBrowse);
  Link.SetReadOnly(true);
  EXPECT_FALSE(Link.CanModify());
}

TEST_F(FieldDataLinkTest, FocusControlFocusesTheControlOfTheField) {
  std::unique_ptr<TForm> form(new TForm(nullptr));
  form->SetBounds(0, 0, 200, 100);
  auto* editor = new TWinControl(form.get());
  editor->SetParent(form.get());
  editor->SetBounds(10, 10, 50, 20);
  form->Show();
  Link.Control = editor;
  Table.Open();
  // Price is not this link's field, so its request passes the link by. The request of Name reaches
  // it and focuses Control.
  Table.FieldByName("Price")->FocusControl();
  EXPECT_FALSE(editor->Focused());
  Table.FieldByName("Name")->FocusControl();
  EXPECT_TRUE(editor->Focused());
  // The form frees the editor at the end of the test, before Link is destroyed, so the pointer is
  // cleared first.
  Link.Control = nullptr;
}

TEST_F(FieldDataLinkTest, AFixedDataSourceCannotBeChanged) {
  TDataSource other(nullptr);
  // While the source is fixed, setting another one raises and the old one stays. The flag has to
  // be cleared before a change.
  Link.SetDataSourceFixed(true);
  EXPECT_THROW(Link.SetDataSource(&other), EDatabaseError);
  EXPECT_EQ(Link.DataSource(), &Source);
  Link.SetDataSourceFixed(false);
  Link.SetDataSource(&other);
  EXPECT_EQ(Link.DataSource(), &other);
}

TEST_F(FieldDataLinkTest, TheSourceReportsStateAndDataChanges) {
  std::vector<std::string> heard;
  Source.OnStateChange = [&](TObject*) {
    heard.push_back("state " + std::to_string(Source.State()));
  };
  Source.OnDataChange = [&](TObject*, TField* Field) {
    heard.push_back("data " + (Field ? Field->FieldName() : std::string("nil")));
  };
  Table.Open();
  Table.Edit();
  Table.FieldByName("Price")->SetAsFloat(3);
  Table.Post();
  // States are written as numbers: 1 is dsBrowse and 2 is dsEdit. "data nil" concerns the whole
  // record, and only the write to Price names a field. Edit and Post both tell the state before
  // the data.
  EXPECT_EQ(heard, (std::vector<std::string>{"state 1", "state 2", "data nil", "data Price",
                                             "state 1", "data nil"}));
}

}  // namespace
